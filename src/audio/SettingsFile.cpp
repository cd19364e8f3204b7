/*
 * Keeps key=value settings from a text file in a list, in file order. The constructor loads them,
 * the getters and SetFloat work on the list alone, and only Save writes it back. A file that
 * cannot be opened gives an empty list.
 */
#include "audio/SettingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Folds only A to Z, so the result does not depend on the locale.
bool SameKey(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

SettingsFile::SettingsFile(const std::string& path) : mPath(path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string line;
    for (char c : ss.str()) {
        // The '\r' ends a line and '\n' is dropped, so CR LF and lone CR read alike.
        if (c == '\n')
            continue;
        if (c != '\r') {
            line += c;
            continue;
        }
        // The first empty line ends the reading; entries below it are not loaded.
        if (line.empty())
            return;
        const size_t eq = line.find('=');
        // Split at the first '=', so "a=b=c" gives key "a" and value "b=c".
        if (eq != std::string::npos)
            mEntries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        line.clear();
    }
    // A last line without '\r' is still pending here.
    const size_t eq = line.find('=');
    if (!line.empty() && eq != std::string::npos)
        mEntries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
}

// With duplicate keys the first one wins, in SetFloat too.
const std::pair<std::string, std::string>* SettingsFile::Find(const std::string& key) const
{
    for (const auto& e : mEntries)
        if (SameKey(e.first, key))
            return &e;
    return nullptr;
}

bool SettingsFile::Exists(const std::string& key) const
{
    return Find(key) != nullptr;
}

// A missing key and text that is no number both give 0; Exists tells a missing key apart.
float SettingsFile::GetFloat(const std::string& key) const
{
    const auto* e = Find(key);
    return e ? static_cast<float>(std::atof(e->second.c_str())) : 0.0f;
}

void SettingsFile::SetFloat(const std::string& key, float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    for (auto& e : mEntries) {
        if (SameKey(e.first, key)) {
            e.second = text;
            return;
        }
    }
    mEntries.emplace_back(key, text);
}

bool SettingsFile::Save() const
{
    std::ofstream out(mPath, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const auto& e : mEntries)
        out << e.first << '=' << e.second << "\r\n";
    return static_cast<bool>(out);
}
