#include "core/Registry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "core/Console.h"
#include "core/FileHelpers.h"
#include "core/IOBuffer.h"

namespace {
// One recursive lock per file path: the same thread may reopen a path,
// another thread waits until the first store closes.
std::mutex gLockTableMutex;
std::map<std::string, std::weak_ptr<std::recursive_mutex>> gLockTable;

std::shared_ptr<std::recursive_mutex> LockFor(const std::string& path) {
    std::lock_guard<std::mutex> guard(gLockTableMutex);
    std::shared_ptr<std::recursive_mutex> lock = gLockTable[path].lock();
    if (!lock) {
        lock = std::make_shared<std::recursive_mutex>();
        gLockTable[path] = lock;
    }
    return lock;
}
}  // namespace

Registry::~Registry() { Close(); }

void Registry::Unlock() {
    if (mLock) {
        static_cast<std::recursive_mutex*>(mLock.get())->unlock();
        mLock.reset();
    }
}

void Registry::Load(const String& path) {
    if (!mEntries.empty()) Close();
    Unlock();
    std::shared_ptr<std::recursive_mutex> lock = LockFor(NativePath(path));
    lock->lock();
    mLock = lock;
    mPath = path;
    mEntries.clear();
    mDirty = false;

    IOBuffer file;
    const bool read = file.LoadFile(path);
    // Lines end with CR LF as written, or with LF alone as an editor on this
    // system writes them; the first empty line ends the settings.
    const uint8_t* bytes = file.Data();
    const size_t size = static_cast<size_t>(file.Size());
    size_t at = 0;
    while (at < size) {
        String line("");
        while (at < size && bytes[at] != '\r' && bytes[at] != '\n') line.Append(static_cast<char>(bytes[at++]));
        if (at < size && bytes[at] == '\r') ++at;
        if (at < size && bytes[at] == '\n') ++at;
        if (line.IsEmpty()) break;
        if (line.Find('=') < 0) continue;
        Entry entry;
        entry.key = line.FirstToken('=');
        entry.value = line.NextToken(0);
        mEntries.push_back(entry);
    }
    // A file not in the form Save writes (skipped lines, LF, text after an
    // empty line) is written back once in that form; one that is, only when a
    // value changes.
    const String text = Text();
    const std::string_view asRead(reinterpret_cast<const char*>(bytes), size);
    mDirty = read && asRead != std::string_view(text.Str());
}

String Registry::Text() const {
    String text("");
    for (const Entry& entry : mEntries) text.Append(entry.key).Append("=").Append(entry.value).Append("\r\n");
    return text;
}

bool Registry::Save() {
    if (mPath.IsEmpty()) return false;
    // Every save is synced to disk: an unchanged file is not written again.
    if (!mDirty) return true;
    const String text = Text();
    errno = 0;
    if (SaveWholeFile(mPath, text.c_str(), static_cast<size_t>(text.Length()))) {
        mDirty = false;
        return true;
    }
    const int error = errno;
    Log("Registry: could not save %s: %s", NativePath(mPath).c_str(),
        error != 0 ? std::strerror(error) : "unknown error");
    return false;
}

void Registry::Close() {
    Save();
    mEntries.clear();
    mPath = String();
    Unlock();
}

const Registry::Entry* Registry::Find(const String& key) const {
    for (const Entry& entry : mEntries)
        if (entry.key.Compare(key) == 0) return &entry;
    return nullptr;
}

bool Registry::Exists(const String& key) const { return Find(key) != nullptr; }

void Registry::Set(const String& key, const String& value) {
    for (Entry& entry : mEntries) {
        if (entry.key.Compare(key) == 0) {
            if (entry.value.Str() != value.Str()) {
                entry.value = value;
                mDirty = true;
            }
            return;
        }
    }
    mEntries.push_back(Entry{key, value});
    mDirty = true;
}

void Registry::SetInt(const String& key, int32_t value) { Set(key, String::FromInt(value)); }

void Registry::SetBool(const String& key, bool value) { Set(key, String(value ? "true" : "false")); }

void Registry::SetFloat(const String& key, float value) { Set(key, String::Format("%f", static_cast<double>(value))); }

void Registry::SetString(const String& key, const String& value) {
    String clean(value.Str());
    // A value never ends its line early: both line ends become blanks.
    clean.Replace('\r', ' ').Replace('\n', ' ').Replace('\0', ' ');
    Set(key, clean);
}

void Registry::SetBytes(const String& key, const uint8_t* bytes, int count) {
    String text("");
    for (int i = 0; i < count; ++i) {
        if (i > 0) text.Append(",");
        text.AppendInt(static_cast<int8_t>(bytes[i]));
    }
    Set(key, text);
}

int32_t Registry::GetInt(const String& key) const {
    const Entry* entry = Find(key);
    return entry ? entry->value.ToInt() : 0;
}

bool Registry::GetBool(const String& key) const {
    const Entry* entry = Find(key);
    return entry ? entry->value.IsTrue() : false;
}

float Registry::GetFloat(const String& key) const {
    const Entry* entry = Find(key);
    return entry ? entry->value.ToFloat() : 0.0f;
}

String Registry::GetString(const String& key) const {
    const Entry* entry = Find(key);
    return entry ? entry->value : String("");
}

int Registry::GetBytes(const String& key, uint8_t* out, int count) const {
    const Entry* entry = Find(key);
    if (entry == nullptr) return 0;
    String text(entry->value);
    int stored = 0;
    for (String field = text.FirstToken(','); stored < count && !field.IsEmpty(); field = text.NextToken(',')) {
        out[stored++] = static_cast<uint8_t>(field.ToInt());
    }
    return stored;
}
