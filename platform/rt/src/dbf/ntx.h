#pragma once
// NTX index files: a B-tree of 1024-byte pages. Page 0 is the header (key size, key
// expression, root and free-page list); every key page holds a count, a table of item offsets
// and items of (left page, record number, key). Equal keys are kept in record-number order.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "file.h"
#include "keyexpr.h"

namespace rt::dbf {

class Index {
 public:
  struct Entry {
    std::string key;
    uint32_t rec = 0;
  };
  // A place in the index: the pages from the root down and the slot on each (on the last page
  // the entry stood on; above it the child gone down through). It holds while the index is
  // unchanged; after a change the entry is sought again by its own key.
  struct Cursor {
    std::vector<std::pair<uint32_t, size_t>> path;
    Entry entry;
    uint64_t stamp = 0;
  };

  // Opens and checks an index of a table with these fields (the key expression must be one
  // this layer evaluates and must give the stored key size).
  Index(const std::string& path, const Fields& fields, bool shared, bool readOnly);
  ~Index();
  // Writes an empty index for this expression (the caller then inserts every record).
  static void Create(const std::string& path, const std::string& expression, const Fields& fields,
                     bool unique);

  const std::string& Name() const { return name_; }
  // Changes whenever the pages may have changed (by this process or, once seen, by another).
  uint64_t Stamp() const { return stamp_; }
  const std::string& Path() const { return f_.Path(); }
  bool Unique() const { return unique_; }
  bool SameFile(const Index& other) const { return f_.SameFile(other.f_); }
  std::string KeyOf(const char* rec) const { return expr_->Eval(rec); }

  // Navigation; each places the cursor on the entry it answers (nullopt: no such entry).
  std::optional<Entry> First(Cursor& c);
  std::optional<Entry> Last(Cursor& c);
  std::optional<Entry> Find(Cursor& c, const std::string& key, uint32_t rec);    // that entry
  std::optional<Entry> After(Cursor& c, const std::string& key, uint32_t rec);   // first above
  std::optional<Entry> Before(Cursor& c, const std::string& key, uint32_t rec);  // last below
  // The entry next to the cursor's (dir 1 or -1). lost: the index changed and no longer holds
  // the cursor's entry; the cursor is then left as it was.
  std::optional<Entry> Step(Cursor& c, int dir, bool& lost);
  // Runs fn while a shared index is held against writers (fn may navigate).
  void Steady(const std::function<void()>& fn);

  // Changes come in a group: Begin (which locks a shared index), Insert/Remove, then Commit or
  // Abort (which puts everything back as it was before Begin). Without wait, Begin answers
  // FALSE when another process holds the lock. Insert with stale: rec is a record the table is
  // only now adding; when a page read names it or a later record, stale(the largest record
  // number named) tells whether that is damage.
  bool Begin(bool wait = true);
  void Insert(const std::string& key, uint32_t rec,
              const std::function<bool(uint32_t)>& stale = {});
  void Remove(const std::string& key, uint32_t rec);
  void Commit();
  void Abort();
  // Writes what an exclusive index still holds in memory; sync also flushes the file.
  void Flush(bool sync);

 private:
  struct Item {
    uint32_t child = 0;
    uint32_t rec = 0;
    std::string key;
  };
  struct Page {
    std::vector<Item> items;
    uint32_t right = 0;  // the child after the last key
    bool dirty = false;
    bool free = false;  // on the free list; right holds the next free page
    bool Leaf() const { return right == 0; }
  };
  class ReadScope;
  struct Miss;
  template <class F>
  std::optional<Entry> Read(F&& walk);
  bool Unchanged();

  int Compare(const Item& it, const std::string& key, uint32_t rec) const;
  // Positions on a page: of the first item above (key, rec), and of the first not below it.
  size_t Above(const Page& p, const std::string& key, uint32_t rec) const;
  size_t NotBelow(const Page& p, const std::string& key, uint32_t rec) const;
  std::optional<Entry> Seek(Cursor& c, const std::string& key, uint32_t rec, int mode);
  const Page& Level(uint32_t off, size_t depth);
  uint32_t Height();
  void CheckLeafRoot();
  void Down(Cursor& w, uint32_t off, bool right);
  bool Settle(Cursor& w, bool back);
  void Changed() { ++stamp_; }
  void Refresh();
  bool Inside(uint64_t off);
  Page& Get(uint32_t off);
  Page& Touch(uint32_t off);
  uint32_t Alloc();
  void Free(uint32_t off);
  void Split(std::vector<std::pair<uint32_t, size_t>>& path, size_t depth);
  void Rebalance(std::vector<std::pair<uint32_t, size_t>>& path, size_t depth);
  uint32_t Child(const Page& p, size_t i) const {
    return i < p.items.size() ? p.items[i].child : p.right;
  }
  void SetChild(Page& p, size_t i, uint32_t off) {
    if (i < p.items.size())
      p.items[i].child = off;
    else
      p.right = off;
  }
  void WriteDirty();
  void Trim();
  [[noreturn]] void Corrupt(const std::string& what) const;

  File f_;
  std::string name_;
  bool shared_ = false;
  bool readOnly_ = false;
  std::unique_ptr<KeyExpr> expr_;
  uint16_t signature_ = 6;
  uint16_t version_ = 0;
  uint32_t root_ = 0;
  uint32_t free_ = 0;
  uint16_t keySize_ = 0;
  uint16_t maxItem_ = 0;
  uint16_t minItem_ = 0;
  bool unique_ = false;
  uint64_t end_ = 0;       // where a new page goes
  bool sizeKnown_ = true;  // end_ read from the file within the group of changes
  bool headerDirty_ = false;
  bool optimistic_ = false;  // reading without the lock from pages in memory
  int steady_ = 0;           // Steady() holds the shared lock
  uint32_t height_ = 0;      // pages from the root to a leaf; 0 when not known yet
  uint64_t stamp_ = 1;       // changes whenever the pages may have changed
  uint32_t topRec_ = 0;      // the largest record number named in the pages read
  std::unordered_map<uint32_t, Page> cache_;

  // The group of changes under way.
  bool inGroup_ = false;
  std::unordered_map<uint32_t, std::optional<Page>> before_;
  uint32_t rootBefore_ = 0, freeBefore_ = 0;
  uint64_t endBefore_ = 0;
  uint32_t heightBefore_ = 0;
  uint32_t topRecBefore_ = 0;
  bool headerDirtyBefore_ = false;
};

}  // namespace rt::dbf
