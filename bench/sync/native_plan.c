/* The synchronization engine's file operations for a copy into an empty folder, done with
 * Linux calls instead of Win32 calls under Wine: what the engine's way of copying costs
 * without Wine. Per folder: list it, make it on the other side. Per file: open the source, read
 * its information, make a temporary file beside the copy, copy in 1 MiB blocks, read the
 * source's information again, give the temporary file the source's time, close both, look
 * whether the copy exists, and rename the temporary file into place.
 *   native_plan <source> <target>   (prints the seconds taken) */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static char buffer[1 << 20];
static unsigned long counter;

static int copy_file(const char *from, const char *dir, const char *to) {
  int s = open(from, O_RDONLY);
  if (s < 0) return -1;
  struct stat at, after;
  fstat(s, &at);
  char temp[4096];
  snprintf(temp, sizeof temp, "%s/.~mv%d-%lx.tmp", dir, (int)getpid(), ++counter);
  int t = open(temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (t < 0) {
    close(s);
    return -1;
  }
  off_t done = 0;
  while (done < at.st_size) {
    ssize_t got = read(s, buffer, sizeof buffer);
    if (got <= 0 || write(t, buffer, (size_t)got) != got) break;
    done += got;
  }
  fstat(s, &after);
  struct timespec times[2] = {at.st_atim, at.st_mtim};
  futimens(t, times);
  close(t);
  close(s);
  struct stat there;
  if (stat(to, &there) == 0 || rename(temp, to) != 0) {
    unlink(temp);
    return -1;
  }
  return 0;
}

static void copy_tree(const char *from, const char *to) {
  mkdir(to, 0755);
  DIR *d = opendir(from);
  if (!d) return;
  struct dirent *e;
  while ((e = readdir(d)) != NULL) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    char a[4096], b[4096];
    snprintf(a, sizeof a, "%s/%s", from, e->d_name);
    snprintf(b, sizeof b, "%s/%s", to, e->d_name);
    struct stat st;
    if (lstat(a, &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      copy_tree(a, b);
    else if (S_ISREG(st.st_mode))
      copy_file(a, to, b);
  }
  closedir(d);
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: native_plan <source> <target>\n");
    return 2;
  }
  struct timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  copy_tree(argv[1], argv[2]);
  clock_gettime(CLOCK_MONOTONIC, &t1);
  printf("%.3f\n", (double)(t1.tv_sec - t0.tv_sec) + (double)(t1.tv_nsec - t0.tv_nsec) / 1e9);
  return 0;
}
