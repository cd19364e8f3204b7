#pragma once
#include <string>

class Window;

// The system message box. Every box is written to the debug log as
// "MessageBox: <title>: <text>". It never blocks while a test script runs or
// when there is no display: it then answers OK, or No for Yes/No boxes.
namespace SystemMessageBox {
enum Result { Ok = 1, Yes = 6, No = 7 };

Result Show(Window* parent, const std::string& title, const std::string& text, bool yesNo);
// While set, boxes are only logged (scripted runs).
void SetNonBlocking(bool on);
bool IsNonBlocking();
// Number of boxes asked for so far (tests).
int Count();
}  // namespace SystemMessageBox
