#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "gadgets/ResourceCatalog.h"

// A catalogue that loads each resource on first use and keeps it until
// Release. A catalogue filled ahead of time (the application's load table)
// can stand in front of it and answers first; what it does not have loaded
// (yet) is loaded here, so a message box shown while loading still has its
// pictures.
class ResourceCache : public ResourceCatalog {
public:
    ResourceCache();
    ~ResourceCache() override;

    Sprite* GetSprite(const std::string& path) override;
    SpriteStrip* GetStrip(const std::string& path, int frames) override;
    Font* GetFont(const std::string& path) override;
    Sound* GetSound(const std::string& path) override;
    SpriteStrip* ColourStrip(int colour) override;
    int ColourPicture(int colour) override;

    // The catalogue asked first for what it lists; null for none.
    void SetPreloaded(ResourceCatalog* preloaded) { mPreloaded = preloaded; }
    // Logic tests and benchmarks switch pictures or sounds off: every look-up
    // of that kind misses.
    void SetPicturesEnabled(bool on) { mPictures = on; }
    void SetSoundsEnabled(bool on) { mSounds = on; }
    bool PicturesEnabled() const { return mPictures; }
    bool SoundsEnabled() const { return mSounds; }
    // Maps ball colours to ball strips when nothing preloaded answers.
    void SetColourShuffle(const std::array<int, 8>& shuffle) { mShuffle = shuffle; }
    // Drops everything loaded here (the drawing and sound devices go away).
    void Release();

    // The catalogue used until the application installs its own.
    static ResourceCache& BuiltIn();

private:
    ResourceCatalog* mPreloaded = nullptr;
    bool mPictures = true;
    bool mSounds = true;
    std::array<int, 8> mShuffle{0, 1, 2, 3, 4, 5, 6, 7};
    std::map<std::string, std::unique_ptr<Sprite>> mSpriteSlots;
    std::map<std::string, std::unique_ptr<SpriteStrip>> mStripSlots;
    std::map<std::string, std::unique_ptr<Font>> mFontSlots;
    std::map<std::string, std::unique_ptr<Sound>> mSoundSlots;
};
