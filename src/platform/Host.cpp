/*
 * Supplies the answers given while no application host is installed, and keeps the atomic pointer
 * through which CurrentHost finds the one in use.
 */
#include "platform/Host.h"

#include <atomic>

#include "platform/SystemMessageBox.h"

namespace {
Host gDefaultHost;
std::atomic<Host*> gHost{nullptr};
}  // namespace

Host::~Host() = default;

bool Host::QuitRequested() const { return false; }

std::string Host::UserFolder() const { return std::string(); }

std::string Host::SettingsPath() const { return std::string(); }

std::string Host::CommandLine() const { return std::string(); }

int Host::MessageBox(const std::string& title, const std::string& text, bool yesNo) {
    return SystemMessageBox::Show(nullptr, title, text, yesNo);
}

void Host::RequestRestart() {}

bool Host::InForeground() const { return true; }

void Host::Log(const char*) {}

Host& CurrentHost() {
    Host* host = gHost.load();
    return host ? *host : gDefaultHost;
}

// Only the pointer is stored, so the host must outlive its installation.
void SetHost(Host* host) { gHost.store(host); }

// Remembers the host it replaces, so nested objects must end in reverse order.
ScopedHost::ScopedHost(Host& host) : mPrevious(gHost.load()) { SetHost(&host); }

ScopedHost::~ScopedHost() { SetHost(mPrevious); }
