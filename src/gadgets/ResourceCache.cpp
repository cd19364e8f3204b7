/*
 * Answers look-ups by path from the preloaded catalogue first, then from its own slots, loading on
 * the first request. The four getters share one pattern: the switch for the kind, mPreloaded, the
 * slot under the folded key, and a check that the load worked. The slots own the resources, and
 * callers get plain pointers.
 */
#include "gadgets/ResourceCache.h"

#include "audio/Sound.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"

ResourceCache::ResourceCache() = default;
ResourceCache::~ResourceCache() = default;

ResourceCache& ResourceCache::BuiltIn() {
    static ResourceCache cache;
    return cache;
}

Sprite* ResourceCache::GetSprite(const std::string& path) {
    if (!mPictures) return nullptr;
    if (mPreloaded != nullptr)
        if (Sprite* found = mPreloaded->GetSprite(path)) return found;
    // A failed load keeps its slot, so later requests answer null without trying again until
    // Release.
    auto& slot = mSpriteSlots[Key(path)];
    if (!slot) {
        slot = std::make_unique<Sprite>();
        slot->Load(path);
    }
    return slot->IsReady() ? slot.get() : nullptr;
}

SpriteStrip* ResourceCache::GetStrip(const std::string& path, int frames) {
    if (!mPictures) return nullptr;
    if (mPreloaded != nullptr)
        if (SpriteStrip* found = mPreloaded->GetStrip(path, frames)) return found;
    // The key holds only the path, so frames counts on the first load alone; later requests get
    // that same strip.
    auto& slot = mStripSlots[Key(path)];
    if (!slot) {
        slot = std::make_unique<SpriteStrip>();
        slot->Load(path, frames);
    }
    return StripLoaded(*slot) ? slot.get() : nullptr;
}

Font* ResourceCache::GetFont(const std::string& path) {
    if (!mPictures) return nullptr;
    if (mPreloaded != nullptr)
        if (Font* found = mPreloaded->GetFont(path)) return found;
    auto& slot = mFontSlots[Key(path)];
    if (!slot) {
        slot = std::make_unique<Font>();
        slot->Load(path);
    }
    return slot->IsLoaded() ? slot.get() : nullptr;
}

Sound* ResourceCache::GetSound(const std::string& path) {
    if (!mSounds) return nullptr;
    if (mPreloaded != nullptr)
        if (Sound* found = mPreloaded->GetSound(path)) return found;
    auto& slot = mSoundSlots[Key(path)];
    if (!slot) {
        slot = std::make_unique<Sound>();
        slot->Load(path, ExtraVoices(path));
    }
    return slot->VoiceCount() > 0 ? slot.get() : nullptr;
}

SpriteStrip* ResourceCache::ColourStrip(int colour) {
    if (!mPictures) return nullptr;
    if (mPreloaded != nullptr)
        if (SpriteStrip* strip = mPreloaded->ColourStrip(colour)) return strip;
    // The mask keeps the index within the eight entries, so colour 9 reads entry 1. If that entry
    // is 5, the path ends in 6.
    const int k = mShuffle[static_cast<size_t>(colour & 7)] & 7;
    return GetStrip("graphics\\balls\\" + std::to_string(k + 1), 90);
}

int ResourceCache::ColourPicture(int colour) {
    // A preloaded catalogue's answer is final here, whereas the look-ups above go on to this cache
    // after a miss.
    if (mPreloaded != nullptr) return mPreloaded->ColourPicture(colour);
    return mShuffle[static_cast<size_t>(colour & 7)] & 7;
}

// Destroys the resources, so pointers handed out from these slots must not be used afterwards. The
// next look-up loads afresh.
void ResourceCache::Release() {
    mSpriteSlots.clear();
    mStripSlots.clear();
    mFontSlots.clear();
    mSoundSlots.clear();
}
