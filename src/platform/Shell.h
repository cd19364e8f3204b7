#pragma once
#include <functional>
#include <string>

// Opening a web address in the user's browser. Only http and https addresses
// without blanks or control characters are ever handed on: anything else could
// start a program or open a local file.
namespace Shell {
bool IsWebAddress(const std::string& text);
// True when the address was handed to the browser.
bool OpenURL(const std::string& text);
// Tests replace the opener to see what would be started.
void SetOpener(std::function<bool(const std::string&)> opener);
}  // namespace Shell
