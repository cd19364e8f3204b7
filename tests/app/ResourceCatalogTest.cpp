// The game's resource catalogue, loaded from a copy of the generated data
// tree: load order and progress, what the title screen may use while the
// loader runs, stopping on quit, and the pieces cut from small pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GlorbBurstersApp.h"
#include "audio/Audio.h"
#include "graphics/Image.h"
#include "platform/AudioDevice.h"
#include "support/GameDataFolder.h"

namespace {

// A sound device that opens and never pulls: sounds load only while one is open.
class SilentDevice : public AudioDevice {
public:
    bool Open(AudioSource&) override { return true; }
    void Close() override {}
};

// The state worth checking right after one load step.
struct Snapshot {
    int loadedBallStrips = 0;
    std::vector<int> readyBallStrips;
    bool worldPictures = false;
    bool optionsMenu = false;
    bool mainMenuBackground = false;
};

Snapshot Take(GlorbBurstersApp& app) {
    Snapshot s;
    s.loadedBallStrips = app.LoadedBallStrips();
    for (int k = 0; k < 8; ++k)
        if (app.BallStrip(k).Count() == 90) s.readyBallStrips.push_back(k);
    Sprite* world = app.GetSprite("Graphics\\TempleScreen\\World5");
    s.worldPictures = world && world->IsReady();
    Sprite* options = app.GetSprite("graphics\\optionsmenu\\OptionsMenu");
    s.optionsMenu = options && options->IsReady();
    s.mainMenuBackground = app.GetSprite("graphics\\mainmenu\\Background") != nullptr;
    return s;
}

}  // namespace

TEST(ResourceCatalog, LoadsEverythingInOrderWithOneProgressStepEach) {
    GameDataFolder data;
    GlorbBurstersApp app;
    // Sounds load only while a device is open (the application shuts it down).
    Audio::Instance().SetDeviceFactory([] { return std::make_unique<SilentDevice>(); });
    Audio::Instance().Init("");
    ASSERT_TRUE(Audio::Instance().HasDevice());
    app.mJourney.mShuffle = {5, 2, 7, 0, 1, 3, 4, 6};
    std::map<int, Snapshot> steps;
    app.mLoadStepHook = [&](int progress) { steps[progress] = Take(app); };
    app.LoadResources();

    EXPECT_EQ(app.mLoadProgress.load(), GlorbBurstersApp::LoadSteps());
    ASSERT_EQ(steps.size(), 164u);
    EXPECT_EQ(GlorbBurstersApp::LoadBarSteps(), 146);
    // The first strip loaded is the shuffle's first entry, alone.
    EXPECT_EQ(steps[1].loadedBallStrips, 0);
    EXPECT_EQ(steps[2].loadedBallStrips, 1);
    EXPECT_EQ(steps[2].readyBallStrips, std::vector<int>{5});
    EXPECT_EQ(steps[3].readyBallStrips, (std::vector<int>{2, 5}));
    EXPECT_EQ(steps[9].loadedBallStrips, 8);
    // The five world pictures come between steps 91 and 92 without a step.
    EXPECT_FALSE(steps[91].worldPictures);
    EXPECT_TRUE(steps[92].worldPictures);
    // The bar is full after the options menu picture, before the main menu's.
    EXPECT_FALSE(steps[145].optionsMenu);
    EXPECT_TRUE(steps[146].optionsMenu);
    EXPECT_FALSE(steps[146].mainMenuBackground);
    EXPECT_TRUE(steps[147].mainMenuBackground);

    // A sample of every kind of resource.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(app.BallStrip(k).Count(), 90) << k;
        EXPECT_TRUE(app.BallPicture(k).IsReady()) << k;
    }
    for (const char* path :
         {"graphics\\Launcher", "GRAPHICS\\LAUNCHER", "Graphics/DialogBox/INFOBOX", "graphics\\UIBorder",
          "Graphics\\TempleScreen\\Background", "Graphics\\TempleScreen\\Torch", "Graphics\\usermenu\\newuser"}) {
        Sprite* s = app.GetSprite(path);
        ASSERT_NE(s, nullptr) << path;
        EXPECT_TRUE(s->IsReady()) << path;
    }
    EXPECT_EQ(app.GetSprite("graphics\\NotInTheCatalogue"), nullptr);
    const std::pair<const char*, int> strips[] = {{"graphics\\Robot", 90},
                                                  {"graphics\\Coin", 6},
                                                  {"Graphics\\BonusItems", 5},
                                                  {"graphics\\fireball", 20},
                                                  {"graphics\\PopupMenu\\InGameMenuButton", 3},
                                                  {"Graphics\\Levelup\\ContinueButton", 3},
                                                  {"Graphics\\usermenu\\createuser", 3},
                                                  {"Graphics\\usermenu\\Cancel", 3}};
    for (const auto& [path, frames] : strips) {
        SpriteStrip* strip = app.GetStrip(path);
        ASSERT_NE(strip, nullptr) << path;
        EXPECT_EQ(strip->Count(), frames) << path;
    }
    // A joined button strip: three frames as wide as the first picture.
    Image first("Graphics\\usermenu\\createuser1");
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(app.GetStrip("Graphics\\usermenu\\createuser")->Frame(2)->Width(), first.Width());
    // Mirrored pairs: the flipped half exists and matches in size.
    Sprite* torch = app.GetSprite("Graphics\\TempleScreen\\Torch");
    Sprite* flipped = app.GetMirrored("Graphics\\TempleScreen\\Torch");
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(flipped->Width(), torch->Width());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(app.mDoorImages[i].Height(), 58) << i;
        EXPECT_TRUE(app.mDoorSprites[i].IsReady()) << i;
    }
    EXPECT_EQ(app.mDoorImages[1].Width(), 68);
    EXPECT_EQ(app.mShatterMasks[2].Width(), 65);
    EXPECT_TRUE(app.mWorld5Door.IsReady());

    EXPECT_EQ(app.SoundCount(), 19u);
    ASSERT_NE(app.GetSound("Sounds\\explode"), nullptr);
    EXPECT_EQ(app.GetSound("Sounds\\explode")->VoiceCount(), 6u);  // the chain's explode
    EXPECT_EQ(app.GetSound("sounds\\pop")->VoiceCount(), 6u);
    EXPECT_EQ(app.GetSound("Sounds\\DiedSong")->VoiceCount(), 2u);
    for (const char* font :
         {"Fonts\\Arial24Bold", "Fonts\\Arial14Bold", "Fonts\\ArialBlack16Bold", "Fonts\\ArialBlack20Bold"}) {
        ASSERT_NE(app.GetFont(font), nullptr) << font;
        EXPECT_TRUE(app.GetFont(font)->IsLoaded()) << font;
    }
    for (const XMLDocument& doc : app.mLevelDocuments) {
        ASSERT_NE(doc.FirstRoot(), nullptr);
        EXPECT_EQ(doc.errorCode, 0);
    }
    ASSERT_EQ(app.mLevelGroups.size(), 13u);
    EXPECT_EQ(app.mLevelGroups.front().name, "World 1-1");
    EXPECT_EQ(app.mLevelGroups.back().name, "World 5-1");
    EXPECT_FALSE(app.mLevelGroups.front().levels.empty());
    Audio::Instance().SetDeviceFactory(nullptr);
}

TEST(ResourceCatalog, QuitStopsLoadingAfterTheCurrentStep) {
    GameDataFolder data;
    GlorbBurstersApp app;
    app.mLoadStepHook = [&](int progress) {
        if (progress == 40) app.Quit();
    };
    app.LoadResources();
    EXPECT_EQ(app.mLoadProgress.load(), 40);
    EXPECT_EQ(app.LoadedBallStrips(), 8);
    // Row 9's first strip was being built: its three pictures never got joined.
    EXPECT_EQ(app.GetStrip("Graphics\\usermenu\\createuser"), nullptr);
    EXPECT_EQ(app.GetSprite("graphics\\mainmenu\\Background"), nullptr);
    EXPECT_EQ(app.SoundCount(), 0u);
    EXPECT_TRUE(app.mLevelGroups.empty());
    EXPECT_EQ(app.mLevelDocuments[0].FirstRoot(), nullptr);
    // What was loaded stays loaded.
    ASSERT_NE(app.GetSprite("graphics\\Launcher"), nullptr);
    EXPECT_TRUE(app.GetSprite("graphics\\Launcher")->IsReady());
}

TEST(ResourceCatalog, MissingDataStillCountsEveryStep) {
    TempFolder empty;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(empty.Path());
    {
        GlorbBurstersApp app;
        app.LoadResources();
        EXPECT_EQ(app.mLoadProgress.load(), GlorbBurstersApp::LoadSteps());
        EXPECT_EQ(app.LoadedBallStrips(), 8);
        ASSERT_NE(app.BallStrip(0).Frame(0), nullptr);
        EXPECT_FALSE(app.BallStrip(0).Frame(0)->IsReady());
        EXPECT_EQ(app.SoundCount(), 19u);
        EXPECT_TRUE(app.mLevelGroups.empty());
        // A listed resource that did not load is a miss, like an unlisted one.
        EXPECT_EQ(app.GetSprite("graphics\\Launcher"), nullptr);
        EXPECT_EQ(app.GetStrip("Graphics\\usermenu\\Cancel"), nullptr);  // nothing to join
        EXPECT_EQ(app.GetFont("Fonts\\Arial14Bold"), nullptr);
        EXPECT_EQ(app.ColourStrip(0), nullptr);
    }
    std::filesystem::current_path(old);
}

TEST(ResourceCatalog, PiecesOfSmallPicturesNeverReadOutside) {
    Image small;
    small.Create(100, 30, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) *small.PixelAt(x, y) = 0xFF000000u | static_cast<uint32_t>(x);
    const int widths[3] = {67, 68, 65};
    for (int slot = 0; slot < 3; ++slot) {
        Image piece;
        GlorbBurstersApp::CutPiece(small, slot, piece);
        ASSERT_EQ(piece.Width(), widths[slot]);
        ASSERT_EQ(piece.Height(), 58);
        // Inside the picture: its pixels; outside: transparent.
        if (slot < 2) {
            EXPECT_EQ(*piece.PixelAt(0, 0), 0xFF000000u | static_cast<uint32_t>(slot * 67));
        }
        EXPECT_EQ(*piece.PixelAt(0, 40), 0u);
    }
    Image piece;
    GlorbBurstersApp::CutPiece(small, 2, piece);
    EXPECT_EQ(*piece.PixelAt(0, 0), 0u);  // x 135 lies outside the 100-pixel picture
    GlorbBurstersApp::CutPiece(Image(), 1, piece);
    EXPECT_EQ(piece.Width(), 68);
    EXPECT_EQ(*piece.PixelAt(10, 10), 0u);
}

TEST(ResourceCatalog, ButtonPicturesAreJoinedSideBySide) {
    Image a, b, c;
    a.Create(4, 2, false);
    b.Create(6, 3, false);  // larger pictures are cut to the first one's cell
    c.Create(2, 2, false);
    for (Image* img : {&a, &b, &c}) {
        for (int y = 0; y < img->Height(); ++y) {
            for (int x = 0; x < img->Width(); ++x)
                *img->PixelAt(x, y) = 0xFF000000u | static_cast<uint32_t>(img->Width());
        }
    }
    const Image* parts[3] = {&a, &b, &c};
    Image joined;
    GlorbBurstersApp::JoinButtonPictures(parts, joined);
    ASSERT_EQ(joined.Width(), 12);
    ASSERT_EQ(joined.Height(), 2);
    EXPECT_EQ(*joined.PixelAt(0, 0), 0xFF000004u);
    EXPECT_EQ(*joined.PixelAt(4, 1), 0xFF000006u);
    EXPECT_EQ(*joined.PixelAt(8, 0), 0xFF000002u);
    EXPECT_EQ(*joined.PixelAt(11, 1), 0u);  // the third picture is narrower
    const Image* missing[3] = {nullptr, &b, &c};
    GlorbBurstersApp::JoinButtonPictures(missing, joined);
    EXPECT_TRUE(joined.IsEmpty());
}

TEST(ColourShuffle, EveryStartShufflesAndASeededStartTheSameWay) {
    std::set<std::array<int, 8>> seen;
    for (int32_t seed : {1, 2, 3, 4}) {
        GlorbBurstersApp a, b;
        a.mOptions.hasSeed = b.mOptions.hasSeed = true;
        a.mOptions.seed = b.mOptions.seed = seed;
        a.ShuffleAtStart();
        b.ShuffleAtStart();
        EXPECT_EQ(a.mJourney.mShuffle, b.mJourney.mShuffle) << seed;
        std::array<int, 8> sorted = a.mJourney.mShuffle;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
        seen.insert(a.mJourney.mShuffle);
    }
    EXPECT_GT(seen.size(), 1u) << "not one fixed order (the identity) at every start";
    EXPECT_EQ(seen.count(std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7}), 0u);
}
