#pragma once

#include <string>
#include <utility>
#include <vector>

// Minimal reader and writer of the settings file's "key=value" lines, used by
// Audio for its two volumes until the framework's settings store is in.
class SettingsFile {
public:
    explicit SettingsFile(const std::string& path);
    bool Exists(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    void SetFloat(const std::string& key, float value);
    bool Save() const;

private:
    const std::pair<std::string, std::string>* Find(const std::string& key) const;

    std::string mPath;
    std::vector<std::pair<std::string, std::string>> mEntries;
};
