/*
 * Writes the debug log, opening its file only when the first line or the end marker is due. LogV
 * formats a line, BeginIfNeeded opens the session once, and WriteLine sends the text to the file,
 * the stderr mirror or standard output. The private helpers expect mMutex to be held by the caller
 * and must not lock it themselves, as it is not recursive. The folder setters therefore matter
 * only before the session begins.
 */
#include "core/Console.h"

#include <cstdio>
#include <cstdlib>

#include "core/Product.h"
#include "platform/LogFile.h"
#include "platform/UserFolder.h"

namespace {
const char kBegin[] = "*** BEGIN TARVIX SESSION ***";
const char kEnd[] = "*** END TARVIX SESSION ***";
const char kFileName[] = "DEBUG.TXT";

std::string Native(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// Joins with exactly one separator: "logs" and "logs\" both give "logs/DEBUG.TXT". An empty folder
// gives the bare name, relative to the working folder.
std::string JoinNative(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    std::string path = Native(folder);
    if (path.back() != '/') path += '/';
    return path + name;
}

void EndSharedSession() { Console::Shared().EndSession(); }

// Make sure the shared log exists (and its exit handler is registered)
// before main runs, so every run leaves both markers.
[[maybe_unused]] Console& gSharedAtStart = Console::Shared();
}  // namespace

Console::Console(std::string folder) : mFolder(std::move(folder)) { mMirror = LogFile::StderrMirrorRequested(); }

Console::~Console() { EndSession(); }

Console& Console::Shared() {
    // Never destroyed: objects torn down at exit may still log.
    static Console* shared = [] {
        Console* console = new Console();
        // The object is never deleted, so its destructor cannot write the end marker; this handler
        // does.
        std::atexit(EndSharedSession);
        return console;
    }();
    return *shared;
}

void Console::SetFallbackFolder(std::string folder) {
    std::lock_guard<std::mutex> lock(mMutex);
    mFallbackFolder = std::move(folder);
}

void Console::SetFolder(std::string folder) {
    std::lock_guard<std::mutex> lock(mMutex);
    mFolder = std::move(folder);
    mMakeFolder = true;
}

std::string Console::FilePath() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPath;
}

// Tries the main folder, then the fallback. mPath is set only after the begin marker has been
// written, so it stays empty when both fail.
bool Console::OpenSession() {
    std::string path = JoinNative(mFolder, kFileName);
    // Only a folder given through SetFolder is created; one from the constructor must exist
    // already, or the fallback is used.
    if (mMakeFolder && !mFolder.empty()) LogFile::MakeFolders(Native(mFolder));
    if (LogFile::AppendLine(path, kBegin, true)) {
        mPath = path;
        return true;
    }
    std::string fallback = mFallbackFolder;
    if (fallback.empty()) fallback = UserFolder::StateFolder(UserFolder::FromProcess(), Product::Name());
    std::string nativeFallback = Native(fallback);
    if (LogFile::MakeFolders(nativeFallback)) {
        path = JoinNative(nativeFallback, kFileName);
        if (LogFile::AppendLine(path, kBegin, true)) {
            mPath = path;
            return true;
        }
    }
    return false;
}

void Console::SendToStandardOutput() {
    std::lock_guard<std::mutex> lock(mMutex);
    mToStandardOutput = true;
    // Marking the session as begun and ended keeps BeginIfNeeded from opening a file and
    // EndSession from writing a marker.
    mBegun = mEnded = true;
}

void Console::WriteLine(const char* text) {
    if (mToStandardOutput) {
        LogFile::WriteToStdout(text);
        return;
    }
    if (mMirror) LogFile::MirrorToStderr(text);
    if (!mFileFailed && !mPath.empty()) LogFile::AppendLine(mPath, text, false);
}

void Console::BeginIfNeeded() {
    if (mBegun) return;
    // Set before the attempt, whatever its outcome: a failed open is not tried again for each
    // line.
    mBegun = true;
    mFileFailed = !OpenSession();
    // OpenSession writes its marker straight to the file, so the mirror needs its own copy here.
    if (mMirror) LogFile::MirrorToStderr(kBegin);
}

void Console::LogV(const char* format, va_list args) {
    char buffer[kMaxLine + 1];
    // Longer text is cut to fit, with the terminating zero in the last byte. Formatting uses only
    // the local buffer and so needs no lock.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    std::lock_guard<std::mutex> lock(mMutex);
    BeginIfNeeded();
    WriteLine(buffer);
}

void Console::Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogV(format, args);
    va_end(args);
}

void Console::EndSession() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mEnded) return;
    BeginIfNeeded();
    // Stops a second end marker, but not later lines: LogV does not look at mEnded, so objects
    // logging during exit still append after the marker.
    mEnded = true;
    WriteLine(kEnd);
}

void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Console::Shared().LogV(format, args);
    va_end(args);
}
