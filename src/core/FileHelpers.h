#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/String.h"

// File and folder helpers. Paths use "\" (and may use "/"); they become
// native only at the file-system boundary.
//
// Relative paths name game data: they are found through DataPath (any
// letter case, confined to the data root). Absolute paths name the user's
// own files and are used exactly as written.

// The path with every "\" turned into "/".
std::string NativePath(const String& path);

// The file or folder can be found.
bool FileExists(const String& path);

// With no separator: makes that one folder. Otherwise makes, in order, every
// prefix that ends right before a separator (so "a\b\" makes a and a\b, and
// "a\b\file.txt" makes only the folders). Existing folders are left alone.
// Answers true when the last folder made exists.
bool CreateFolderPath(const String& path);

// Deletes the folder and everything in it without following links or
// leaving the file system. Does nothing for paths shorter than 2 characters,
// "\", "..", a drive root ("C:", "C:\"), "/", or a path whose last part is
// "." or "..".
bool DeleteFolderTree(const String& path);

// Joins a relative path onto a folder: characters 1-31 and 128-255 are
// ignored; ".." removes the folder's last part; every other part is added
// with a trailing "\". ("graphics\balls" + "..\common" = "graphics\common\")
String CombinePath(const String& folder, const String& relative);

// Where the file lives on disk (see the path rules above), for readers that
// stream it; empty when it cannot be found.
std::string LocateFile(const String& path);

// Reads a whole file (see the path rules above); false and empty when it
// cannot be read.
bool ReadWholeFile(const String& path, std::vector<uint8_t>& out);
// The same for a file that holds at most maxBytes: a longer one is refused
// from its size, without reading it (false and empty).
bool ReadFileUpTo(const String& path, std::vector<uint8_t>& out, size_t maxBytes);

// Replaces a file atomically (temporary file, fsync, rename); the old file
// stays when anything fails.
bool SaveWholeFile(const String& path, const void* data, size_t size);

// The user data folder this run uses (UserFolder::InUse:
// "~/.local/share/glorb-bursters" by default), created when missing.
String UserDataFolder();
