/*
 * Keeps the player names and the current one in memory between Load and Save, and maps each name
 * to a folder under Profiles. Add, Delete and Select change the names in memory, and the settings
 * file follows at the next Save or Clear; Delete removes the profile's folder at once.
 * ProfileFolder and Delete both go through FolderNameFor, so they agree on where a profile's saves
 * are.
 */
#include "core/ProfileManager.h"

#include <cstdint>
#include <string>

#include "core/FileHelpers.h"
#include "core/Registry.h"
#include "platform/FileSystem.h"

namespace {
const char kNobody[] = "Nobody";
const int kMaxFolderName = 255;

// A leading "~" is refused so that a plain name can never equal an escaped one; both separators
// are refused because the result is joined into a path.
bool IsSafeFolderName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    if (name == "." || name == "..") return false;
    if (name[0] == '.' || name[0] == '-' || name[0] == '~') return false;
    bool onlyBlanks = true;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
        if (c != ' ') onlyBlanks = false;
    }
    return !onlyBlanks;
}

String Hex(const std::string& bytes, size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    String out("");
    for (size_t i = 0; i < count && i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        out.Append(kDigits[c >> 4]).Append(kDigits[c & 15]);
    }
    return out;
}
}  // namespace

ProfileManager::ProfileManager(const String& userFolder) : mUserFolder(userFolder) {}

String ProfileManager::FolderNameFor(const String& name) {
    const std::string& bytes = name.Str();
    if (IsSafeFolderName(bytes)) return String(bytes);
    String escaped = String("~") + Hex(bytes, bytes.size());
    // A 127-byte name gives 1 + 254 = 255 characters and still fits; 128 bytes give 257 and take
    // the hashed form, which is 1 + 200 + 1 + 16 = 218 characters long.
    if (escaped.Length() <= kMaxFolderName) return escaped;
    // Too long for one folder name: a prefix plus a hash of the whole name.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return String("~") + Hex(bytes, 100) + String::Format("~%016llx", static_cast<unsigned long long>(hash));
}

void ProfileManager::Load(const String& settingsPath) {
    mSettingsPath = settingsPath;
    String list;
    {
        Registry settings;
        settings.Load(settingsPath);
        list = settings.GetString("Profiles");
        mCurrent = settings.GetString("CurrentProfile");
    }
    mProfiles.clear();
    // A name drawn one character at a time must stay short whatever the file holds.
    auto held = [](const String& name) { return String(std::string(name.c_str()).substr(0, kMaxNameLength).c_str()); };
    mCurrent = held(mCurrent);
    // An empty token ends the loop, so "A,,B" gives only A.
    for (String name = list.FirstToken(','); !name.IsEmpty(); name = list.NextToken(','))
        mProfiles.push_back(held(name));
    if (mCurrent.IsEmpty() && !mProfiles.empty()) mCurrent = mProfiles.front();
    mLoaded = true;
}

void ProfileManager::Save() {
    // Clear leaves the list empty; without this test a Save after it would write that empty list
    // over the stored one.
    if (!mLoaded) return;
    String list("");
    for (size_t i = 0; i < mProfiles.size(); ++i) {
        if (i > 0) list.Append(",");
        list.Append(mProfiles[i]);
    }
    Registry settings;
    // Saving replaces the whole file, so it is read first to keep the other keys.
    settings.Load(mSettingsPath);
    settings.SetString("Profiles", list);
    settings.SetString("CurrentProfile", mCurrent);
    settings.Close();
}

void ProfileManager::Clear() {
    Save();
    mProfiles.clear();
    mLoaded = false;
}

bool ProfileManager::Exists(const String& name) const {
    for (const String& listed : mProfiles)
        if (listed.Compare(name) == 0) return true;
    return false;
}

void ProfileManager::Add(const String& name) {
    String candidate(name.Str());
    int n = 2;
    bool matched;
    // A changed candidate may equal a name already passed, so the scan repeats until a pass finds
    // no match. With Bob2 and Bob listed, adding Bob tries Bob2, then settles on Bob3.
    do {
        matched = false;
        for (const String& listed : mProfiles) {
            if (listed.Compare(candidate) == 0) {
                candidate = String(name.Str()) + String::FromInt(n);
                ++n;
                matched = true;
            }
        }
    } while (matched);
    mProfiles.push_back(candidate);
    mCurrent = candidate;
    mIsNew = true;
    mChanged = true;
}

void ProfileManager::Delete(int index) {
    mIsNew = false;
    if (index < 0 || index >= Count()) return;
    // Copied, since the erase below would invalidate a reference.
    String name = mProfiles[static_cast<size_t>(index)];
    mProfiles.erase(mProfiles.begin() + index);
    String folderName = FolderNameFor(name);
    FileSystem().DeleteChild(NativePath(mUserFolder + "\\Profiles"), folderName.Str());
    if (mCurrent.Compare(name) == 0) mCurrent = mProfiles.empty() ? String("") : mProfiles.front();
    mChanged = true;
}

void ProfileManager::Select(int index) {
    if (index < 0 || index >= Count()) return;
    const String& name = mProfiles[static_cast<size_t>(index)];
    // Compared before the assignment; picking the current profile again leaves mIsNew as it was.
    bool changed = mCurrent.Compare(name) != 0;
    mCurrent = name;
    if (changed) mIsNew = false;
}

int ProfileManager::IndexOfCurrent() const {
    for (int i = 0; i < Count(); ++i)
        if (mProfiles[static_cast<size_t>(i)].Compare(mCurrent) == 0) return i;
    return -1;
}

String ProfileManager::NameAt(int index) const {
    if (index < 0 || index >= Count()) return String("");
    return mProfiles[static_cast<size_t>(index)];
}

String ProfileManager::ProfileFolder() {
    // The fallback changes mCurrent itself, so a later Save stores it, but it is not added to the
    // list.
    if (mCurrent.IsEmpty()) mCurrent = kNobody;
    String profiles = mUserFolder + "\\Profiles\\";
    String folder = profiles + FolderNameFor(mCurrent);
    CreateFolderPath(folder + "\\");
    return folder;
}

String ProfileManager::ProfileFile(const String& file) { return ProfileFolder() + "\\" + file; }
