// The resource catalogue's one key rule (any letter case, either slash) and
// its one answer for a miss (null), for every kind of resource, plus a
// catalogue filled ahead of time standing in front of the one that loads on
// first use.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "gadgets/ResourceCache.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "platform/AudioDevice.h"
#include "support/GameDataFolder.h"

namespace {

// Sounds load only while a device is open; this one never plays.
class SilentDevice : public AudioDevice {
public:
    // Reports success and ignores the source, so a device counts as open while nothing ever pulls
    // samples from it.
    bool Open(AudioSource&) override { return true; }
    void Close() override {}
};

// A catalogue filled ahead of time that has one picture.
class HasLauncher : public ResourceCatalog {
public:
    // Compares the folded key, so a spelling such as "Graphics/LAUNCHER" matches too. The result
    // points at a member: it is valid only while this catalogue lives, and its address tells a
    // test which catalogue answered.
    Sprite* GetSprite(const std::string& path) override {
        return Key(path) == "graphics\\launcher" ? &mLauncher : nullptr;
    }
    // Null is the catalogue's word for a miss, so a cache with this one in front has to find these
    // kinds itself.
    SpriteStrip* GetStrip(const std::string&, int) override { return nullptr; }
    Font* GetFont(const std::string&) override { return nullptr; }
    Sound* GetSound(const std::string&) override { return nullptr; }
    SpriteStrip* ColourStrip(int) override { return nullptr; }
    Sprite mLauncher;
};

TEST(ResourceCatalogRules, KeysFoldCaseAndSlashes) {
    const struct {
        const char* path;
        const char* key;
    } cases[] = {
        {"Graphics\\DialogBox\\OK1", "graphics\\dialogbox\\ok1"},
        {"graphics/dialogbox/ok1", "graphics\\dialogbox\\ok1"},
        {"GRAPHICS/DialogBox\\Ok1", "graphics\\dialogbox\\ok1"},
        {"Sounds\\ROBO_BUST", "sounds\\robo_bust"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ResourceCatalog::Key(c.path), c.key) << c.path;
    // The number comes on top of a sound's first voice: DiedSong's 1 makes the VoiceCount of 2
    // checked in the next test. The name goes through the same folding, as the second spelling
    // shows.
    EXPECT_EQ(ResourceCatalog::ExtraVoices("Sounds\\DiedSong"), 1);
    EXPECT_EQ(ResourceCatalog::ExtraVoices("sounds/DIEDSONGREVERSE"), 1);
    EXPECT_EQ(ResourceCatalog::ExtraVoices("Sounds\\explode"), 5);
}

TEST(ResourceCatalogRules, EveryKindFoldsItsKeyAndMissesWithNull) {
    GameDataFolder data;
    // The factory has to be in place before Init for the silent device to be the one opened.
    Audio::Instance().SetDeviceFactory([] { return std::make_unique<SilentDevice>(); });
    Audio::Instance().Init("");
    ASSERT_TRUE(Audio::Instance().HasDevice());
    ResourceCache cache;
    using Find = std::function<const void*(const std::string&)>;
    // Find returns a plain const void* so that four unrelated resource types fit one table; only
    // addresses are compared. The lambdas hold the cache by reference.
    const struct {
        const char* kind;
        Find find;
        const char* path;
        const char* sameAs;  // another spelling of the path; null: a miss
    } cases[] = {
        {"picture", [&](const std::string& p) { return cache.GetSprite(p); }, "graphics\\Launcher",
         "GRAPHICS/launcher"},
        {"picture", [&](const std::string& p) { return cache.GetSprite(p); }, "graphics\\NoSuchPicture", nullptr},
        {"strip", [&](const std::string& p) { return cache.GetStrip(p, 6); }, "graphics\\Coin", "Graphics/COIN"},
        {"strip", [&](const std::string& p) { return cache.GetStrip(p, 6); }, "graphics\\NoSuchStrip", nullptr},
        {"font", [&](const std::string& p) { return cache.GetFont(p); }, "Fonts\\Arial14Bold", "fonts/ARIAL14BOLD"},
        {"font", [&](const std::string& p) { return cache.GetFont(p); }, "Fonts\\NoSuchFont", nullptr},
        {"sound", [&](const std::string& p) { return cache.GetSound(p); }, "Sounds\\pop", "SOUNDS/Pop"},
        {"sound", [&](const std::string& p) { return cache.GetSound(p); }, "Sounds\\NoSuchSound", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.path);
        const void* first = c.find(c.path);
        if (c.sameAs == nullptr) {
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(c.find(c.path), nullptr) << "asked again";
            continue;
        }
        // Stops the test on null, since two failed look-ups would otherwise compare equal in the
        // next check. It also lets the lines after the loop dereference Coin and pop.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(c.find(c.sameAs), first) << "one resource under every spelling";
    }
    EXPECT_EQ(cache.GetStrip("graphics\\Coin", 6)->Count(), 6);
    EXPECT_EQ(cache.GetSound("Sounds\\pop")->VoiceCount(), 6u);
    EXPECT_EQ(cache.GetSound("Sounds\\DiedSong")->VoiceCount(), 2u);
    ASSERT_NE(cache.ColourStrip(2), nullptr);
    // Colour indices start at 0 and the picture names at 1, so colour 2 is strip "3", cut into 90
    // frames.
    EXPECT_EQ(cache.ColourStrip(2), cache.GetStrip("graphics\\balls\\3", 90));

    // Switched off, every look-up of that kind misses.
    cache.SetPicturesEnabled(false);
    // These resources were found earlier in the test, so the nulls below show that the switches
    // also hide what is already loaded. The picture switch covers fonts and colour strips as well.
    cache.SetSoundsEnabled(false);
    EXPECT_EQ(cache.GetSprite("graphics\\Launcher"), nullptr);
    EXPECT_EQ(cache.GetFont("Fonts\\Arial14Bold"), nullptr);
    EXPECT_EQ(cache.ColourStrip(2), nullptr);
    EXPECT_EQ(cache.GetSound("Sounds\\pop"), nullptr);
    // Audio is one instance shared by the whole program, so the silent factory is taken out again
    // for whatever runs next.
    Audio::Instance().SetDeviceFactory(nullptr);
}

TEST(ResourceCatalogRules, APreloadedCatalogueAnswersFirstAndTheRestLoadsOnFirstUse) {
    GameDataFolder data;
    // Declared before the cache, and so destroyed after it: the cache is handed only a pointer to
    // this stack object.
    HasLauncher preloaded;
    ResourceCache cache;
    cache.SetPreloaded(&preloaded);
    EXPECT_EQ(cache.GetSprite("Graphics/LAUNCHER"), &preloaded.mLauncher);
    Sprite* light = cache.GetSprite("graphics\\LauncherLight");
    ASSERT_NE(light, nullptr) << "missing there: loaded here";
    EXPECT_NE(light, &preloaded.mLauncher);
    EXPECT_EQ(cache.GetSprite("graphics\\NoSuchPicture"), nullptr);
}

}  // namespace
