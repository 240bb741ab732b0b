#pragma once
#include <string>

// Writes `bytes` to `path` through a temporary file in the same folder, then renames
// it over the old file, so a crash at any moment leaves the old file or the new one,
// never a torn one. The temporary name carries the calling thread, so writers on
// different threads never share it. With `sync` the data reaches the disk before the
// rename. False when the file could not be written (the old file is left as it was),
// with errno telling why (ENOSPC for a full disk, EROFS for a read-only one).
bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool sync);
