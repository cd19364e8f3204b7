#pragma once

#include <cstdarg>
#include <mutex>
#include <string>

// The developer's debug log, "DEBUG.TXT". The first line of a run empties
// the file and writes the session's begin marker; the end marker is written
// when the log is shut down (for the shared log: at process exit).
// Lines are cut to 2047 characters and end with CR LF. Safe to call from
// the loader and the main thread at once.
class Console {
public:
    static constexpr int kMaxLine = 2047;

    // `folder` holds DEBUG.TXT; empty means the working folder.
    explicit Console(std::string folder = std::string());
    // Writes the end marker (see EndSession).
    ~Console();

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The process-wide log. It lives until exit and writes its end marker
    // from an exit handler.
    static Console& Shared();

    // Formats one line (printf rules) and appends it.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    // Moves the log to another folder (made when missing) before its first
    // line; an installed game keeps its log there.
    void SetFolder(std::string folder);
    // Folder used when DEBUG.TXT cannot be written in the main folder (a
    // read-only game folder). Without one, the XDG state folder is used.
    void SetFallbackFolder(std::string folder);

    // From now on lines go to standard output and no file is opened nor
    // marked: a helper process whose lines the game's log takes over.
    void SendToStandardOutput();

    // Writes the end marker (once); a log that never wrote a line still
    // gets both markers.
    void EndSession();

    // Path of the file being written ("" before the first line or when no
    // file could be opened).
    std::string FilePath() const;

private:
    void WriteLine(const char* text);
    void BeginIfNeeded();
    bool OpenSession();

    mutable std::mutex mMutex;
    std::string mFolder;
    std::string mFallbackFolder;
    std::string mPath;
    bool mBegun = false;
    bool mEnded = false;
    bool mFileFailed = false;
    bool mMirror = false;
    bool mToStandardOutput = false;
    bool mMakeFolder = false;  // the folder came from SetFolder
};

// Logs one line to the shared debug log. Data goes in as "%s" arguments,
// never as the format.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
