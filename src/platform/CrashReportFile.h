#pragma once
#include <string>

// Stores a crash report as "<folder>/crash-<UTC time>.txt": the folder is
// made private (0700) when missing, the file is new (never an existing name
// or a link) and readable only by the user (0600). Answers the path, or ""
// when nothing could be written.
namespace CrashReportFile {
std::string Save(const std::string& folder, const std::string& text);
}  // namespace CrashReportFile
