#pragma once

#include "platform/Host.h"

class App;

// The application as the device layers see it: its quit flag, folders,
// command line, message boxes, restart and focus. Installed by App for its
// lifetime.
class AppHost : public Host {
public:
    explicit AppHost(App& app) : mApp(app) {}

    bool QuitRequested() const override;
    std::string UserFolder() const override;
    std::string SettingsPath() const override;
    std::string CommandLine() const override;
    int MessageBox(const std::string& title, const std::string& text, bool yesNo) override;
    void RequestRestart() override;
    bool InForeground() const override;
    void Log(const char* line) override;

private:
    App& mApp;
};
