/*
 * Keeps process-wide runtime settings in one static struct guarded by a single lock. Every getter
 * copies its field under the lock, and every setter stores the new value and returns the old one.
 * Country, date format and century are linked: setting the country rebuilds the format from a
 * per-country pattern at the current century width. Setting the format derives the century flag
 * from it, and setting the century widens or narrows the year in the format. ResetSettings brings
 * back the struct's defaults.
 */
#include "rt/settings.h"

#include <atomic>

#include "rt/threads.h"

namespace rt {
namespace {

// These member initialisers are the defaults that ResetSettings restores.
struct Settings {
  int country = 1;
  std::string format = "MM/DD/YY";
  bool century = false;
  int epoch = 1900;
  bool exact = false;
  bool deleted = false;
  bool softSeek = false;
  char decimalSep = '.';
  char thousandSep = ',';
  int decimals = 2;
  bool fixed = false;
  bool science = false;
  bool exclusive = true;
};

Settings& S() {
  static Settings s;
  return s;
}
rt::SlimLock& M() {
  static rt::SlimLock m;
  return m;
}

// Country 1 and any value not listed share the default pattern.
const char* CountryFormat(int country) {
  switch (country) {
    case 2: return "YY.MM.DD";
    case 3: return "DD/MM/YY";
    case 4: return "DD.MM.YY";
    case 5: return "DD-MM-YY";
    case 6: return "YY/MM/DD";
    case 7: return "MM-DD-YY";
    default: return "MM/DD/YY";
  }
}

// Writes the year of a format with two or four digits.
std::string WithCentury(std::string f, bool century) {
  // "MM/DD/YYYY" without century loses two Y's and becomes "MM/DD/YY"; "DD.MM.YY" with century
  // gets "YY" inserted and becomes "DD.MM.YYYY". A format with no YY is returned unchanged.
  size_t p = f.find("YYYY");
  if (p != std::string::npos) {
    if (!century) f.erase(p, 2);
    return f;
  }
  p = f.find("YY");
  if (p != std::string::npos && century) f.insert(p, "YY");
  return f;
}

// Stores v and returns the previous value, both under the lock, so the swap is a single step to
// other threads.
template <class T>
T Swap(T& slot, T v) {
  const rt::SlimLock::Guard g(M());
  T old = slot;
  slot = v;
  return old;
}
template <class T>
T Get(const T& slot) {
  const rt::SlimLock::Guard g(M());
  return slot;
}

}  // namespace

int GetDateCountry() { return Get(S().country); }
int SetDateCountry(int country) {
  // Out-of-range countries fall back to 1 before anything is stored.
  if (country < 1 || country > 7) country = 1;
  // Country and format are updated under one lock so readers never see one without the other.
  const rt::SlimLock::Guard g(M());
  int old = S().country;
  S().country = country;
  S().format = WithCentury(CountryFormat(country), S().century);
  return old;
}
std::string GetDateFormat() { return Get(S().format); }
std::string SetDateFormat(const std::string& format) {
  const rt::SlimLock::Guard g(M());
  std::string old = S().format;
  S().format = format;
  // A format with only "YY", or with no year at all, turns century off.
  S().century = format.find("YYYY") != std::string::npos;
  return old;
}
bool GetCentury() { return Get(S().century); }
bool SetCentury(bool on) {
  const rt::SlimLock::Guard g(M());
  bool old = S().century;
  S().century = on;
  S().format = WithCentury(S().format, on);
  return old;
}
int GetEpoch() { return Get(S().epoch); }
int SetEpoch(int year) { return Swap(S().epoch, year); }
bool GetExact() { return Get(S().exact); }
bool SetExact(bool on) { return Swap(S().exact, on); }
bool GetDeleted() { return Get(S().deleted); }
bool SetDeleted(bool on) { return Swap(S().deleted, on); }
bool GetSoftSeek() { return Get(S().softSeek); }
bool SetSoftSeek(bool on) { return Swap(S().softSeek, on); }
char GetDecimalSep() { return Get(S().decimalSep); }
char SetDecimalSep(char c) { return Swap(S().decimalSep, c); }
char GetThousandSep() { return Get(S().thousandSep); }
char SetThousandSep(char c) { return Swap(S().thousandSep, c); }
int GetDecimals() { return Get(S().decimals); }
// Negative decimal counts are stored as 0.
int SetDecimals(int n) { return Swap(S().decimals, n < 0 ? 0 : n); }
bool GetFixed() { return Get(S().fixed); }
bool SetFixed(bool on) { return Swap(S().fixed, on); }
bool GetScience() { return Get(S().science); }
bool SetScience(bool on) { return Swap(S().science, on); }
bool GetExclusive() { return Get(S().exclusive); }
bool SetExclusive(bool on) { return Swap(S().exclusive, on); }

void ResetSettings() {
  const rt::SlimLock::Guard g(M());
  // Replacing the whole struct under the lock resets every field at once.
  S() = Settings{};
}

}  // namespace rt
