#pragma once
// DBF work-area functions for tables shared on a network: opening with indexes, appending and
// locking with retries, copying a record between areas, selecting and closing areas without
// errors, finding a free key value and issuing running numbers from a counter table.
//
// Retry counts: the append and lock functions and NetUse try once, then retry up to the count
// (at least once: omitted, 0 and 1 all mean one retry), pausing a second before each retry.
// NetInd makes the given number of tries, at least 2. Work areas are named by alias (a string
// or symbol) or number.
#include <cstdint>
#include <optional>
#include <string>

#include "quarnex/api.h"
#include "rt/dbf.h"
#include "rt/value.h"

extern "C" {

// Opens path + ".dbf" (alias: the part of the path after its last "\") with its index files
// (a name or an array of names, each without extension; ".ntx" is added), shared when the retry
// count is not 0. An alias that is open already is only selected and moved to its top. Shows
// what failed in a message box and answers FALSE; a table opened stays open when one of its
// indexes then fails.
QX_API bool OpenDbf(const std::string& path, const std::optional<std::string>& alias = std::nullopt,
                    const rt::Value& indexes = rt::Value(), bool newArea = true, int retries = 0,
                    const std::string& driver = "DBFNTX");
// Opens a table, never read-only; an omitted shared flag follows the exclusive setting.
// TRUE when the table is open.
QX_API bool NetUse(const std::string& path, const std::string& alias,
                   std::optional<bool> shared = std::nullopt, int retries = 0, bool newArea = true,
                   const std::string& driver = "DBFNTX");
// Adds the index to the current area; tries at least twice, with a pause after each failure.
QX_API bool NetInd(const std::string& index, int tries = 2);
// A blank record appended to the current area (and locked).
QX_API bool AddRec(int retries = 0);
QX_API bool AddRecSer(rt::DbServer* server, int retries = 0);
// The current area's file lock.
QX_API bool FilLock(int retries = 0);
QX_API bool FilLockSer(rt::DbServer* server, int retries = 0);
// The current record of the current area locked.
QX_API bool RecLock(int retries = 0);
QX_API bool RecLockSer(rt::DbServer* server, int retries = 0);
// Releases the record's lock, or every lock of the current area; FALSE on any failure, which
// raises no error.
QX_API bool ADSDBUNLOCK(std::optional<uint32_t> record = std::nullopt);
// Puts the source's current values into the target's fields of the same names (current records;
// no append, lock or commit). The current area stays selected.
QX_API void App_Zap(const rt::Value& source, const rt::Value& target);
// Closes the alias's area when it is open; the current area stays selected.
QX_API void CloseArea(const rt::Value& alias);
// Selects the area without raising an error; TRUE when an area is now selected.
QX_API bool DbSelectAreaNoError(const rt::Value& area);
// A free value of a numeric key (a number, or for a character key its digits right-aligned in
// keyLength), NIL when every value up to keyLength nines is taken. The area is left on the first
// record of the given order, in its previous order.
QX_API rt::Value FindKey(const rt::Value& area, const std::string& keyField, int keyLength,
                         const rt::Value& order);
QX_API rt::Value FindKeySer(rt::DbServer* server, const std::string& keyField, int keyLength,
                            const rt::Value& order);
// The next number of the counter field in the counter table's current record (after length
// nines comes 1), written back right-aligned in length characters. 0 when the counter alias is
// not open or, with lock, when its record cannot be locked.
QX_API int64_t NewID(const std::string& field, int length, const std::string& alias = "Fconf",
                     bool lock = false);
}
