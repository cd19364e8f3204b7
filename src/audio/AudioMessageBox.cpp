#include "audio/AudioMessageBox.h"

#include <atomic>

#include "app/App.h"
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
    // Through the application when there is one: it serves boxes asked for
    // on the loader thread from its main loop.
    if (gApp)
        gApp->ShowSystemMessageBox(title, text, false);
    else
        SystemMessageBox::Show(nullptr, title, text, false);
}
