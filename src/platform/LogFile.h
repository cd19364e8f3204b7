#pragma once

#include <string>
#include <string_view>

// Low-level writing of debug-log lines. Each call opens the file, appends,
// and closes it again, so a crash never loses a line that was logged.
namespace LogFile {

// Appends `line` followed by CR LF to the file at `nativePath`.
// With `truncate` the file is emptied first. The file is opened without
// following a symbolic link, so a planted link is never written through.
// Answers false when the file cannot be opened or written.
bool AppendLine(const std::string& nativePath, std::string_view line, bool truncate);

// Writes `line` and a newline to standard error.
void MirrorToStderr(std::string_view line);

// Writes `line` and a newline to standard output, at once.
void WriteToStdout(std::string_view line);

// True when the environment asks for the log to be mirrored to standard
// error (GLORB_LOG_STDERR=1).
bool StderrMirrorRequested();

}  // namespace LogFile

namespace LogFile {
// Creates every missing folder of a native path ("a/b/c"), mode 0755.
// Answers true when the folder exists afterwards.
bool MakeFolders(const std::string& nativePath);
}  // namespace LogFile
