#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/String.h"

// A key/value table bound to one text file of "key=value" lines (CR LF).
// Reading: lines end at CR, LF is dropped anywhere, reading stops at the
// first empty line; a line without "=" is skipped; the value is everything
// after the first "=". Keys compare without case (A-Z); lookups find the
// first of two equal keys. The file is replaced atomically on Save, and a
// store writes its file back when it is closed or destroyed; both write only
// when a value changed since the file was read or last written (or the file
// read was not in the form they write).
//
// A store holds a process-wide lock on its path from Load to Close, so a
// load-modify-save on one thread never interleaves with another thread's.
class Registry {
public:
    Registry() = default;
    ~Registry();  // Close()
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Closes any previous file, then reads path (missing file: no entries).
    void Load(const String& path);
    // Writes every entry to the file when a value changed. Answers success
    // (failure is logged with the path and the reason).
    bool Save();
    // Save, then forget the entries and the path.
    void Close();

    bool Exists(const String& key) const;

    void SetInt(const String& key, int32_t value);  // "%d"
    void SetBool(const String& key, bool value);    // "true"/"false"
    void SetFloat(const String& key, float value);  // "%f"
    // CR and NUL in the value become spaces, so a value can never start a
    // line of its own in the file.
    void SetString(const String& key, const String& value);
    // Each byte as a signed decimal, joined by ",".
    void SetBytes(const String& key, const uint8_t* bytes, int count);

    int32_t GetInt(const String& key) const;    // atoi; 0 when missing
    bool GetBool(const String& key) const;      // String::IsTrue; false when missing
    float GetFloat(const String& key) const;    // atof; 0 when missing
    String GetString(const String& key) const;  // "" when missing
    // Up to count comma-separated numbers into out, stopping at the first
    // empty field. Answers how many were stored.
    int GetBytes(const String& key, uint8_t* out, int count) const;

    const String& Path() const { return mPath; }
    int Count() const { return static_cast<int>(mEntries.size()); }

private:
    struct Entry {
        String key;
        String value;
    };
    const Entry* Find(const String& key) const;
    // The entries as Save writes them.
    String Text() const;
    void Set(const String& key, const String& value);
    void Unlock();

    std::vector<Entry> mEntries;
    String mPath;
    bool mDirty = false;          // a value changed since the file was read or written
    std::shared_ptr<void> mLock;  // the per-path lock while a file is bound
};
