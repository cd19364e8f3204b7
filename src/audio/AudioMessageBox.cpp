#include "audio/AudioMessageBox.h"

#include <atomic>

#include "platform/SystemMessageBox.h"

namespace {
std::atomic<AudioMessageBox::Hook> gHook{nullptr};
}

void AudioMessageBox::SetHook(Hook hook)
{
    gHook.store(hook);
}

AudioMessageBox::Hook AudioMessageBox::GetHook()
{
    return gHook.load();
}

void AudioMessageBox::Show(const std::string& title, const std::string& text)
{
    if (Hook hook = gHook.load()) {
        hook(title.c_str(), text.c_str());
        return;
    }
    SystemMessageBox::Show(nullptr, title, text, false);
}
