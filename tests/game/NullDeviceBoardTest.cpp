// The Aqua board's logic and its drawing code run on the null render backend:
// no window, no OpenGL context, no software surface. The bot plays for a few
// thousand updates and every tenth update the whole board is drawn, so a
// board's Draw path that reaches for a device (or a logic step that depends on
// one) shows up here.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Random.h"
#include "gadgets/ResourceCache.h"
#include "game/Board_Aqua.h"
#include "game/Bot.h"
#include "game/ChainCheck.h"
#include "game/Track.h"
#include "graphics/Graphics.h"
#include "graphics/NullBackend.h"
#include "input/MouseButton.h"
#include "screens/Game.h"
#include "support/ScopedDataRoot.h"

namespace {

class NullDeviceBoard : public ::testing::Test {
protected:
    void SetUp() override {
        gGraphics.SetDefaults();
        auto backend = std::make_unique<NullBackend>();
        mBackend = backend.get();
        ASSERT_TRUE(gGraphics.Initialize(std::move(backend)));
        ResourceCache::BuiltIn().SetPicturesEnabled(true);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
        Random::Shared().Seed(11);
    }
    void TearDown() override {
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().Release();
        gGraphics.Shutdown();
        gGraphics.SetDefaults();
    }

    ScopedDataRoot mData{GLORB_GAME_DIR};
    NullBackend* mBackend = nullptr;
};

TEST_F(NullDeviceBoard, TheBotPlaysAquaAndEveryFrameIsDrawnWithoutADevice) {
    Game game;
    auto* board = new Board_Aqua(&game);
    game.mBoard = board;
    game.AddChild(board);
    board->BeginPlay();
    Bot bot;
    bool leftDown = false, rightDown = false;
    long long framesWithDraws = 0, frames = 0;
    std::string problem;
    for (int tick = 1; tick <= 4000; ++tick) {
        // The pointer as a person would work it: a press, let go on the next update.
        if (leftDown) board->OnMouseUp((int)board->AimX(), (int)board->AimY(), kMouseLeft);
        if (rightDown) board->OnMouseUp((int)board->AimX(), (int)board->AimY(), kMouseRight);
        leftDown = rightDown = false;
        const Bot::Action action = bot.Think(*board);
        if (action.move) board->OnMouseMove((int)action.x, (int)action.y);
        if (action.swap) {
            board->OnMouseDown((int)action.x, (int)action.y, kMouseRight);
            rightDown = true;
        } else if (action.fire) {
            board->OnMouseDown((int)action.x, (int)action.y, kMouseLeft);
            leftDown = true;
        }
        board->Tick();
        for (const auto& track : board->Tracks())
            ASSERT_TRUE(ChainCheck::Check(*track, &problem)) << "update " << tick << ": " << problem;
        if (tick % 10 != 0) continue;
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        board->Draw();
        ++frames;
        framesWithDraws += gGraphics.DrawCalls() > 0;
        gGraphics.EndFrame();
        gGraphics.Present();
    }
    EXPECT_GT(game.mTotalLaunched, 10) << "the bot played";
    EXPECT_GT(game.mTotalPopped, 0);
    EXPECT_EQ(framesWithDraws, frames) << "every frame reached the backend";
    EXPECT_EQ(mBackend->mFrames, frames);
    std::vector<uint8_t> frame;
    EXPECT_FALSE(gGraphics.ReadFrame(frame)) << "a null device has no frame to read";
}

}  // namespace
