/* Writes a report of about `size` bytes to stdout: lines of mixed lengths (blank, short,
   typical, wide tables, a few over 999 characters), Russian text in Windows-1251, CR LF line
   ends, a form feed now and then. Deterministic. With "pages" after the size, every 60 lines
   begin with the same 3-line header block (lines 1 to 3) instead of a form feed, as the
   reports that are re-laid into sheets do. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned long long state = 88172645463325252ULL;
static unsigned next(void) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return (unsigned)(state >> 11);
}

int main(int argc, char** argv) {
  unsigned long long size = argc > 1 ? strtoull(argv[1], 0, 10) : (1ULL << 30);
  const int pages = argc > 2 && strcmp(argv[2], "pages") == 0;
  static const char* header[] = {
      "  N  \xcd\xe0\xe8\xec\xe5\xed\xee\xe2\xe0\xed\xe8\xe5            \xd1\xf3\xec\xec\xe0\r\n",
      "-----------------------------------------------------------\r\n",
      "  1  2                       3\r\n"};
  /* Cyrillic words in 1251 and other words. */
  static const char* words[] = {
      "\xd1\xf3\xec\xec\xe0", "\xce\xf1\xf2\xe0\xf2\xee\xea", "\xc8\xf2\xee\xe3\xee",
      "\xf0\xf3\xe1.", "\xea\xee\xef.", "\xcf\xf0\xe8\xf5\xee\xe4", "\xd0\xe0\xf1\xf5\xee\xe4",
      "\xd1\xf7\xe5\xf2", "|", "1234567.89", "0.00", "31.12.2026", "N", "---------",
      "\xe4\xee\xe3\xee\xe2\xee\xf0", "\xcd\xc4\xd1"};
  const int nwords = sizeof words / sizeof *words;
  static char line[8192];
  unsigned long long written = 0, lines = 0;
  while (written < size) {
    unsigned r = next() % 1000, target;
    if (r < 80) target = 0;                      /* blank line */
    else if (r < 300) target = 10 + next() % 40; /* short */
    else if (r < 950) target = 80 + next() % 80; /* typical report row */
    else if (r < 999) target = 160 + next() % 200; /* wide table */
    else target = 1000 + next() % 3000;          /* a very long line */
    size_t n = 0;
    if (pages && lines % 60 < 3) {
      n = strlen(header[lines % 60]);
      if (written + n > size) n = (size_t)(size - written);
      fwrite(header[lines % 60], 1, n, stdout);
      written += n;
      ++lines;
      continue;
    }
    if (!pages && lines % 60 == 0) line[n++] = '\f';
    while (n < target) {
      const char* w = words[next() % nwords];
      size_t k = strlen(w);
      if (n + k + 1 > target) break;
      memcpy(line + n, w, k);
      n += k;
      line[n++] = ' ';
    }
    line[n++] = '\r';
    line[n++] = '\n';
    if (written + n > size) n = (size_t)(size - written);
    fwrite(line, 1, n, stdout);
    written += n;
    ++lines;
  }
  return 0;
}
