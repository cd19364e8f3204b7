/*
 * Description joins the fields of uname with the name PrettyName finds in /etc/os-release, leaving
 * the layout to FormatDescription, which depends on its arguments alone.
 */
#include "platform/OSFunctions.h"

#include <sys/utsname.h>

#include <fstream>

namespace OSFunctions {
namespace {
std::string PrettyName() {
    // A missing file makes the first getline fail, so the result is empty and the brackets are
    // left out.
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // The key with its equals sign is 12 characters long. One matching pair of quotes is then
        // removed, so "My OS" loses its quotes; the size test keeps a lone quote from counting as
        // both ends.
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}
}  // namespace

std::string FormatDescription(const std::string& sysname, const std::string& release, const std::string& version,
                              const std::string& prettyName) {
    std::string text = sysname + " " + release + " - Build " + version;
    if (!prettyName.empty()) text += " (" + prettyName + ")";
    return text;
}

std::string Description() {
    utsname names{};
    if (uname(&names) != 0) return "(unknown)";
    return FormatDescription(names.sysname, names.release, names.version, PrettyName());
}
}  // namespace OSFunctions
