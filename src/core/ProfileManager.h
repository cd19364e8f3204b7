#pragma once

#include <vector>

#include "core/String.h"

// The player profiles: their names and the current one live in the
// settings file ("Profiles" joined by ",", "CurrentProfile"); each profile
// has a folder "<user folder>\Profiles\<folder name>" for its saves.
//
// Names never steer a path: a name that is not a plain, safe folder name
// is stored under an escaped folder name (FolderNameFor), and Delete removes
// exactly one child of the Profiles folder without following links.
class ProfileManager {
public:
    // userFolder: the user data folder the Profiles folder lives in.
    explicit ProfileManager(const String& userFolder = String(""));
    void SetUserFolder(const String& userFolder) { mUserFolder = userFolder; }
    const String& UserFolder() const { return mUserFolder; }

    // The longest name the profile screen's name entry takes.
    static constexpr int kMaxNameLength = 64;

    // Reads "Profiles" and "CurrentProfile" from the settings file at path
    // (which is written back unchanged) and remembers the path for Save.
    // Names longer than kMaxNameLength are cut to it.
    void Load(const String& settingsPath);
    // When loaded: writes both keys to the settings file.
    void Save();
    // Save, forget every name, not loaded.
    void Clear();

    // A listed name equal to name (A-Z case ignored).
    bool Exists(const String& name) const;
    // Appends name, or name followed by 2, 3, ... when taken; it becomes
    // current and new.
    void Add(const String& name);
    // Removes the profile at index and its folder; the first remaining
    // profile becomes current when the current one went.
    void Delete(int index);
    // Makes the profile at index current.
    void Select(int index);
    // Index of the first listed name equal to the current one, or -1.
    int IndexOfCurrent() const;
    // The name at index, or "" outside the list.
    String NameAt(int index) const;
    int Count() const { return static_cast<int>(mProfiles.size()); }

    // The current profile's folder (made when missing). An empty current
    // name becomes "Nobody".
    String ProfileFolder();
    // ProfileFolder() + "\" + file.
    String ProfileFile(const String& file);

    const String& Current() const { return mCurrent; }
    bool IsNew() const { return mIsNew; }
    bool Changed() const { return mChanged; }
    bool Loaded() const { return mLoaded; }

    // The folder name used for a profile name: the name itself when it is a
    // safe single folder name (1-64 bytes; no "/", "\", control bytes or
    // DEL; not "." or ".."; not starting with ".", "-" or "~"; not only
    // blanks), else "~" and the bytes in lowercase hex.
    static String FolderNameFor(const String& name);

private:
    String mUserFolder;
    String mSettingsPath;
    String mCurrent;
    std::vector<String> mProfiles;
    bool mChanged = true;
    bool mLoaded = false;
    bool mIsNew = false;
};
