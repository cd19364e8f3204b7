/*
 * Answers the device layers from the application object, reading its current state on each call
 * instead of keeping copies.
 */
#include "app/AppHost.h"

#include "app/App.h"
#include "core/Console.h"

bool AppHost::QuitRequested() const { return mApp.mQuit.load(); }

std::string AppHost::UserFolder() const { return mApp.GetUserFolder(); }

std::string AppHost::SettingsPath() const { return mApp.GetConfigPath(); }

std::string AppHost::CommandLine() const { return mApp.mCommandLine; }

int AppHost::MessageBox(const std::string& title, const std::string& text, bool yesNo) {
    return mApp.ShowSystemMessageBox(title, text, yesNo);
}

void AppHost::RequestRestart() { mApp.Restart(); }

bool AppHost::InForeground() const { return mApp.mActive; }

// The line goes in as an argument, so a percent sign in it stays plain text.
void AppHost::Log(const char* line) { ::Log("%s", line); }
