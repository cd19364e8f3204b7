// The fixed-step loop: catch-up limits, frames between updates, frame pacing
// (refresh rate, still pictures, forced frames), sleeping, the throttle
// while loading, focus regain, and the loader hand-offs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/AppEntry.h"
#include "gadgets/Gadget.h"
#include "platform/FakeClock.h"
#include "platform/SystemMessageBox.h"
#include "platform/WindowMessages.h"

namespace {

// Records the order of updates ('U') and drawn frames ('D'). Its picture
// animates unless a test says otherwise.
class LoopApp : public App {
public:
    explicit LoopApp(FakeClock& clock) : mFake(clock) { SetClock(&clock); }
    void Update() override {
        mTrace += 'U';
        if (mUpdateCost) mFake.Advance(mUpdateCost);
        App::Update();
    }
    bool Animating() override { return mAnimating || App::Animating(); }
    void BeginDraw() override { mTrace += 'D'; }
    void EndDraw() override {}
    int Count(char c) const { return static_cast<int>(std::count(mTrace.begin(), mTrace.end(), c)); }

    // Loop passes until the clock reaches now + ms (the update due at that
    // moment is left for later).
    void RunFor(uint32_t ms) {
        const uint32_t end = mFake.NowMs() + ms;
        while (static_cast<int32_t>(mFake.NowMs() - end) < 0) Step();
    }
    // Loop passes until the trace has grown by n entries (a bounded number).
    void StepUntilTraced(size_t n) {
        const size_t target = mTrace.size() + n;
        for (int i = 0; i < 1000 && mTrace.size() < target; ++i) Step();
    }
    // Loop passes until a frame is drawn (a bounded number).
    void StepUntilDrawn() {
        for (int i = 0; i < 1000 && (mTrace.empty() || mTrace.back() != 'D'); ++i) Step();
    }

    FakeClock& mFake;
    std::string mTrace;
    uint32_t mUpdateCost = 0;
    bool mAnimating = true;
};

TEST(AppLoop, StallCatchesUpExactlyOneSecondWithAFrameAfterEveryNineUpdates) {
    FakeClock clock;
    LoopApp app(clock);
    app.ResetTimer();
    clock.Advance(5000);  // a five-second stall
    for (int i = 0; i < 111; ++i) app.Step();

    std::string expected;
    for (int block = 0; block < 11; ++block) expected += "UUUUUUUUUD";
    expected += "U";
    EXPECT_EQ(app.mTrace, expected);
    EXPECT_EQ(app.mUpdateCount, 100u);
    EXPECT_EQ(clock.mSlept, 0u) << "catching up never sleeps";
    // The last update's frame follows within one refresh interval.
    const uint32_t caughtUp = clock.NowMs();
    app.StepUntilDrawn();
    EXPECT_EQ(app.mTrace.back(), 'D');
    EXPECT_LE(clock.NowMs() - caughtUp, 17u);
}

TEST(AppLoop, IdleLoopSleepsUntilTheNextStepBoundary) {
    FakeClock clock;
    LoopApp app(clock);
    app.ResetTimer();
    clock.Advance(3);
    app.Step();  // 3 ms into a 10 ms step: nothing due, nothing to draw
    EXPECT_EQ(app.mTrace, "");
    EXPECT_EQ(clock.mSlept, 7u);
    app.Step();  // now exactly one step is due
    EXPECT_EQ(app.mTrace, "U");
    app.Step();  // the frame follows
    EXPECT_EQ(app.mTrace, "UD");

    // Steady state: one update per 10 ms, frames at the refresh rate (60 Hz
    // when the display does not say), the rest asleep.
    app.Step();  // asleep until the next step boundary
    app.mTrace.clear();
    const uint64_t sleptBefore = clock.mSlept;
    const uint32_t start = clock.NowMs();
    app.RunFor(1000);
    EXPECT_EQ(app.Count('U'), 100);
    EXPECT_NEAR(app.Count('D'), 60, 1);
    EXPECT_EQ(clock.mSlept - sleptBefore, clock.NowMs() - start) << "no time passes but asleep";
}

TEST(AppLoop, FramesFollowTheRefreshRateWhileUpdatesStayAtOneHundredASecond) {
    // Frames come after updates, so a display faster than 100 Hz still gets
    // one frame per update; an unknown rate counts as 60 Hz.
    const struct {
        int hz;
        int framesPerSecond;
    } cases[] = {{0, 60}, {30, 30}, {50, 50}, {60, 60}, {75, 75}, {100, 100}, {144, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        FakeClock clock;
        LoopApp app(clock);
        app.SetRefreshRate(c.hz);
        app.ResetTimer();
        app.RunFor(500);  // settle
        app.mTrace.clear();
        app.RunFor(4000);
        EXPECT_EQ(app.Count('U'), 400);
        EXPECT_NEAR(app.Count('D'), 4 * c.framesPerSecond, 1);
        // No frame ever follows another sooner than the refresh interval allows
        // (two frames need at least one update between them).
        EXPECT_EQ(app.mTrace.find("DD"), std::string::npos);
    }
}

TEST(AppLoop, ModerateUpdateCostKeepsTheFrameRateAndTheGameTime) {
    // Updates that take a few milliseconds each: frames that had to wait for
    // an update boundary keep to the refresh grid instead of drifting.
    FakeClock clock;
    LoopApp app(clock);
    app.SetRefreshRate(60);
    app.mUpdateCost = 3;
    app.ResetTimer();
    app.RunFor(500);
    app.mTrace.clear();
    app.RunFor(3000);
    EXPECT_NEAR(app.Count('U'), 300, 1);
    EXPECT_NEAR(app.Count('D'), 180, 2);
}

TEST(AppLoop, StillPictureDrawsOnceAfterEachChangeAndSleepsOtherwise) {
    FakeClock clock;
    LoopApp app(clock);
    app.mAnimating = false;
    app.ResetTimer();
    app.RunFor(1000);
    EXPECT_EQ(app.Count('D'), 1) << "the first frame shows the screen once";

    app.mTrace.clear();
    const uint64_t sleptBefore = clock.mSlept;
    app.RunFor(2000);
    EXPECT_EQ(app.Count('U'), 200) << "updates go on at full rate";
    EXPECT_EQ(app.Count('D'), 0);
    EXPECT_EQ(clock.mSlept - sleptBefore, 2000u) << "between updates the loop only sleeps";

    // Each kind of change gives exactly one frame, after the next update.
    struct Change {
        const char* name;
        void (*apply)(LoopApp&);
    };
    const Change changes[] = {
        {"marked dirty", [](LoopApp& a) { a.MarkDirty(); }},
        {"pointer moved", [](LoopApp& a) { a.WindowProc(0, WindowMessages::MouseMove, 0, 0); }},
        {"key pressed", [](LoopApp& a) { a.WindowProc(0, WindowMessages::KeyDown, 'P', 0); }},
        {"timer reset (screen switch, focus back)", [](LoopApp& a) { a.ResetTimer(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        app.mTrace.clear();
        change.apply(app);
        app.RunFor(1000);
        EXPECT_EQ(app.mTrace.substr(0, 2), "UD");
        EXPECT_EQ(app.Count('D'), 1);
    }

    // An animation that starts keeps the frames coming until it stops.
    app.mTrace.clear();
    app.mAnimating = true;
    app.RunFor(1000);
    EXPECT_EQ(app.Count('D'), 60);
    app.mAnimating = false;
    app.mTrace.clear();
    app.RunFor(1000);
    EXPECT_LE(app.Count('D'), 1) << "at most the last change of the animation";
}

TEST(AppLoop, RequestedFrameComesRightAfterTheNextUpdate) {
    // A capture reads the frame drawn after its update: neither a still
    // picture nor the refresh cap may hold it back.
    for (bool animating : {false, true}) {
        SCOPED_TRACE(animating ? "animating" : "still");
        FakeClock clock;
        LoopApp app(clock);
        app.mAnimating = animating;
        app.SetRefreshRate(30);
        app.ResetTimer();
        app.RunFor(1000);
        // Just after a frame: the cap would hold the next one back 33 ms.
        app.MarkDirty();
        app.mTrace.clear();
        app.StepUntilDrawn();
        ASSERT_EQ(app.mTrace.back(), 'D');
        app.mTrace.clear();
        app.RequestFrame();
        app.StepUntilTraced(2);
        EXPECT_EQ(app.mTrace, "UD");
        // The request is used up; a still picture draws nothing more.
        if (!animating) {
            app.mTrace.clear();
            app.RunFor(1000);
            EXPECT_EQ(app.Count('D'), 0);
        }
    }
}

TEST(AppLoop, WaitingToBeDrawnInsideAnUpdateRunsNoUpdateOfItsOwn) {
    // A screen switch shows the new screen once before anything moves on; no
    // update may run inside that wait, whatever the timing, or a seeded game
    // would depend on the frame rate.
    class DrawnOnce : public Gadget {
    public:
        void Update() override {
            if (mDone || !gApp) return;
            mDone = true;
            mUpdatesBefore = gApp->mUpdateCount;
            RunUntilDrawn();
            mUpdatesAfter = gApp->mUpdateCount;
        }
        bool mDone = false;
        uint32_t mUpdatesBefore = 0, mUpdatesAfter = 0;
    };
    for (bool justDrawn : {false, true}) {
        SCOPED_TRACE(justDrawn ? "right after a frame" : "frame pending");
        FakeClock clock;
        LoopApp app(clock);
        app.SetRefreshRate(30);
        app.ResetTimer();
        app.RunFor(100);
        if (justDrawn) app.StepUntilDrawn();
        DrawnOnce gadget;
        app.mGadgets.Add(&gadget);
        app.mTrace.clear();
        app.StepUntilTraced(2);
        EXPECT_TRUE(gadget.mDone);
        EXPECT_EQ(gadget.mUpdatesAfter, gadget.mUpdatesBefore);
        EXPECT_EQ(app.mTrace, "UD");
        app.mGadgets.Remove(&gadget);
    }
}

TEST(AppLoop, MinimisedWindowDrawsNothingAndRestoringDrawsAgain) {
    FakeClock clock;
    LoopApp app(clock);
    app.ResetTimer();
    app.RunFor(200);
    app.WindowProc(0, WindowMessages::Size, WindowMessages::SizeMinimized, 0);
    app.mTrace.clear();
    app.RunFor(2000);
    EXPECT_EQ(app.Count('U'), 200) << "the game goes on while minimised";
    EXPECT_EQ(app.Count('D'), 0);
    app.WindowProc(0, WindowMessages::Size, WindowMessages::SizeRestored, 0);
    app.mTrace.clear();
    app.RunFor(1000);
    EXPECT_EQ(app.Count('D'), 60);
}

TEST(AppLoop, RegainingFocusDoesNotCatchUpTheTimeAway) {
    FakeClock clock;
    LoopApp app(clock);
    app.ResetTimer();
    app.SetActive(false);
    clock.Advance(4000);
    app.SetActive(true);
    app.Step();
    app.Step();
    EXPECT_EQ(app.mTrace, "U") << "one update for the one step that passed while asleep";
}

TEST(AppLoop, WhileLoadingUpdatesAreNotCutByFramesAndTheThrottleYields) {
    FakeClock clock;
    LoopApp app(clock);
    app.ResetTimer();
    app.mLoading = true;
    clock.Advance(200);
    for (int i = 0; i < 20; ++i) app.Step();
    EXPECT_EQ(app.mTrace, std::string(20, 'U')) << "no frame limit while loading";

    // The throttle sleeps twice the busy time of a pass, at most 250 ms.
    app.mThrottle = true;
    app.mUpdateCost = 4;
    clock.Advance(10);
    const uint64_t before = clock.mSlept;
    app.Step();
    EXPECT_EQ(clock.mSlept - before, 8u);
    app.mUpdateCost = 200;  // the 12 ms that just passed make the next update due
    const uint64_t before2 = clock.mSlept;
    app.Step();
    EXPECT_EQ(clock.mSlept - before2, 250u);
}

TEST(AppLoop, ExitAfterTicksQuitsRightAfterThatUpdate) {
    FakeClock clock;
    LoopApp app(clock);
    AppOptions options = App::ParseOptions({"--exit-after-ticks", "25", "--seed=7"});
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, 7);
    app.SetOptions(options);
    app.ResetTimer();
    for (int i = 0; i < 200 && !app.mQuit; ++i) {
        clock.Advance(10);
        app.Step();
    }
    EXPECT_TRUE(app.mQuit);
    EXPECT_EQ(app.mUpdateCount, 25u);
    SystemMessageBox::SetNonBlocking(false);
}

TEST(AppLoop, OptionsIgnoreBadNumbersAndKeepScriptPaths) {
    AppOptions a = App::ParseOptions({"--seed", "x", "--exit-after-ticks", "-3", "--script", "Run Me.txt"});
    EXPECT_FALSE(a.hasSeed);
    EXPECT_EQ(a.exitAfterTicks, 0);
    EXPECT_EQ(a.scriptPath, "Run Me.txt");
    AppOptions b = App::ParseOptions({"--exit-after-ticks"});
    EXPECT_EQ(b.exitAfterTicks, 0);
}

// The loader asks the main thread for a message box after Quit: the main
// thread keeps serving such requests while it waits for the loader, so both
// finish instead of waiting on each other.
class BoxLoaderApp : public App {
public:
    void LoadResources() override {
        while (!mQuitSeen.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mAnswer = ShowSystemMessageBox("Image Load Error", "Could not load image: x", false);
        mAnswer2 = ShowSystemMessageBox("HEY", "Yes or no?", true);
    }
    void Update() override {
        ++mUpdates;
        App::Update();
    }
    std::atomic<bool> mQuitSeen{false};
    std::atomic<int> mAnswer{0}, mAnswer2{0}, mUpdates{0};
};

TEST(AppLoop, LoaderMessageBoxAfterQuitStillFinishes) {
    BoxLoaderApp app;
    app.Quit();
    app.mQuitSeen = true;
    const int boxesBefore = SystemMessageBox::Count();
    app.Run();  // returns only once the loader is done
    EXPECT_FALSE(app.mLoading);
    EXPECT_TRUE(app.mReady);
    EXPECT_EQ(app.mAnswer, SystemMessageBox::Ok);
    EXPECT_EQ(app.mAnswer2, SystemMessageBox::No) << "without a display a Yes/No box answers No";
    EXPECT_EQ(SystemMessageBox::Count() - boxesBefore, 2);
    EXPECT_EQ(app.mUpdates, 0) << "nothing is updated once Quit ran";
}

// LoadComplete runs once, on the main thread, in the first update after loading.
class CompleteApp : public App {
public:
    void LoadComplete() override {
        ++mCompletes;
        mOnMain = std::this_thread::get_id() == mMain;
        Quit();
    }
    std::thread::id mMain = std::this_thread::get_id();
    int mCompletes = 0;
    bool mOnMain = false;
};

TEST(AppLoop, LoadCompleteRunsOnceOnTheMainThread) {
    CompleteApp app;
    app.Run();
    EXPECT_EQ(app.mCompletes, 1);
    EXPECT_TRUE(app.mOnMain);
    EXPECT_FALSE(app.mLoadFinished);
}

}  // namespace

namespace {

// The process entry builds a fresh application object after a restart.
struct EntryCounts {
    int made = 0, inits = 0, runs = 0, destroyed = 0;
};

class RestartOnceApp : public App {
public:
    explicit RestartOnceApp(EntryCounts& counts) : mCounts(counts) { ++mCounts.made; }
    ~RestartOnceApp() override { ++mCounts.destroyed; }
    void Init(const std::vector<std::string>&) override { ++mCounts.inits; }
    void LoadComplete() override {
        ++mCounts.runs;
        if (mCounts.runs == 1) Restart();
        else Quit();
    }
    EntryCounts& mCounts;
};

TEST(AppEntry, RestartBuildsTheApplicationAgain) {
    EntryCounts counts;
    int status = RunApplication([&] { return std::make_unique<RestartOnceApp>(counts); }, {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(counts.made, 2);
    EXPECT_EQ(counts.inits, 2);
    EXPECT_EQ(counts.runs, 2);
    EXPECT_EQ(counts.destroyed, 2);
    EXPECT_EQ(gApp, nullptr);
}

}  // namespace
