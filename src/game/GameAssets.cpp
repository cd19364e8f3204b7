/*
 * Looks up shared assets in two places: first the running application's catalogue, once that is
 * ready, then a local store that loads on a miss. Pictures, strips and fonts need both the picture
 * switch and a ready drawing device, while sounds depend on their own switch alone. The store owns
 * what it loads and hands out plain pointers, so those pointers die with ReleaseAll. Ball strips
 * pass through a colour shuffle before the same look-up.
 */
#include "game/GameAssets.h"

#include <cctype>
#include <map>
#include <memory>

#include "audio/Sound.h"
#include "app/GlorbBurstersApp.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"

namespace {

// Everything the fallback look-ups share: one map per kind, keyed by the folded path, plus the two
// switches and the colour shuffle.
struct Store {
    std::map<std::string, std::unique_ptr<Sprite>> sprites;
    std::map<std::string, std::unique_ptr<SpriteStrip>> strips;
    std::map<std::string, std::unique_ptr<Font>> fonts;
    std::map<std::string, std::unique_ptr<Sound>> sounds;
    bool pictures = true;
    bool soundsOn = true;
    int shuffle[8] = {0, 1, 2, 3, 4, 5, 6, 7};
};

Store& TheStore() {
    // Built on the first call, so it is usable whatever order other static objects are set up in.
    static Store store;
    return store;
}

std::string Key(const std::string& path) {
    std::string key = path;
    // Folding case and slashes makes different spellings share one entry: "Graphics/Balls/1"
    // becomes "graphics\balls\1".
    for (char& c : key) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool CanLoadPictures() { return TheStore().pictures && gGraphics.mDeviceReady; }

// The application's catalogue once loading has finished; null before, and
// when there is no game application (tests, benchmarks).
GlorbBurstersApp* Catalogue() {
    // The cast gives null both when there is no application and when it is of another type.
    auto* app = dynamic_cast<GlorbBurstersApp*>(gApp);
    return app != nullptr && app->mReady ? app : nullptr;
}

}  // namespace

Sprite* GameAssets::GetSprite(const std::string& path) {
    if (!CanLoadPictures()) return nullptr;
    if (GlorbBurstersApp* app = Catalogue())
        if (Sprite* sprite = app->GetSprite(path)) return sprite;
    // An asset that fails to load keeps its slot, so later calls answer null without trying the
    // load again until ReleaseAll empties the map.
    auto& slot = TheStore().sprites[Key(path)];
    if (!slot) {
        slot = std::make_unique<Sprite>();
        slot->Load(path);
    }
    return slot->IsReady() ? slot.get() : nullptr;
}

SpriteStrip* GameAssets::GetStrip(const std::string& path, int frames) {
    if (!CanLoadPictures()) return nullptr;
    if (GlorbBurstersApp* app = Catalogue())
        if (SpriteStrip* strip = app->GetStrip(path)) return strip;
    // The key leaves out the frame count, so the first caller's count decides how the strip is
    // cut, and later calls get that same strip.
    auto& slot = TheStore().strips[Key(path)];
    if (!slot) {
        slot = std::make_unique<SpriteStrip>();
        slot->Load(path, frames);
    }
    return slot->Count() > 0 ? slot.get() : nullptr;
}

Font* GameAssets::GetFont(const std::string& path) {
    if (!CanLoadPictures()) return nullptr;
    if (GlorbBurstersApp* app = Catalogue())
        if (Font* font = app->GetFont(path)) return font;
    auto& slot = TheStore().fonts[Key(path)];
    if (!slot) {
        slot = std::make_unique<Font>();
        slot->Load(path);
    }
    return slot->IsLoaded() ? slot.get() : nullptr;
}

Sound* GameAssets::GetSound(const std::string& path) {
    if (!TheStore().soundsOn) return nullptr;
    if (GlorbBurstersApp* app = Catalogue())
        if (Sound* sound = app->GetSound(path)) return sound;
    auto& slot = TheStore().sounds[Key(path)];
    if (!slot) {
        slot = std::make_unique<Sound>();
        // Pops and bumps overlap a lot: give them extra voices.
        std::string key = Key(path);
        // The comparison uses the folded key, so a caller's spelling of the path does not change
        // the number of voices.
        int extra = (key == "sounds\\explode" || key == "sounds\\ball_bump") ? 4 : 1;
        slot->Load(path, extra);
    }
    return slot.get();
}

SpriteStrip* GameAssets::BallStrip(int colour) {
    if (GlorbBurstersApp* app = Catalogue()) {
        if (!CanLoadPictures()) return nullptr;
        // Masking keeps the index within the eight entries even for negative colours: 9 becomes 1
        // and -1 becomes 7.
        int k = app->mColorShuffle[static_cast<size_t>(colour & 7)] & 7;
        if (k < app->LoadedBallStrips() || app->mReady) {
            SpriteStrip& strip = app->BallStrip(k);
            if (strip.Count() > 0) return &strip;
        }
    }
    // Strip files are numbered from 1, so a shuffled value of 0 loads "graphics\balls\1". The 90
    // frames match the roll phase range that Glorb keeps.
    int k = TheStore().shuffle[colour & 7];
    return GetStrip("graphics\\balls\\" + std::to_string(k + 1), 90);
}

void GameAssets::Play(const std::string& path, float volume, float pitch) {
    // A null sound, as when sounds are off, makes the call do nothing.
    if (Sound* sound = GetSound(path)) {
        if (pitch == 1.0f)
            sound->Play(volume);
        else
            sound->PlayPitched(pitch, volume);
    }
}

void GameAssets::ReleaseAll() {
    // Frees the objects but leaves the switches and the shuffle as they were. Pointers from
    // earlier look-ups into the store must not be used after this.
    Store& store = TheStore();
    store.sprites.clear();
    store.strips.clear();
    store.fonts.clear();
    store.sounds.clear();
}

void GameAssets::SetPicturesEnabled(bool on) { TheStore().pictures = on; }
void GameAssets::SetSoundsEnabled(bool on) { TheStore().soundsOn = on; }
bool GameAssets::PicturesEnabled() { return TheStore().pictures; }
bool GameAssets::SoundsEnabled() { return TheStore().soundsOn; }

void GameAssets::SetColourShuffle(const int shuffle[8]) {
    // The mask keeps each entry in 0..7, so BallStrip builds file numbers 1 to 8.
    for (int i = 0; i < 8; ++i) TheStore().shuffle[i] = shuffle[i] & 7;
}
