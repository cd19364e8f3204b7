// The polled keyboard state: two buffers, every key up in the background,
// after a failed read and after re-acquiring.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "app/App.h"
#include "input/InputManager.h"
#include "input/Keyboard.h"
#include "platform/KeyboardState.h"

namespace {

// Drives the keyboard through a fake reader: a test sets bytes in a shared array, Update polls
// them, and IsKeyDown answers from the result. The array and the failure flag are globals because
// the reader is a plain function pointer, so SetUp clears both before each test. A device exists
// only if SDL's video is up before the input manager's Init. The last test leaves the fake out and
// calls the platform reader directly.
uint8_t gFakeKeys[256];
bool gFakeFails = false;

bool FakeRead(uint8_t state[256]) {
    // Copies the keys even when it reports failure, so a cleared state afterwards is the
    // keyboard's own doing.
    std::memcpy(state, gFakeKeys, 256);
    return !gFakeFails;
}

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(gFakeKeys, 0, sizeof gFakeKeys);
        gFakeFails = false;
        keyboard.SetReader(&FakeRead);
    }
    void TearDown() override {
        gInputManager.Shutdown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Keyboard keyboard;
};

TEST_F(KeyboardTest, WithoutVideoThereIsNoDeviceAndEveryKeyIsUp) {
    gInputManager.Init();
    EXPECT_FALSE(gInputManager.IsReady());
    keyboard.Init(nullptr);
    // Held before the poll, so key-up can only come from the missing device.
    gFakeKeys[0x1D] = 0x80;
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsKeyDown(0x1D));
}

TEST_F(KeyboardTest, HeldKeysShowAndTheBackgroundClearsThem) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    gInputManager.Init();
    ASSERT_TRUE(gInputManager.IsReady());
    keyboard.Init(nullptr);
    ASSERT_TRUE(keyboard.HasDevice());
    App app;

    gFakeKeys[0x2A] = 0x80;  // left Shift
    gFakeKeys[0x9D] = 0x80;  // right Ctrl
    keyboard.Update();
    EXPECT_EQ(keyboard.mCurrent, 1);
    EXPECT_TRUE(keyboard.IsKeyDown(0x2A));
    EXPECT_TRUE(keyboard.IsKeyDown(0x9D));
    EXPECT_FALSE(keyboard.IsKeyDown(0x36));
    // Codes outside 0 to 255 answer "up" instead of indexing past the buffer.
    EXPECT_FALSE(keyboard.IsKeyDown(-5));
    EXPECT_FALSE(keyboard.IsKeyDown(300));

    app.mActive = false;  // the window went to the background
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsKeyDown(0x2A));
    for (int buffer = 0; buffer < 2; ++buffer)
        for (int i = 0; i < 256; ++i) ASSERT_EQ(keyboard.mState[buffer][i], 0) << buffer << " " << i;

    app.mActive = true;
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsKeyDown(0x2A));
    gFakeFails = true;  // a failed read clears the state
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsKeyDown(0x2A));

    gFakeFails = false;
    keyboard.Update();
    // The keys were polled as held just before, and no Update follows, so Reacquire itself must
    // clear them.
    keyboard.Reacquire();
    EXPECT_FALSE(keyboard.IsKeyDown(0x9D));

    gInputManager.Shutdown();
    EXPECT_FALSE(gKeyboard.HasDevice());
}

TEST_F(KeyboardTest, TheRealKeyboardReadsAllUpWhenNothingIsHeld) {
    uint8_t state[256];
    // A non-zero fill shows that Read writes zeros even when it returns false.
    std::memset(state, 0xAA, sizeof state);
    EXPECT_FALSE(KeyboardState::Read(state)) << "no video, no keyboard";
    EXPECT_EQ(state[0x2A], 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(KeyboardState::Read(state));
    for (int i = 0; i < 256; ++i) EXPECT_EQ(state[i], 0) << i;
}

}  // namespace
