/*
 * Keeps an NTX B-tree index as a cache of decoded pages: pages are read from the file on demand,
 * checked against the header's layout and the tree's height, and written back in runs. Reads go
 * through Read, which first walks cached pages without the lock when the header is unchanged, and
 * walks again under the shared lock if a page is missing. Changes sit between Begin and Commit or
 * Abort; Touch and Alloc save each page's state from before the group in before_, so Abort can put
 * it back. stamp_ rises whenever pages may have changed, which makes cursors seek their entry
 * again. WriteDirty writes the pages first and the 12-byte header last.
 */
#include "ntx.h"

#include <algorithm>
#include <cstring>

#include "fail.h"
#include "rt/strings.h"

namespace rt::dbf {

namespace {

constexpr uint32_t kPage = 1024;
// One byte at this offset, past any page, is the index's lock. Readers and the constructor call
// Lock with false as the third argument; Begin calls it with true, and holds it through the group.
constexpr uint64_t kLockByte = 1000000000ull;  // held while the index is read or changed
constexpr size_t kMaxDepth = 40;               // deeper than any real tree: a loop of pages
// Get trims clean pages once this many are cached, except within a group.
constexpr size_t kCacheLimit = 8192;           // pages kept in memory

// Header and page fields are little-endian: U16 and U32 read them, Put16 and Put32 write them
// (Put16 keeps the low 16 bits).
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Example: a 12-byte key gives itemSize 20, so 1022 / 22 = 46, minus 1 is 45, rounded down to an
// even 44; 45 items with offsets take 2 + 46 * 22 = 1014 bytes, within 1024.
uint16_t MaxItems(uint32_t itemSize) {
  // count + (n + 1) offsets + (n + 1) items in one page; an even n splits into equal halves.
  uint32_t n = (kPage - 2) / (itemSize + 2) - 1;
  return static_cast<uint16_t>(n - n % 2);
}

// Drops everything up to the last \, / or : and the extension, then upper-cases: "data/cust.ntx"
// gives "CUST".
std::string BaseName(const std::string& path) {
  size_t s = path.find_last_of("\\/:");
  std::string n = s == std::string::npos ? path : path.substr(s + 1);
  size_t d = n.rfind('.');
  if (d != std::string::npos) n.erase(d);
  return Upper(n);
}

}  // namespace

// A page that a lock-free read of a shared index would have to fetch from the file.
struct Index::Miss {};

// Reading a shared index. When its header shows no change since the pages in memory were
// read, those pages are a consistent picture and no lock is needed (a writer changes the
// header last); a page that is not in memory then ends the attempt (Miss), and the read is made
// again under the shared lock.
class Index::ReadScope {
 public:
  // No lock is taken for an exclusive index, within a group (Begin already holds the lock alone),
  // or inside Steady (the lock is already held). The lock-free path is taken only when Unchanged
  // confirms the cached pages still match the header.
  ReadScope(Index& x, bool optimistic) : x_(x) {
    if (!x_.shared_ || x_.inGroup_ || x_.steady_) return;
    if (optimistic && x_.Unchanged()) {
      x_.optimistic_ = true;
      return;
    }
    // Refresh runs under the lock, so it sees any other writer's changes. If it throws, the
    // constructor has not finished and the destructor will not run, so the lock is released here.
    x_.f_.Lock(kLockByte, 1, false, true);
    locked_ = true;
    try {
      x_.Refresh();
    } catch (...) {
      x_.f_.Unlock(kLockByte, 1);
      throw;
    }
  }
  // Clearing optimistic_ makes the next Get read from the file again. The lock is released only if
  // this scope took it.
  ~ReadScope() {
    x_.optimistic_ = false;
    if (locked_) x_.f_.Unlock(kLockByte, 1);
  }

 private:
  Index& x_;
  bool locked_ = false;
};

// walk may run twice: once lock-free, where Get or CheckLeafRoot throw Miss on anything outside
// the cache, then again under the lock. Callers build into a local cursor and assign c only on
// success, so a failed first try leaves c alone.
template <class F>
std::optional<Index::Entry> Index::Read(F&& walk) {
  try {
    ReadScope rs(*this, true);
    return walk();
  } catch (const Miss&) {
  }
  // The first scope has been destroyed by now, so optimistic_ is false and no Miss can come from
  // this walk.
  ReadScope rs(*this, false);
  return walk();
}

// While steady_ is above zero, every ReadScope opened by fn skips locking, because this scope
// already holds the lock. Nested Steady calls only raise the count.
void Index::Steady(const std::function<void()>& fn) {
  ReadScope rs(*this, false);
  // The count drops again even when fn throws, so later reads lock for themselves.
  struct Depth {
    int& n;
    explicit Depth(int& d) : n(d) { ++n; }
    ~Depth() { --n; }
  } depth(steady_);
  fn();
}

// Without the root page in the cache, a lock-free walk would miss at once, so the answer is false.
// Otherwise only the header's version, root and free fields are compared; WriteDirty rewrites all
// three last.
bool Index::Unchanged() {
  if (cache_.find(root_) == cache_.end()) return false;
  unsigned char h[12];
  f_.Read(0, h, sizeof h);
  return U16(h + 2) == version_ && U32(h + 4) == root_ && U32(h + 8) == free_;
}

void Index::Corrupt(const std::string& what) const {
  Throw(DbErrorCode::Corrupt, "Index damaged: " + what, f_.Path());
}

// The shared lock is held through every check, so another writer cannot change the header halfway
// through them.
Index::Index(const std::string& path, const Fields& fields, bool shared, bool readOnly)
    : name_(BaseName(path)), shared_(shared), readOnly_(readOnly) {
  f_.Open(path, shared, readOnly);
  if (shared_) f_.Lock(kLockByte, 1, false, true);
  try {
    end_ = f_.Size();
    // The file must hold at least the header page and a root page.
    if (end_ < 2 * kPage) Corrupt("file too short");
    unsigned char h[kPage];
    f_.Read(0, h, kPage);
    signature_ = U16(h);
    if (signature_ != 6 && signature_ != 7) Corrupt("not an NTX index");
    version_ = U16(h + 2);
    root_ = U32(h + 4);
    free_ = U32(h + 8);
    uint16_t itemSize = U16(h + 12);
    keySize_ = U16(h + 14);
    uint16_t keyDec = U16(h + 16);
    maxItem_ = U16(h + 18);
    uint16_t half = U16(h + 20);
    // Each item is a 4-byte child offset, a 4-byte record number and the key.
    if (keySize_ < 1 || keySize_ > 250 || itemSize != keySize_ + 8) Corrupt("bad key size");
    // Example: maxItem 50 with itemSize 18 needs 51 * 20 + 2 = 1022 bytes, which fits.
    if (maxItem_ < 2 || (maxItem_ + 1u) * (itemSize + 2u) + 2u > kPage) Corrupt("bad page layout");
    // The header's half is the fill below which Rebalance acts. When it is out of range, half of
    // maxItem_ is used (25 for 50).
    minItem_ = (half >= 1 && half <= maxItem_ / 2) ? half : static_cast<uint16_t>(maxItem_ / 2);
    // The root must be page-aligned, past the header and wholly inside the file. A free offset of
    // zero means an empty free list.
    if (root_ % kPage || root_ < kPage || root_ + uint64_t(kPage) > end_)
      Corrupt("root page outside the file");
    if (free_ % kPage || (free_ && free_ + uint64_t(kPage) > end_))
      Corrupt("free page outside the file");
    // The expression is stored NUL-terminated in the 256 bytes from offset 22.
    const char* e = reinterpret_cast<const char*>(h + 22);
    size_t elen = strnlen(e, 256);
    if (elen == 256) Corrupt("key expression not terminated");
    unique_ = h[278] != 0;
    // Descending order and conditions are written by later versions of the format; this layer
    // would keep such an index up to date wrongly.
    if (h[280] != 0 || h[282] != 0)
      Throw(DbErrorCode::Unsupported, "Descending or conditional index not supported", path);
    std::string text(e, elen);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    expr_ = std::make_unique<KeyExpr>(text, fields);
    // Entries are compared as raw bytes, so the compiled expression must give the stored length
    // and, for numbers, the stored decimals.
    if (expr_->Length() != keySize_ || (expr_->Type() == 'N' && expr_->Decimals() != keyDec))
      Throw(DbErrorCode::Unsupported, "Key expression does not give the stored key size: " + text,
            path);
    // Reading the root and measuring the height walk the leftmost path, so damage there shows at
    // open.
    Get(root_);
    Height();
  } catch (Fail& f) {
    if (shared_) f_.Unlock(kLockByte, 1);
    if (f.filename.empty()) f.filename = path;
    throw;
  }
  if (shared_) f_.Unlock(kLockByte, 1);
}

Index::~Index() = default;

void Index::Create(const std::string& path, const std::string& expression, const Fields& fields,
                   bool unique) {
  // Compiling first means an unsupported expression or an unknown field throws before any file is
  // written.
  KeyExpr expr(expression, fields);
  // 255 characters plus the NUL fill the 256 bytes from offset 22. The buffer is zeroed, so the
  // NUL is already in place.
  if (expression.size() > 255) Throw(DbErrorCode::Unsupported, "Key expression too long", path);
  uint32_t itemSize = static_cast<uint32_t>(expr.Length()) + 8;
  uint16_t maxItem = MaxItems(itemSize);
  unsigned char buf[2 * kPage] = {};
  unsigned char* h = buf;
  // Signature 6, version 1, the root on the first page after the header, and no free pages.
  Put16(h, 6);
  Put16(h + 2, 1);
  Put32(h + 4, kPage);
  Put32(h + 8, 0);
  Put16(h + 12, itemSize);
  Put16(h + 14, static_cast<uint32_t>(expr.Length()));
  Put16(h + 16, static_cast<uint32_t>(expr.Type() == 'N' ? expr.Decimals() : 0));
  Put16(h + 18, maxItem);
  Put16(h + 20, maxItem / 2u);
  std::memcpy(h + 22, expression.data(), expression.size());
  h[278] = unique ? 1 : 0;
  // Its count and right pointer stay zero, which makes it an empty leaf.
  unsigned char* p = buf + kPage;  // the empty root page
  // Items follow the count and the offset table. With maxItem 50 and itemSize 18, base is 104 and
  // slot i sits at 104 + 18i.
  uint32_t base = 2 + 2 * (maxItem + 1u);
  for (uint32_t i = 0; i <= maxItem; ++i) Put16(p + 2 + 2 * i, base + i * itemSize);
  File f;
  f.Create(path);
  // Two pages: the fewest the constructor accepts.
  f.Write(0, buf, sizeof buf);
}

// Ties in key bytes fall to record number. Equal keys are therefore ordered by record, and each
// (key, rec) pair has one place.
int Index::Compare(const Item& it, const std::string& key, uint32_t rec) const {
  int c = std::memcmp(it.key.data(), key.data(), keySize_);
  if (c) return c;
  return it.rec < rec ? -1 : it.rec > rec ? 1 : 0;
}

void Index::Refresh() {
  unsigned char h[12];
  f_.Read(0, h, sizeof h);
  uint16_t v = U16(h + 2);
  uint32_t r = U32(h + 4), fr = U32(h + 8);
  if (v != version_ || r != root_ || fr != free_) {
    // If another writer changed the file, no cached page can be trusted. The cache, topRec_ and
    // height_ are rebuilt as pages are read again, and the stamp makes cursors seek their entries
    // anew.
    cache_.clear();
    topRec_ = 0;
    height_ = 0;
    Changed();
    version_ = v;
    root_ = r;
    free_ = fr;
    end_ = f_.Size();
    if (root_ % kPage || root_ < kPage || root_ + uint64_t(kPage) > end_)
      Corrupt("root page outside the file");
  }
}

// Whether a page lies inside the file; a shared file may have grown since its size was read.
bool Index::Inside(uint64_t off) {
  // The file size is read again only for a shared file, and only when the page lies past the size
  // already known.
  if (off % kPage || off < kPage) return false;
  if (off + kPage > end_ && shared_) end_ = f_.Size();
  return off + kPage <= end_;
}

Index::Page& Index::Get(uint32_t off) {
  auto it = cache_.find(off);
  if (it != cache_.end()) {
    // A page on the free list being used as a tree page means the tree and the free list overlap.
    if (it->second.free) Corrupt("a free page is in use");
    return it->second;
  }
  // A lock-free read must not touch the file; Read catches this and walks again under the lock.
  if (optimistic_) throw Miss{};
  if (!Inside(off)) Corrupt("page outside the file");
  unsigned char b[kPage];
  f_.Read(off, b, kPage);
  Page pg;
  uint16_t n = U16(b);
  if (n > maxItem_) Corrupt("too many keys in a page");
  uint32_t itemSize = keySize_ + 8u;
  pg.items.resize(n);
  uint32_t top = 0;
  // The offset table has n + 1 entries; the child in the last one is the page's right pointer.
  for (uint16_t i = 0; i <= n; ++i) {
    uint16_t o = U16(b + 2 + 2 * i);
    // The whole item (child, record number and key) must fit inside the page.
    if (o < 2 || o + itemSize > kPage) Corrupt("item outside its page");
    uint32_t child = U32(b + o);
    if (child && !Inside(child)) Corrupt("page outside the file");
    if (i == n) {
      pg.right = child;
    } else {
      Item& x = pg.items[i];
      x.child = child;
      x.rec = U32(b + o + 4);
      // Record number 0 is refused. Insert's unique check seeks (key, 0) and relies on no entry
      // having it.
      if (x.rec == 0) Corrupt("key without a record");
      top = std::max(top, x.rec);
      x.key.assign(reinterpret_cast<const char*>(b + o + 8), keySize_);
    }
  }
  // Either every child is zero and the right pointer too (a leaf), or none is.
  for (const Item& x : pg.items)
    if ((x.child == 0) != pg.Leaf()) Corrupt("page is part leaf, part branch");
  topRec_ = std::max(topRec_, top);
  // Within a group, trimming is put off. Rebalance, for one, keeps a reference to a clean parent
  // page across further Get calls, and erasing that page would leave the reference dangling.
  if (cache_.size() >= kCacheLimit && !inGroup_) Trim();
  return cache_.emplace(off, std::move(pg)).first->second;
}

void Index::Trim() {
  // Only clean pages are dropped; dirty ones still have to be written.
  for (auto it = cache_.begin(); it != cache_.end();)
    it = it->second.dirty ? std::next(it) : cache_.erase(it);
}

Index::Page& Index::Touch(uint32_t off) {
  Page& p = Get(off);
  // Only the first Touch in a group saves a copy, so Abort restores the page as it stood before
  // Begin, however often it changed since.
  if (inGroup_ && !before_.count(off)) before_.emplace(off, p);
  p.dirty = true;
  return p;
}

uint32_t Index::Alloc() {
  uint32_t off;
  // A reused page is taken from the head of the free list. The next link comes from the cached
  // free page's right field, or else from the page's first 4 bytes on disk.
  if (free_) {
    off = free_;
    auto it = cache_.find(off);
    uint32_t next;
    if (it != cache_.end()) {
      if (!it->second.free) Corrupt("free list runs into a used page");
      next = it->second.right;
    } else {
      unsigned char b[4];
      f_.Read(off, b, 4);
      next = U32(b);
    }
    // A next equal to off would be a free list that loops on one page.
    if (next % kPage || (next && next + uint64_t(kPage) > end_) || next == off)
      Corrupt("bad free list");
    // A free page that is not cached is saved as nullopt, so Abort only drops the cache entry and
    // the file's content stands.
    if (inGroup_ && !before_.count(off))
      before_.emplace(off, it != cache_.end() ? std::optional<Page>(it->second) : std::nullopt);
    free_ = next;
  } else {
    // In a shared file, the size is read once per group (Begin clears sizeKnown_); after that end_
    // counts this group's own new pages.
    if (shared_ && !sizeKnown_) {
      end_ = f_.Size();  // others may have added pages since the size was last read
      sizeKnown_ = true;
    }
    if (end_ % kPage) Corrupt("file size is not a whole number of pages");
    // Page offsets in the file are 32-bit.
    if (end_ + kPage > 0xFFFFFFFFull) Throw(DbErrorCode::Write, "Index file too large", f_.Path());
    off = static_cast<uint32_t>(end_);
    end_ += kPage;
    if (inGroup_ && !before_.count(off)) before_.emplace(off, std::nullopt);
  }
  headerDirty_ = true;
  // The page starts as an empty dirty leaf, so it is written even if the caller leaves it empty.
  Page& p = cache_[off];
  p = Page{};
  p.dirty = true;
  return off;
}

void Index::Free(uint32_t off) {
  // Touch saves the page's content for Abort. The page then becomes the new head of the free list,
  // linked through right to the old head.
  Page& p = Touch(off);
  p = Page{};
  p.free = true;
  p.right = free_;
  p.dirty = true;
  free_ = off;
  headerDirty_ = true;
}

// Example: with items A/1, B/3, B/5, C/2 on a page, Above(B, 3) is 2 and NotBelow(B, 3) is 1.
size_t Index::Above(const Page& p, const std::string& key, uint32_t rec) const {
  auto it = std::upper_bound(p.items.begin(), p.items.end(), 0,
                             [&](int, const Item& x) { return Compare(x, key, rec) > 0; });
  return static_cast<size_t>(it - p.items.begin());
}

size_t Index::NotBelow(const Page& p, const std::string& key, uint32_t rec) const {
  auto it = std::lower_bound(p.items.begin(), p.items.end(), 0,
                             [&](const Item& x, int) { return Compare(x, key, rec) < 0; });
  return static_cast<size_t>(it - p.items.begin());
}

// The pages from the root to every leaf are equally many: a child on another level, an ancestor
// or a loop of pages is damage.
uint32_t Index::Height() {
  // Only the leftmost path is measured here. Level then checks every other page against this
  // height, which stays cached until Refresh, Abort or a root change updates it.
  if (height_) return height_;
  uint32_t h = 0;
  for (uint32_t off = root_;;) {
    if (++h > kMaxDepth) Corrupt("pages form a loop");
    const Page& p = Get(off);
    if (p.Leaf()) break;
    off = Child(p, 0);
  }
  // A leaf root needs the extra check that no stray tree pages remain in the file.
  if (h == 1) CheckLeafRoot();
  height_ = h;
  return h;
}

// A root that is a leaf leaves no page of the file but itself and the free ones: a root
// pointer moved onto a leaf of a larger tree would otherwise show part of it.
void Index::CheckLeafRoot() {
  // It reads the file, so a lock-free read has to retry under the lock.
  if (optimistic_) throw Miss{};
  // Within a group, end_ already counts pages allocated but not yet written, so the size is not
  // read again.
  if (shared_ && !inGroup_) end_ = f_.Size();
  uint64_t pages = end_ / kPage;
  uint64_t n = 0;
  for (uint32_t off = free_; off;) {
    // The count n also ends a looping free list: it can never exceed the file's pages minus the
    // header and the root.
    if (off % kPage || off + uint64_t(kPage) > end_ || ++n + 2 > pages) Corrupt("bad free list");
    auto it = cache_.find(off);
    if (it != cache_.end()) {
      if (!it->second.free) Corrupt("free list runs into a used page");
      off = it->second.right;
    } else {
      unsigned char b[4];
      f_.Read(off, b, 4);
      off = U32(b);
    }
  }
  // Example: a file of 4 pages with a leaf root needs 2 free pages. With 1 free page, 4 > 3 and
  // the file is reported damaged.
  if (pages > 2 + n) Corrupt("the root is a leaf, yet the file holds further pages");
}

const Index::Page& Index::Level(uint32_t off, size_t depth) {
  uint32_t h = Height();
  const Page& p = Get(off);
  // Example: with height 3, depths 0 and 1 must be branch pages and depth 2 a leaf; any page out
  // of place is damage.
  if (depth >= h || p.Leaf() != (depth + 1 == h)) Corrupt("page on the wrong level of the tree");
  return p;
}

// Goes down from page off (one level below the cursor's last page) along the first or the last
// child, to a leaf; the leaf's slot is before its first item or after its last.
void Index::Down(Cursor& w, uint32_t off, bool right) {
  for (;;) {
    if (w.path.size() > kMaxDepth) Corrupt("pages form a loop");
    const Page& p = Level(off, w.path.size());
    // Going right, the slot is items.size(), which stands for the right pointer.
    size_t i = right ? p.items.size() : 0;
    w.path.emplace_back(off, i);
    if (p.Leaf()) return;
    off = Child(p, i);
  }
}

// From a gap at the cursor's last slot: forward to the item at it, or back to the item before
// it, climbing while a page has none. FALSE at either end of the index.
bool Index::Settle(Cursor& w, bool back) {
  // On the last page, slot i is a gap before item i. Forward gives item i, back gives item i - 1.
  // A page with neither is popped, and its parent's slot (the child it went down through) is
  // tried. Going forward, the parent's item i follows child i's subtree; going back, item i - 1
  // precedes it.
  while (!w.path.empty()) {
    auto& [off, i] = w.path.back();
    const Page& p = Get(off);
    if (back ? i > 0 : i < p.items.size()) {
      if (back) --i;
      // The slot is past the items only if the page shrank while the cursor's path still pointed
      // at it.
      if (i >= p.items.size()) Corrupt("page changed under a walk");
      w.entry = Entry{p.items[i].key, p.items[i].rec};
      return true;
    }
    w.path.pop_back();
  }
  return false;
}

// mode 0: the entry (key, rec) itself; 1: the first above it; -1: the last below it.
std::optional<Index::Entry> Index::Seek(Cursor& c, const std::string& key, uint32_t rec,
                                        int mode) {
  Cursor w;
  w.stamp = stamp_;
  uint32_t off = root_;
  for (;;) {
    if (w.path.size() > kMaxDepth) Corrupt("pages form a loop");
    const Page& p = Level(off, w.path.size());
    // Mode 1 takes the gap after every item at or below (key, rec); the other modes take the gap
    // before the first item not below it.
    size_t i = mode > 0 ? Above(p, key, rec) : NotBelow(p, key, rec);
    w.path.emplace_back(off, i);
    // An exact match can sit on a branch page; the walk stops there, and the slot then names the
    // entry itself.
    if (mode == 0 && i < p.items.size() && Compare(p.items[i], key, rec) == 0) {
      w.entry = Entry{p.items[i].key, p.items[i].rec};
      c = std::move(w);
      return c.entry;
    }
    if (p.Leaf()) break;
    off = Child(p, i);
  }
  // From the leaf gap, forward gives the first entry above and back gives the last entry below. A
  // failed exact search leaves c unchanged.
  if (mode == 0 || !Settle(w, mode < 0)) return std::nullopt;
  c = std::move(w);
  return c.entry;
}

std::optional<Index::Entry> Index::First(Cursor& c) {
  return Read([&]() -> std::optional<Entry> {
    Cursor w;
    w.stamp = stamp_;
    // In an empty index the root is an empty leaf, so Settle climbs out and the answer is nullopt.
    Down(w, root_, false);
    if (!Settle(w, false)) return std::nullopt;
    c = std::move(w);
    return c.entry;
  });
}

std::optional<Index::Entry> Index::Last(Cursor& c) {
  return Read([&]() -> std::optional<Entry> {
    Cursor w;
    w.stamp = stamp_;
    Down(w, root_, true);
    if (!Settle(w, true)) return std::nullopt;
    c = std::move(w);
    return c.entry;
  });
}

std::optional<Index::Entry> Index::Find(Cursor& c, const std::string& key, uint32_t rec) {
  return Read([&] { return Seek(c, key, rec, 0); });
}

std::optional<Index::Entry> Index::After(Cursor& c, const std::string& key, uint32_t rec) {
  return Read([&] { return Seek(c, key, rec, 1); });
}

std::optional<Index::Entry> Index::Before(Cursor& c, const std::string& key, uint32_t rec) {
  return Read([&] { return Seek(c, key, rec, -1); });
}

// Walks by page and slot, never by searching again: keys that are out of order (a damaged
// key, pages linked twice) are met in the walk and are damage, not a reason to loop or skip.
std::optional<Index::Entry> Index::Step(Cursor& c, int dir, bool& lost) {
  lost = false;
  return Read([&]() -> std::optional<Entry> {
    Cursor w = c;
    // A path made before a change, or a cursor set only by key, is found again by its entry. If
    // the entry is gone, c is untouched and lost is set.
    if (w.stamp != stamp_ || w.path.empty()) {
      if (!Seek(w, c.entry.key, c.entry.rec, 0)) {
        lost = true;
        return std::nullopt;
      }
    }
    auto [off, i] = w.path.back();
    const Page& p = Level(off, w.path.size() - 1);
    if (i >= p.items.size()) Corrupt("page changed under a walk");
    // Forward past the item at slot i: the slot moves on to i + 1, and in a branch the walk goes
    // down the leftmost side of child i + 1.
    if (dir > 0) {
      w.path.back().second = i + 1;
      if (!p.Leaf()) Down(w, Child(p, i + 1), false);
    } else if (!p.Leaf()) {
      Down(w, Child(p, i), true);
    }
    if (!Settle(w, dir < 0)) return std::nullopt;
    // The entry reached must lie strictly beyond the one left. Any other order means damage, not a
    // reason to loop.
    int order = Compare(Item{0, w.entry.rec, w.entry.key}, c.entry.key, c.entry.rec);
    if (dir > 0 ? order <= 0 : order >= 0) Corrupt("keys out of order");
    c = std::move(w);
    return c.entry;
  });
}

bool Index::Begin(bool wait) {
  if (readOnly_) Throw(DbErrorCode::ReadOnly, "Index opened read-only", f_.Path());
  if (shared_) {
    // Without wait, a lock held elsewhere answers false. A lock held through another handle of
    // this same process throws instead.
    if (!f_.Lock(kLockByte, 1, true, wait)) {
      // Held through another handle of this process: trying again would never succeed.
      if (f_.HeldHere(kLockByte, 1, true))
        Throw(DbErrorCode::Lock, "Lock held by this program through another handle of the file",
              f_.Path());
      return false;
    }
    try {
      Refresh();
      // Alloc then reads the file size once in this group.
      sizeKnown_ = false;
    } catch (...) {
      f_.Unlock(kLockByte, 1);
      throw;
    }
  }
  inGroup_ = true;
  // These saved values are what Abort restores.
  before_.clear();
  rootBefore_ = root_;
  freeBefore_ = free_;
  endBefore_ = end_;
  heightBefore_ = height_;
  topRecBefore_ = topRec_;
  headerDirtyBefore_ = headerDirty_;
  return true;
}

void Index::Insert(const std::string& key, uint32_t rec, const std::function<bool(uint32_t)>& stale) {
  // An entry that already names a new record (a damaged record number) would stand for it
  // beside its own entry.
  auto check = [&] {
    // Pages read while seeking may raise topRec_. A record number at or above rec that stale calls
    // damage would mean the index names a record the table does not yet hold.
    if (stale && topRec_ >= rec && stale(topRec_))
      Corrupt("it names record " + std::to_string(topRec_) + " before the table holds it");
  };
  if (unique_) {
    Cursor c;
    // Record 0 is never stored, so (key, 0) finds the first entry of this key, or a larger key.
    std::optional<Entry> e = After(c, key, 0);
    check();
    if (e && e->key == key) return;  // a unique index keeps the first record of a key only
  }
  std::vector<std::pair<uint32_t, size_t>> path;
  uint32_t off = root_;
  for (;;) {
    if (path.size() > kMaxDepth) Corrupt("pages form a loop");
    const Page& p = Level(off, path.size());
    size_t i = Above(p, key, rec);
    // Above puts any equal (key, rec) just left of the slot, so a duplicate shows as item i - 1.
    if (i > 0 && Compare(p.items[i - 1], key, rec) == 0) Corrupt("a record is in it twice");
    path.emplace_back(off, i);
    if (p.Leaf()) break;
    off = Child(p, i);
  }
  check();
  topRec_ = std::max(topRec_, rec);
  Page& leaf = Touch(path.back().first);
  leaf.items.insert(leaf.items.begin() + static_cast<ptrdiff_t>(path.back().second),
                    Item{0, rec, key});
  // From the leaf up, each page that now holds more than maxItem_ is split. The first page that
  // fits ends the loop, since the pages above it gained nothing.
  for (size_t d = path.size(); d-- > 0;) {
    if (Get(path[d].first).items.size() <= maxItem_) break;
    Split(path, d);
  }
}

// Example: maxItem 50 overflows to 51 items, so mid is 25. The left page keeps 25 items, item 25
// moves up, and the right page takes the other 25.
void Index::Split(std::vector<std::pair<uint32_t, size_t>>& path, size_t depth) {
  uint32_t off = path[depth].first;
  uint32_t roff = Alloc();
  Page& p = Touch(off);
  Page& r = Touch(roff);
  size_t mid = p.items.size() / 2;
  Item median = p.items[mid];
  r.items.assign(p.items.begin() + static_cast<ptrdiff_t>(mid) + 1, p.items.end());
  r.right = p.right;
  p.items.resize(mid);
  // The median's former subtree becomes the left page's right pointer, and the median now points
  // to the left page.
  p.right = median.child;
  median.child = off;
  // Splitting the root makes a new root holding only the median, with the right page as its right
  // pointer; the tree grows one level.
  if (depth == 0) {
    uint32_t noff = Alloc();
    Page& n = Touch(noff);
    n.items.push_back(median);
    n.right = roff;
    root_ = noff;
    if (height_) ++height_;
    headerDirty_ = true;
  } else {
    auto [poff, pi] = path[depth - 1];
    Page& parent = Touch(poff);
    // The parent's slot pi pointed at the old page. It now points at the right page, and the
    // median (child off) goes in just before it.
    SetChild(parent, pi, roff);
    parent.items.insert(parent.items.begin() + static_cast<ptrdiff_t>(pi), median);
  }
}

void Index::Remove(const std::string& key, uint32_t rec) {
  std::vector<std::pair<uint32_t, size_t>> path;
  uint32_t off = root_;
  size_t at = 0;
  for (;;) {
    if (path.size() > kMaxDepth) Corrupt("pages form a loop");
    const Page& p = Level(off, path.size());
    size_t i = NotBelow(p, key, rec);
    path.emplace_back(off, i);
    if (i < p.items.size() && Compare(p.items[i], key, rec) == 0) {
      at = path.size() - 1;
      break;
    }
    // A missing entry is not an error.
    if (p.Leaf()) return;  // not in the index: nothing to remove
    off = Child(p, i);
  }
  size_t i = path[at].second;
  if (Get(path[at].first).Leaf()) {
    Page& p = Touch(path[at].first);
    p.items.erase(p.items.begin() + static_cast<ptrdiff_t>(i));
  } else {
    // Replace it by the entry just before it, the last one of its left subtree.
    uint32_t c = Get(path[at].first).items[i].child;
    for (;;) {
      if (path.size() > kMaxDepth) Corrupt("pages form a loop");
      const Page& p = Level(c, path.size());
      // The slot items.size() records that the right pointer was taken, so Rebalance knows which
      // child each page was reached by.
      path.emplace_back(c, p.items.size());
      if (p.Leaf()) break;
      c = p.right;
    }
    Page& leaf = Touch(path.back().first);
    if (leaf.items.empty()) Corrupt("empty page in the tree");
    Item pred = leaf.items.back();
    leaf.items.pop_back();
    Page& p = Touch(path[at].first);
    // Only key and record number are replaced; the branch item keeps its child.
    p.items[i].key = pred.key;
    p.items[i].rec = pred.rec;
  }
  // Rebalancing starts at the leaf that lost an item, whichever level the entry was on.
  Rebalance(path, path.size() - 1);
}

void Index::Rebalance(std::vector<std::pair<uint32_t, size_t>>& path, size_t depth) {
  for (size_t d = depth;; --d) {
    uint32_t off = path[d].first;
    if (d == 0) {
      const Page& r = Get(off);
      // An empty branch root hands the root to its only child, and the tree loses a level. An
      // empty leaf root stays as the empty index.
      if (r.items.empty() && r.right) {
        root_ = r.right;
        if (height_) --height_;
        headerDirty_ = true;
        Free(off);
      }
      return;
    }
    // A page at or above minItem_ ends the walk up.
    if (Get(off).items.size() >= minItem_) return;
    auto [poff, j] = path[d - 1];
    const Page& parent = Get(poff);
    uint32_t loff = j > 0 ? parent.items[j - 1].child : 0;
    uint32_t roff = j < parent.items.size() ? Child(parent, j + 1) : 0;
    // Borrow from the left: the separator goes down to the front of this page, carrying the left
    // page's right subtree; the left page's last item goes up as the separator, and its child
    // becomes the left page's right pointer.
    if (loff && Get(loff).items.size() > minItem_) {
      Page& l = Touch(loff);
      Page& c = Touch(off);
      Page& pp = Touch(poff);
      Item& s = pp.items[j - 1];
      c.items.insert(c.items.begin(), Item{l.right, s.rec, s.key});
      s.key = l.items.back().key;
      s.rec = l.items.back().rec;
      l.right = l.items.back().child;
      l.items.pop_back();
      return;
    }
    // Borrow from the right, the mirror image: the separator goes down to the end with this page's
    // right pointer, and the right page's first item goes up.
    if (roff && Get(roff).items.size() > minItem_) {
      Page& r = Touch(roff);
      Page& c = Touch(off);
      Page& pp = Touch(poff);
      Item& s = pp.items[j];
      c.items.push_back(Item{c.right, s.rec, s.key});
      c.right = r.items.front().child;
      s.key = r.items.front().key;
      s.rec = r.items.front().rec;
      r.items.erase(r.items.begin());
      return;
    }
    // Merge into the left page: separator, then this page's items and right pointer. The parent's
    // slot j is given the left page, item j - 1 is dropped and this page is freed. The loop then
    // looks at the parent, which now has one item fewer.
    if (loff) {
      // A merge that would overflow a page is skipped, leaving this page under minItem_.
      if (Get(loff).items.size() + Get(off).items.size() + 1 > maxItem_) return;
      Page& l = Touch(loff);
      Page& c = Touch(off);
      Page& pp = Touch(poff);
      l.items.push_back(Item{l.right, pp.items[j - 1].rec, pp.items[j - 1].key});
      l.items.insert(l.items.end(), c.items.begin(), c.items.end());
      l.right = c.right;
      SetChild(pp, j, loff);
      pp.items.erase(pp.items.begin() + static_cast<ptrdiff_t>(j) - 1);
      Free(off);
    } else if (roff) {
      if (Get(roff).items.size() + Get(off).items.size() + 1 > maxItem_) return;
      Page& r = Touch(roff);
      Page& c = Touch(off);
      Page& pp = Touch(poff);
      c.items.push_back(Item{c.right, pp.items[j].rec, pp.items[j].key});
      c.items.insert(c.items.end(), r.items.begin(), r.items.end());
      c.right = r.right;
      SetChild(pp, j + 1, off);
      pp.items.erase(pp.items.begin() + static_cast<ptrdiff_t>(j));
      Free(roff);
    } else {
      return;
    }
  }
}

void Index::Commit() {
  if (!inGroup_) return;
  inGroup_ = false;
  // A group that touched no page leaves places in the index (and walks) as they were.
  if (!before_.empty()) Changed();
  before_.clear();
  if (shared_) {
    try {
      WriteDirty();
    } catch (...) {
      Changed();
      cache_.clear();
      topRec_ = 0;
      height_ = 0;
      f_.Unlock(kLockByte, 1);
      throw;
    }
    f_.Unlock(kLockByte, 1);
  }
  // An exclusive index keeps dirty pages until Flush. Only a cache over the limit forces them out
  // here, so that Trim can shrink it.
  if (cache_.size() > kCacheLimit) {
    if (!shared_) WriteDirty();
    Trim();
  }
}

void Index::Abort() {
  if (!inGroup_) return;
  if (!before_.empty()) Changed();
  // Saved pages are put back; pages saved as nullopt (new to the group, or free pages read from
  // disk) are dropped from the cache.
  for (auto& [off, page] : before_) {
    if (page)
      cache_[off] = *page;
    else
      cache_.erase(off);
  }
  before_.clear();
  root_ = rootBefore_;
  free_ = freeBefore_;
  end_ = endBefore_;
  height_ = heightBefore_;
  topRec_ = topRecBefore_;
  headerDirty_ = headerDirtyBefore_;
  inGroup_ = false;
  if (shared_) f_.Unlock(kLockByte, 1);
}

void Index::Flush(bool sync) {
  // A read-only index has nothing dirty to write.
  if (readOnly_) return;
  WriteDirty();
  if (sync) f_.Flush();
}

void Index::WriteDirty() {
  std::vector<uint32_t> offs;
  for (auto& [off, p] : cache_)
    if (p.dirty) offs.push_back(off);
  // Nothing dirty means no write and no version change.
  if (offs.empty() && !headerDirty_) return;
  std::sort(offs.begin(), offs.end());
  uint32_t itemSize = keySize_ + 8u;
  uint32_t base = 2 + 2 * (maxItem_ + 1u);
  std::vector<unsigned char> buf;
  size_t i = 0;
  while (i < offs.size()) {
    // Neighbouring pages go out in one write.
    size_t j = i + 1;
    while (j < offs.size() && offs[j] == offs[j - 1] + kPage && j - i < 64) ++j;
    // Example: dirty pages at 1024, 2048, 3072 and 5120 go out as one write of three pages and one
    // of a single page.
    buf.assign((j - i) * kPage, 0);
    for (size_t k = i; k < j; ++k) {
      Page& p = cache_[offs[k]];
      unsigned char* b = buf.data() + (k - i) * kPage;
      // A free page holds only its next link; the rest of the page is zeroed.
      if (p.free) {
        Put32(b, p.right);
        continue;
      }
      uint16_t n = static_cast<uint16_t>(p.items.size());
      Put16(b, n);
      // The full offset table of maxItem_ + 1 slots is always written, matching the layout Create
      // writes.
      for (uint32_t s = 0; s <= maxItem_; ++s) Put16(b + 2 + 2 * s, base + s * itemSize);
      for (uint16_t s = 0; s < n; ++s) {
        unsigned char* it = b + base + s * itemSize;
        Put32(it, p.items[s].child);
        Put32(it + 4, p.items[s].rec);
        std::memcpy(it + 8, p.items[s].key.data(), keySize_);
      }
      // The right pointer is stored as the child field of slot n, after the last item.
      Put32(b + base + n * itemSize, p.right);
    }
    f_.Write(offs[i], buf.data(), buf.size());
    i = j;
  }
  for (uint32_t off : offs) cache_[off].dirty = false;
  // The version wraps at 16 bits. Any change to it tells readers that the pages they have cached
  // are out of date.
  version_ = static_cast<uint16_t>(version_ + 1);
  unsigned char h[12];
  Put16(h, signature_);
  Put16(h + 2, version_);
  Put32(h + 4, root_);
  Put32(h + 8, free_);
  // The header goes out after every page, so a reader who sees the new version finds the pages
  // already written.
  f_.Write(0, h, sizeof h);
  headerDirty_ = false;
}

}  // namespace rt::dbf
