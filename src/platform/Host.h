#pragma once

#include <string>

// What the device layers (graphics, audio, input) and the platform code ask
// of the application around them. The application installs itself once at
// start-up (SetHost) and removes itself when it ends. Without one (tests,
// tools) the defaults answer: not quitting, no user folder or settings file,
// no switches, boxes only through the system box (which never waits without
// a display), restarts ignored, in the foreground, log lines dropped.
//
// QuitRequested, MessageBox and Log may be called from any thread; the rest
// belong to the main thread.
class Host {
public:
    virtual ~Host();

    // The player asked to quit: long jobs (the loader's) stop early.
    virtual bool QuitRequested() const;
    // The player's own folder ("\"-separated) and the settings file in it.
    virtual std::string UserFolder() const;
    virtual std::string SettingsPath() const;
    // The command line as typed; switches ("-software") are searched in it.
    virtual std::string CommandLine() const;
    // Shows a message box and answers SystemMessageBox::Result. From another
    // thread the box is shown by the main thread and the caller waits for it.
    virtual int MessageBox(const std::string& title, const std::string& text, bool yesNo);
    // Ends this application object and starts a fresh one (a display change).
    virtual void RequestRestart();
    // The game window has the focus.
    virtual bool InForeground() const;
    // One line for the debug log.
    virtual void Log(const char* line);
};

// The host in use: the application's, or the defaults above.
Host& CurrentHost();
// Installs a host; nullptr restores the defaults.
void SetHost(Host* host);

// Installs a host for the lifetime of the object (tests).
class ScopedHost {
public:
    explicit ScopedHost(Host& host);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* mPrevious;
};
