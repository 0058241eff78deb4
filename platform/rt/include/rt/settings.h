#pragma once
// Process-wide run-time settings. They live in the platform DLL, so there is one set per
// process, shared by the program and every library it loads. Each setter answers the
// previous value.
#include "rt/api.h"
#include <string>

namespace rt {

// Date country numbers: 1 American "MM/DD/YY", 2 ANSI "YY.MM.DD", 3 British "DD/MM/YY",
// 4 German "DD.MM.YY", 5 Italian "DD-MM-YY", 6 Japanese "YY/MM/DD", 7 USA "MM-DD-YY".
RT_API int GetDateCountry();
RT_API int SetDateCountry(int country);  // also sets the date format, with the century setting
// <windows.h> renames GetDateFormat to GetDateFormatW (or A) in code that includes it; those
// names reach the same call.
#pragma push_macro("GetDateFormat")
#undef GetDateFormat
RT_API std::string GetDateFormat();      // e.g. "DD.MM.YY"
inline std::string GetDateFormatW() { return GetDateFormat(); }
inline std::string GetDateFormatA() { return GetDateFormat(); }
#pragma pop_macro("GetDateFormat")
RT_API std::string SetDateFormat(const std::string& format);
RT_API bool GetCentury();
RT_API bool SetCentury(bool on);  // widens or narrows the year of the current format
RT_API int GetEpoch();
RT_API int SetEpoch(int year);
RT_API bool GetExact();
RT_API bool SetExact(bool on);
RT_API bool GetDeleted();  // TRUE: deleted records are hidden
RT_API bool SetDeleted(bool on);
RT_API bool GetSoftSeek();
RT_API bool SetSoftSeek(bool on);
RT_API char GetDecimalSep();
RT_API char SetDecimalSep(char c);
RT_API char GetThousandSep();
RT_API char SetThousandSep(char c);
RT_API int GetDecimals();
RT_API int SetDecimals(int n);
RT_API bool GetFixed();
RT_API bool SetFixed(bool on);
RT_API bool GetScience();
RT_API bool SetScience(bool on);
RT_API bool GetExclusive();
RT_API bool SetExclusive(bool on);

// Restores every setting to the run time's start-up defaults (used by tests).
RT_API void ResetSettings();

}  // namespace rt
