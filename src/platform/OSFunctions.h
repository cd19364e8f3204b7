#pragma once
#include <string>

// Texts about the system for the crash report.
namespace OSFunctions {
// "<sysname> <release> - Build <version>" from uname, with the
// distribution's PRETTY_NAME in brackets when /etc/os-release gives one.
std::string Description();
// The kernel's parts and the distribution's name made into Description's form.
std::string FormatDescription(const std::string& sysname, const std::string& release, const std::string& version,
                              const std::string& prettyName);
}  // namespace OSFunctions
