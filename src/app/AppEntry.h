#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class App;

// The process entry's loop: make the application object, Init, Run, Quit,
// destroy it, and do it all again while it asked for a restart. Returns the
// process exit status (always 0).
int RunApplication(const std::function<std::unique_ptr<App>()>& make, const std::vector<std::string>& args);
