#pragma once
#include <string>

// Clipboard text (the edit box pastes from it).
namespace Clipboard {
std::string GetText();
bool SetText(const std::string& text);
}  // namespace Clipboard
