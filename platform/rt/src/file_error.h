#pragma once
// The last file error of this thread, shared by the run time's file sources.
namespace rt::detail {
void SetFileError(unsigned long e);
}
