// The fixed-step loop: catch-up limits, frames between updates, sleeping,
// the throttle while loading, focus regain, and the loader hand-offs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/AppEntry.h"
#include "platform/FakeClock.h"
#include "platform/SystemMessageBox.h"

namespace {

// Records the order of updates ('U') and drawn frames ('D').
class LoopApp : public App {
 public:
  explicit LoopApp(FakeClock& clock) : mFake(clock) { SetClock(&clock); }
  void Update() override {
    mTrace += 'U';
    if (mUpdateCost) mFake.Advance(mUpdateCost);
    App::Update();
  }
  void BeginDraw() override { mTrace += 'D'; }
  void EndDraw() override {}
  int Count(char c) const { return static_cast<int>(std::count(mTrace.begin(), mTrace.end(), c)); }

  FakeClock& mFake;
  std::string mTrace;
  uint32_t mUpdateCost = 0;
};

TEST(AppLoop, StallCatchesUpExactlyOneSecondWithAFrameAfterEveryNineUpdates) {
  FakeClock clock;
  LoopApp app(clock);
  app.ResetTimer();
  clock.Advance(5000);  // a five-second stall
  for (int i = 0; i < 112; ++i) app.Step();

  std::string expected;
  for (int block = 0; block < 11; ++block) expected += "UUUUUUUUUD";
  expected += "UD";
  EXPECT_EQ(app.mTrace, expected);
  EXPECT_EQ(app.mUpdateCount, 100u);
  EXPECT_EQ(clock.mSlept, 0u) << "catching up never sleeps";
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

  // Steady state: one update and one frame per 10 ms, the rest asleep.
  app.mTrace.clear();
  const uint64_t sleptBefore = clock.mSlept;
  const uint32_t start = clock.NowMs();
  for (int i = 0; i < 300; ++i) app.Step();
  EXPECT_EQ(app.Count('U'), 100);
  EXPECT_EQ(app.Count('D'), 100);
  EXPECT_EQ(clock.NowMs() - start, 1000u);
  EXPECT_EQ(clock.mSlept - sleptBefore, 1000u);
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
