#pragma once
#include <string>

// Writes `bytes` to `path` through a temporary file in the same folder, then renames
// it over the old file, so a crash at any moment leaves the old file or the new one,
// never a torn one. The temporary name carries the calling thread, so writers on
// different threads never share it. With `sync` the data reaches the disk before the
// rename. False when the file could not be written (the old file is left as it was),
// with errno telling why (ENOSPC for a full disk, EROFS for a read-only one).
bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool sync);

// Flushes a folder's entries to the disk, so the names of the files and folders made
// in it (or renamed in it) survive a power cut. False when it cannot be opened or
// synced.
bool SyncFolder(const std::string& path);

// Creates one folder and syncs the folder holding it, so the new folder is still
// there after a power cut. False, with errno telling why, when it exists already or
// cannot be made.
bool MakeFolderDurably(const std::string& path);

// Creates a folder and any of the folders above it that are missing, each made
// durable as MakeFolderDurably does. True when the folder exists afterwards.
bool MakeFoldersDurably(const std::string& path);
