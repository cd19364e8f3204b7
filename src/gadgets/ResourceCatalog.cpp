/*
 * Gives the catalogues their common helpers and picks the one in use: Shared answers the installed
 * catalogue or else the built-in cache. The helpers build on the virtual getters, so they work
 * with whichever catalogue is installed.
 */
#include "gadgets/ResourceCatalog.h"

#include "audio/Sound.h"
#include "gadgets/ResourceCache.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"

namespace {
// Not owned: an installed catalogue must outlive its use through Shared.
ResourceCatalog* gInstalled = nullptr;
}  // namespace

ResourceCatalog::~ResourceCatalog() = default;

Sprite* ResourceCatalog::SpriteOrBlank(const std::string& path) {
    // One blank serves every miss, so a change made to it would show for all callers.
    static Sprite blank;
    Sprite* sprite = GetSprite(path);
    return sprite != nullptr ? sprite : &blank;
}

Font* ResourceCatalog::FontOrBlank(const std::string& path) {
    static Font blank;
    Font* font = GetFont(path);
    return font != nullptr ? font : &blank;
}

void ResourceCatalog::Play(const std::string& path, float volume, float pitch) {
    Sound* sound = GetSound(path);
    if (sound == nullptr) return;
    if (pitch == 1.0f) sound->Play(volume);
    else sound->PlayPitched(pitch, volume);
}

std::string ResourceCatalog::Key(const std::string& path) {
    std::string key = path;
    // Folds only the letters A to Z, so "Sounds/Pop" becomes "sounds\pop".
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else if (c == '/') c = '\\';
    }
    return key;
}

// The count is checked first, so Frame(0) is not asked of an empty strip.
bool ResourceCatalog::StripLoaded(SpriteStrip& strip) { return strip.Count() > 0 && strip.Frame(0)->IsReady(); }

int ResourceCatalog::ExtraVoices(const std::string& path) {
    const std::string key = Key(path);
    return key == "sounds\\diedsong" || key == "sounds\\diedsongreverse" ? 1 : 5;
}

ResourceCatalog& ResourceCatalog::Shared() {
    return gInstalled != nullptr ? *gInstalled : static_cast<ResourceCatalog&>(ResourceCache::BuiltIn());
}

void ResourceCatalog::Install(ResourceCatalog* catalog) { gInstalled = catalog; }
