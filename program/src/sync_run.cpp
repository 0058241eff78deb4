// The synchronization run: missing folders on both sides, then the files source to target and
// target to source, newest wins; progress as the two-bar dialog shows it.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>

#include "rt/codepage.h"
#include "rt/temp_files.h"
#include "sync_copy.h"
#include "sync_engine.h"
#include "sync_fs.h"
#include "sync_index.h"
#include "sync_newest.h"
#include "sync_pool.h"

namespace mirvalt {

namespace {

using rt::seams::FileOp;

// Bytes per step of the file percentage: the percentages shown are those that a copy in
// blocks of this size would show after each block.
constexpr int64_t kStep = 256;

// Copies of files below kSmallFile bytes run on kWorkers threads, at most kCopiesAhead of them
// and kAhead entries ahead of the file being reported. Under Wine every file operation is a
// round trip to one server thread: past two workers, they only wait on each other.
constexpr uint64_t kSmallFile = 4 << 20;
constexpr int kWorkers = 2;
constexpr size_t kCopiesAhead = 32;
constexpr size_t kAhead = 1024;

// The folders of one side that files may be written into: those the scan found and those the
// run made. Keys are relative paths; each answers its spelling on this side.
class FolderSet {
 public:
  explicit FolderSet(const std::vector<SyncEntry>& scanned) {
    index_.Reserve(scanned.size());
    for (const SyncEntry& f : scanned) Add(f.rel);
  }
  // The root ("") is always there.
  bool Has(std::wstring_view rel) const { return rel.empty() || index_.Contains(rel); }
  bool Has(std::wstring_view rel, uint32_t hash) const {
    return rel.empty() || index_.Find(rel, hash) != NameIndex::npos;
  }
  std::wstring_view Spelling(std::wstring_view rel) const {
    if (rel.empty()) return {};
    size_t i = index_.Find(rel);
    return i == NameIndex::npos ? rel : spelling_[i];
  }
  void AddMade(std::wstring rel) {
    made_.push_back(std::move(rel));
    Add(made_.back());
  }

 private:
  void Add(std::wstring_view rel) {
    if (index_.Contains(rel)) return;
    index_.Add(rel, spelling_.size());
    spelling_.push_back(rel);
  }
  NameIndex index_;
  std::vector<std::wstring_view> spelling_;
  std::deque<std::wstring> made_;
};

// A side's files by relative path: the scan's table, or one made here for lists that it does
// not cover.
class FileIndex {
 public:
  static constexpr size_t npos = NameIndex::npos;
  explicit FileIndex(const SyncSide& side) : files_(side.files), table_(&side.fileTable) {
    if (!table_->Covers(files_.size())) {
      own_.Build(files_);
      table_ = &own_;
    }
  }
  uint32_t Hash(size_t i) const { return table_->Hash(i); }
  bool First(size_t i) const { return table_->First(i); }
  size_t Find(std::wstring_view rel, uint32_t hash) const { return table_->Find(files_, rel, hash); }

 private:
  const std::vector<SyncEntry>& files_;
  const FileTable<SyncEntry>* table_;
  FileTable<SyncEntry> own_;
};

// Whether the other side has a file's folder, and how it spells it there. Files of one folder
// come one after another, so the answer is kept for the next file.
class ParentLookup {
 public:
  explicit ParentLookup(const FolderSet& folders) : folders_(folders) {}
  bool Has(std::wstring_view parent) {
    if (!known_ || parent != parent_) {
      parent_ = parent;
      has_ = folders_.Has(parent);
      spelling_ = has_ ? folders_.Spelling(parent) : parent;
      known_ = true;
    }
    return has_;
  }
  // Only after Has answered true for the same parent.
  std::wstring_view Spelling() const { return spelling_; }

 private:
  const FolderSet& folders_;
  bool known_ = false, has_ = false;
  std::wstring parent_;
  std::wstring_view spelling_;
};

void Note(RunReport& r, bool toTarget, std::wstring_view rel, FileOutcome o, unsigned long e) {
  switch (o) {
    case FileOutcome::Copied:
      ++r.copied;
      return;
    case FileOutcome::Replaced:
      ++r.replaced;
      return;
    case FileOutcome::UpToDate:
      ++r.upToDate;
      return;
    case FileOutcome::NotOpened:
      ++r.notOpened;
      break;
    case FileOutcome::Failed:
      ++r.failed;
      break;
    case FileOutcome::Skipped:
      ++r.skipped;
      break;
  }
  r.problems.push_back(RunProblem{toTarget, rt::FromWideExact(rel), o, e});
}

// Makes, on side to, every folder of from's list that to lacks, parents first.
void MakeFolders(const SyncSide& from, const SyncSide& to, FolderSet& toFolders,
                 bool toTarget, RunReport& report) {
  auto failed = [&](const SyncEntry& f, unsigned long e) {
    ++report.foldersFailed;
    report.problems.push_back(
        RunProblem{toTarget, rt::FromWideExact(f.rel), FileOutcome::Failed, e, true});
  };
  for (const SyncEntry& f : from.folders) {
    if (toFolders.Has(f.rel)) continue;
    std::wstring_view parent = ParentOf(f.rel);
    if (!toFolders.Has(parent)) {
      failed(f, ERROR_PATH_NOT_FOUND);
      continue;
    }
    std::wstring rel = JoinPath(toFolders.Spelling(parent), NameOf(f.rel));
    // The other root, when it lies inside this one, is never written into.
    if (!to.leftOut.empty() && SameName(rel, to.leftOut)) {
      failed(f, ERROR_ALREADY_EXISTS);
      continue;
    }
    std::wstring path = JoinPath(to.base, rel);
    unsigned long e = FileFault(FileOp::MakeDir, path);
    if (!e && CreateDirectoryW(path.c_str(), nullptr)) {
      ++report.foldersMade;
      toFolders.AddMade(std::move(rel));
      continue;
    }
    if (!e) e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS) {
      // Made since the scan, or not listed (hidden): usable when it is a real folder.
      DWORD a = FileFault(FileOp::List, path) ? INVALID_FILE_ATTRIBUTES
                                              : GetFileAttributesW(path.c_str());
      if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) &&
          !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        toFolders.AddMade(std::move(rel));
        continue;
      }
    }
    failed(f, e);
  }
}

// Drives bar 1 and text 2 for one copied file: the percentages shown, and the moments they
// change, are those of a copy in 256-byte blocks, however large the blocks really read are.
class FileProgress : public CopyListener {
 public:
  FileProgress(SyncProgress& p, std::string text) : p_(p), text_(std::move(text)) {}
  void Started(int64_t size) override {
    size_ = size;
    shown_ = 0;
    percent_ = 0;
    last_ = 0;
    p_.Bar1Position(0);
    p_.Bar1Range(0, size);
    p_.Text1(text_);
  }
  void Copied(int64_t done) override {
    Alive();
    for (int64_t at = NextChange(); at <= done && shown_ < done; at = NextChange()) Report(at);
    // Bar 1 ends exactly at the file's size.
    if (done >= size_ && shown_ < done) Report(done);
  }

 private:
  // The first block end after shown_ at which the whole percentage grows.
  int64_t NextChange() const {
    int64_t at;
    if (size_ <= INT64_MAX / 101) {
      int64_t least = ((percent_ + 1) * size_ + 99) / 100;  // least bytes giving percent_ + 1
      at = (least + kStep - 1) / kStep * kStep;
    } else {
      at = shown_;
      do at = (at / kStep + 1) * kStep;
      while (at < size_ && WholePercent(at, size_) == percent_);
    }
    return std::max(std::min(at, size_), shown_ + 1);
  }
  void Report(int64_t at) {
    last_ = p_.DOPROGRESS1(at - shown_, at, size_, last_);
    shown_ = at;
    percent_ = WholePercent(at, size_);
  }
  SyncProgress& p_;
  std::string text_;
  int64_t size_ = 0;
  int64_t shown_ = 0;  // bytes bar 1 has been advanced by
  int percent_ = 0;    // whole percentage of shown_
  int last_ = 0;       // the dialog's last answer
};

class Runner {
 public:
  Runner(const GSTRU& state, SyncProgress& progress, const RunOptions& options)
      : src_(state.source),
        dst_(state.target),
        progress_(progress),
        srcFiles_(src_),
        dstFiles_(dst_),
        srcFolders_(src_.folders),
        dstFolders_(dst_.folders) {
    block_ = std::max<size_t>(options.blockSize, kStep);
    block_ = (block_ + kStep - 1) / kStep * kStep;
    workers_ = options.workers > 0 ? options.workers : kWorkers;
  }

  RunReport Run() {
    report_.sourceRoot = src_.root;
    report_.targetRoot = dst_.root;
    RemoveLeftovers(src_);
    RemoveLeftovers(dst_);
    if (!src_.base.empty() && !dst_.base.empty()) {
      MakeFolders(src_, dst_, dstFolders_, true, report_);
      MakeFolders(dst_, src_, srcFolders_, false, report_);
    }
    total_ = static_cast<int64_t>(src_.files.size() + dst_.files.size());
    done_ = 0;
    lastAll_ = 0;
    progress_.Open();
    progress_.Bar2Position(0);
    progress_.Bar2Range(0, total_);
    progress_.Show();
    progress_.Text3("СИНХРОНИЗИРОВАННО НА");
    Pass(src_, dst_, srcFiles_, dstFiles_, dstFolders_, true);
    Pass(dst_, src_, dstFiles_, srcFiles_, srcFolders_, false);
    progress_.Close();
    return std::move(report_);
  }

 private:
  // Temporary files that copies of processes that no longer run left behind.
  void RemoveLeftovers(const SyncSide& side) {
    for (const SyncSide::Leftover& l : side.leftovers) {
      if (rt::ProcessRunning(l.process)) continue;
      std::wstring path = JoinPath(side.base, l.rel);
      if ((l.attributes & FILE_ATTRIBUTE_READONLY) && !FileFault(FileOp::SetAttributes, path))
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!FileFault(FileOp::Delete, path) && DeleteFileW(path.c_str())) ++report_.leftoversRemoved;
    }
  }

  // What to do with one file: a copy, or the outcome without one. Most files of a run need no
  // copy, and the plans of many files wait ahead of the one being reported.
  struct Plan {
    FileOutcome outcome = FileOutcome::Skipped;  // when no copy is needed
    unsigned long error = 0;                     // why not, when it is skipped
    std::unique_ptr<CopyJob> job;                // the copy to make, if any
  };

  Plan Decide(const SyncSide& from, const SyncSide& to, const FileIndex& fromFiles,
              const FileIndex& toFiles, const FolderSet& toFolders, ParentLookup& parents,
              size_t i) const {
    Plan plan;
    const SyncEntry& e = from.files[i];
    if (from.base.empty() || to.base.empty()) {
      plan.error = ERROR_PATH_NOT_FOUND;
      return plan;
    }
    // A folder listed with the files (a reparse point) is not entered or copied.
    if (e.attributes & FILE_ATTRIBUTE_DIRECTORY) return plan;
    // A name that differs only in case from an earlier one names the same file on the other
    // side: only the first is taken.
    if (!fromFiles.First(i)) return plan;
    if (!parents.Has(ParentOf(e.rel))) {
      plan.error = ERROR_PATH_NOT_FOUND;  // its folder could not be made there
      return plan;
    }
    size_t j = toFiles.Find(e.rel, fromFiles.Hash(i));
    if (j != FileIndex::npos) {
      const SyncEntry& t = to.files[j];
      if (t.attributes & FILE_ATTRIBUTE_DIRECTORY) {
        plan.error = ERROR_ALREADY_EXISTS;
        return plan;
      }
      if (!Older(t.lastWrite, e.lastWrite)) {
        plan.outcome = FileOutcome::UpToDate;
        return plan;
      }
      plan.job = std::make_unique<CopyJob>();
      plan.job->replace = true;
      plan.job->target = JoinPath(to.base, t.rel);
      plan.job->targetDir = JoinPath(to.base, ParentOf(t.rel));
    } else {
      if (toFolders.Has(e.rel, fromFiles.Hash(i))) {  // a folder of that name is there
        plan.error = ERROR_ALREADY_EXISTS;
        return plan;
      }
      std::wstring_view dir = parents.Spelling();
      plan.job = std::make_unique<CopyJob>();
      plan.job->target = JoinPath(to.base, JoinPath(dir, NameOf(e.rel)));
      plan.job->targetDir = JoinPath(to.base, dir);
    }
    plan.job->source = JoinPath(from.base, e.rel);
    plan.job->sourceWrite = e.lastWrite;
    return plan;
  }

  // One pass over from's files, in list order. Small files are copied ahead by the pool; a
  // large one is copied here when its turn comes, with nothing else copied meanwhile.
  void Pass(const SyncSide& from, const SyncSide& to, const FileIndex& fromFiles,
            const FileIndex& toFiles, const FolderSet& toFolders, bool toTarget) {
    ParentLookup parents(toFolders);
    struct Pending {
      size_t index;
      Plan plan;
      std::shared_ptr<CopyTicket> ticket;
    };
    std::deque<Pending> ahead;
    const size_t n = from.files.size();
    size_t next = 0;
    size_t copying = 0;  // tickets in ahead
    for (size_t head = 0; head < n; ++head) {
      while (next < n && ahead.size() < kAhead && copying < kCopiesAhead &&
             !(!ahead.empty() && ahead.back().plan.job && !ahead.back().ticket)) {
        Pending p{next, Decide(from, to, fromFiles, toFiles, toFolders, parents, next), nullptr};
        if (workers_ > 1 && p.plan.job && from.files[next].size < kSmallFile) {
          if (!pool_) pool_ = std::make_unique<CopyPool>(workers_, block_);
          if (pool_->Running()) {
            p.ticket = pool_->Submit(std::move(*p.plan.job));  // the plan keeps marking a copy
            ++copying;
          } else {
            workers_ = 1;  // no thread to be had: the run copies every file itself
          }
        }
        ahead.push_back(std::move(p));
        ++next;
      }
      if (ahead.empty()) {
        ahead.push_back(Pending{next, Decide(from, to, fromFiles, toFiles, toFolders, parents, next), {}});
        ++next;
      }
      Pending cur = std::move(ahead.front());
      ahead.pop_front();
      const SyncEntry& e = from.files[cur.index];
      if (cur.plan.job) {
        FileProgress fp(progress_, src_.root + "\\" + rt::FromWideExact(e.rel));
        CopyResult r;
        if (cur.ticket) {
          r = cur.ticket->Replay(fp);
          --copying;
        } else {
          // The block buffer is made for the first copy: most runs copy nothing.
          if (buffer_.empty()) buffer_.resize(block_);
          r = CopyOne(*cur.plan.job, buffer_, fp);
        }
        Note(report_, toTarget, e.rel, r.outcome, r.error);
      } else {
        Note(report_, toTarget, e.rel, cur.plan.outcome, cur.plan.error);
      }
      ++done_;
      lastAll_ = progress_.DOPROGRESS2(done_, total_, lastAll_);
      Alive();
    }
  }

  const SyncSide& src_;
  const SyncSide& dst_;
  SyncProgress& progress_;
  FileIndex srcFiles_, dstFiles_;
  FolderSet srcFolders_, dstFolders_;
  size_t block_ = 0;  // bytes per read and write
  std::vector<char> buffer_;
  int workers_ = 1;
  std::unique_ptr<CopyPool> pool_;  // made when the first small file is to be copied
  RunReport report_;
  int64_t total_ = 0;
  int64_t done_ = 0;
  int lastAll_ = 0;
};

}  // namespace

RunReport RunSync(const GSTRU& state, SyncProgress& progress, const RunOptions& options) {
  return Runner(state, progress, options).Run();
}

}  // namespace mirvalt
