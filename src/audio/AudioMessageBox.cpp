/*
 * Passes the sound code's messages to the current host's message box.
 */
#include "audio/AudioMessageBox.h"

#include "platform/Host.h"

void AudioMessageBox::Show(const std::string& title, const std::string& text) {
    CurrentHost().MessageBox(title, text, false);
}
