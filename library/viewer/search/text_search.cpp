#include "viewer/search/text_search.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rt/codepage.h"
#include "rt/file_at.h"
#include "rt/strings.h"

namespace qx::viewer {

namespace {

// Large blocks keep the system calls per gigabyte in the hundreds.
constexpr size_t kSearchBlock = 4u << 20;

// How often a letter or sign turns up in Russian reports, roughly (per mille): the search
// looks first for the pattern's rarest one.
int Weight(unsigned char upper) {
  static const char kByFrequency[] = "ОЕАИНТСРВЛКМДПУЯЫЬГЗБЧЙХЖШЮЦЩЭФЪЁ";
  if (upper == ' ') return 200;
  if ((upper >= '0' && upper <= '9') || std::strchr(".,-|:=", upper)) return 40;
  for (int i = 0; kByFrequency[i]; ++i)
    if (static_cast<unsigned char>(kByFrequency[i]) == upper) return 110 - 3 * i;
  if (upper >= 'A' && upper <= 'Z') return 10;
  return 2;
}

// Calls on(i) for every i in [from, to) where p[i] is one of the `n` (1 to 4) bytes of `set`,
// in order, until on answers TRUE; answers whether it did.
template <class F>
bool ForEachOf(const char* p, size_t from, size_t to, const unsigned char* set, int n, F&& on) {
  size_t i = from;
#if defined(__SSE2__)
  __m128i want[4];
  for (int k = 0; k < 4; ++k) want[k] = _mm_set1_epi8(static_cast<char>(set[k < n ? k : 0]));
  auto bits = [&](size_t at) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, want[0]), _mm_cmpeq_epi8(v, want[1])),
                               _mm_or_si128(_mm_cmpeq_epi8(v, want[2]), _mm_cmpeq_epi8(v, want[3])));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hit)));
  };
  for (; i + 64 <= to; i += 64) {
    uint64_t mask = bits(i) | bits(i + 16) << 16 | bits(i + 32) << 32 | bits(i + 48) << 48;
    while (mask) {
      if (on(i + static_cast<size_t>(__builtin_ctzll(mask)))) return true;
      mask &= mask - 1;
    }
  }
#endif
  for (; i < to; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    for (int k = 0; k < n; ++k)
      if (c == set[k] && on(i)) return true;
  }
  return false;
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

SearchMap::SearchMap(bool oemDocument) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    std::string s = oemDocument ? rt::FromOem(std::string(1, c)) : std::string(1, c);
    map_[b] = static_cast<unsigned char>(rt::UpperChar(s.empty() ? c : s[0]));
  }
  // As ReadStr gives a line: a form feed is a blank; line ends end the line.
  map_[static_cast<unsigned char>('\f')] = map_[static_cast<unsigned char>(' ')];
  map_[static_cast<unsigned char>('\r')] = kSeparator;
  map_[static_cast<unsigned char>('\n')] = kSeparator;
}

std::string SearchText(const std::string& typed) { return rt::Upper(rt::AllTrim(typed)); }

int64_t FindLineByLines(DocumentLines& doc, const std::string& text, int64_t fromLine,
                        bool oemDocument) {
  if (text.empty()) return 0;
  for (int64_t line = std::max<int64_t>(1, fromLine); line <= doc.LenFile(); ++line) {
    std::string s = doc.ReadStr(line);
    if (oemDocument) s = rt::FromOem(s);
    s = rt::Upper(s);
    if (!IsBlank(s) && s.find(text) != std::string::npos) return line;
  }
  return 0;
}

int64_t FindLine(DocumentLines& doc, const std::string& text, int64_t fromLine, bool oemDocument) {
  if (text.empty()) return 0;
  fromLine = std::max<int64_t>(1, fromLine);
  const int64_t lastLine = doc.LenFile();
  if (fromLine > lastLine) return 0;
  LineIndex& index = doc.Index();
  LineSpan first, last;
  // A text that holds the separator, or an index that cannot be read: line by line.
  if (text.find(static_cast<char>(SearchMap::kSeparator)) != std::string::npos ||
      !index.Span(fromLine, first) || !index.Span(lastLine, last))
    return FindLineByLines(doc, text, fromLine, oemDocument);

  const SearchMap map(oemDocument);
  const size_t m = text.size();
  // The pattern's rarest byte, found by a vector scan for its (at most four) forms.
  int rare = -1;
  long best = 0;
  unsigned char set[4] = {};
  int setSize = 0;
  for (size_t j = 0; j < m; ++j) {
    unsigned char forms[256];
    int n = 0;
    for (int b = 0; b < 256; ++b)
      if (map[static_cast<unsigned char>(b)] == static_cast<unsigned char>(text[j]))
        forms[n++] = static_cast<unsigned char>(b);
    if (n == 0) return 0;  // no byte of the document can stand for it
    if (n > 4) continue;
    const long cost = static_cast<long>(Weight(static_cast<unsigned char>(text[j]))) * n;
    if (rare < 0 || cost < best) {
      rare = static_cast<int>(j);
      best = cost;
      setSize = n;
      std::copy(forms, forms + n, set);
    }
  }

  const uint64_t end = last.offset + last.length;
  // The line of a byte of the document: the last line that begins at or before it.
  auto lineOf = [&](uint64_t at) {
    int64_t lo = fromLine, hi = lastLine;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo + 1) / 2;
      LineSpan s;
      if (!index.Span(mid, s)) return int64_t{-1};
      if (s.offset <= at) lo = mid; else hi = mid - 1;
    }
    return lo;
  };

  // The buffer holds the last m - 1 bytes of the previous block before the new one, so that a
  // match across two blocks is seen once.
  const size_t carry = m - 1;
  std::unique_ptr<char[]> buffer(new char[carry + kSearchBlock]);
  char* buf = buffer.get();
  size_t have = 0;
  uint64_t bufStart = first.offset, pos = first.offset;
  int64_t found = 0;
  bool failed = false;
  while (pos < end && found == 0 && !failed) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kSearchBlock, end - pos));
    size_t got = 0;
    if (!rt::ReadAt(doc.Document(), pos, buf + have, want, got)) {
      failed = true;
      break;
    }
    if (got == 0) break;
    pos += static_cast<uint64_t>(got);
    have += static_cast<size_t>(got);
    auto verify = [&](size_t s) {
      for (size_t j = 0; j < m; ++j)
        if (map[static_cast<unsigned char>(buf[s + j])] != static_cast<unsigned char>(text[j]))
          return false;
      // A match that runs over the end of its index line (a long line goes on over several)
      // is no match of that line.
      const uint64_t at = bufStart + s;
      const int64_t line = lineOf(at);
      LineSpan span;
      if (line < 1 || !index.Span(line, span)) {
        failed = true;
        return true;
      }
      if (at + m > span.offset + span.length) return false;
      found = line;
      return true;
    };
    if (have >= m) {
      const size_t starts = have - m + 1;  // match starts [0, starts)
      if (rare >= 0) {
        const size_t k = static_cast<size_t>(rare);
        ForEachOf(buf, k, starts + k, set, setSize, [&](size_t p) { return verify(p - k); });
      } else {
        const unsigned char head = static_cast<unsigned char>(text[0]);
        for (size_t s = 0; s < starts; ++s)
          if (map[static_cast<unsigned char>(buf[s])] == head && verify(s)) break;
      }
    }
    const size_t keep = std::min(carry, have);
    std::memmove(buf, buf + have - keep, keep);
    bufStart += have - keep;
    have = keep;
  }
  if (failed) return FindLineByLines(doc, text, fromLine, oemDocument);
  return found;
}

}  // namespace qx::viewer
