// The chain's rolling sound on the rendered mix: a board rolls its chains in
// while the mixer renders the 10 ms of every update, as the device would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/Audio.h"
#include "core/Random.h"
#include "gadgets/ResourceCache.h"
#include "game/Board_Aqua.h"
#include "game/Glorb.h"
#include "game/Segment.h"
#include "game/Track.h"
#include "graphics/Graphics.h"
#include "graphics/NullBackend.h"
#include "platform/AudioDevice.h"
#include "screens/Game.h"
#include "support/ScopedDataRoot.h"

namespace {

class SilentDevice : public AudioDevice {
public:
    bool Open(AudioSource&) override { return true; }
    void Close() override {}
};

class RollingSound : public ::testing::Test {
protected:
    void SetUp() override {
        gGraphics.SetDefaults();
        ASSERT_TRUE(gGraphics.Initialize(std::make_unique<NullBackend>()));
        Audio::Instance().SetDeviceFactory([] { return std::make_unique<SilentDevice>(); });
        Audio::Instance().Init("");
        ResourceCache::BuiltIn().SetPicturesEnabled(true);
        ResourceCache::BuiltIn().SetSoundsEnabled(true);
        Random::Shared().Seed(5);
    }
    void TearDown() override {
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().Release();
        Audio::Instance().Shutdown();
        Audio::Instance().SetDeviceFactory(nullptr);
        gGraphics.Shutdown();
        gGraphics.SetDefaults();
    }

    // One update's worth of output (10 ms), appended to mMix.
    void RenderUpdate() {
        std::vector<int16_t> out(2 * 441);
        Audio::Instance().GetMixer().Render(out.data(), 441);
        mMix.insert(mMix.end(), out.begin(), out.end());
    }

    static bool AnyChainMoves(const Board& board) {
        for (const auto& track : board.Tracks())
            for (const Segment* s : track->Segments())
                if (!(s->mBalls.size() == 1 && s->Rear()->mIsPusher) && s->mSpeed != 0.0f) return true;
        return false;
    }

    // The longest run of silent frames in mMix between two frames.
    int LongestSilence(size_t from, size_t to) const {
        int longest = 0, run = 0;
        for (size_t f = from; f < to; ++f) {
            run = mMix[2 * f] == 0 && mMix[2 * f + 1] == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    ScopedDataRoot mData{GLORB_GAME_DIR};
    std::vector<int16_t> mMix;
};

TEST_F(RollingSound, LoopsWithoutAGapWhileAChainMovesAndFadesWhenItStops) {
    Game game;
    auto* board = new Board_Aqua(&game);
    game.mBoard = board;
    game.AddChild(board);
    board->BeginPlay();
    int movingUpdates = 0, run = 0;
    for (int tick = 0; tick < 700; ++tick) {
        board->Update();
        const size_t from = mMix.size() / 2;
        RenderUpdate();
        // The board hears a chain start in the update after it moved.
        run = AnyChainMoves(*board) ? run + 1 : 0;
        if (run < 3) continue;
        ++movingUpdates;
        // 5 ms at 44.1 kHz; the check spans the update before as well, so a
        // gap across two updates shows too.
        ASSERT_LE(LongestSilence(from - 441, mMix.size() / 2), 220) << "update " << tick;
    }
    ASSERT_GT(movingUpdates, 300) << "the chain rolled in all along";

    // The board pauses: the rolling sound dies away instead of stopping dead.
    board->SetPaused(true);
    const size_t stop = mMix.size() / 2;
    for (int tick = 0; tick < 30; ++tick) {
        board->Update();
        RenderUpdate();
    }
    EXPECT_EQ(LongestSilence(stop, stop + 220), 0) << "still sounding 5 ms after the stop";
    double early = 0, late = 0;
    for (size_t f = stop; f < stop + 441; ++f) early += std::abs(mMix[2 * f]);
    for (size_t f = stop + 3 * 441; f < stop + 4 * 441; ++f) late += std::abs(mMix[2 * f]);
    EXPECT_LT(late, early) << "fading";
    EXPECT_EQ(LongestSilence(mMix.size() / 2 - 441 * 10, mMix.size() / 2), 441 * 10) << "and silent after";
}

}  // namespace
