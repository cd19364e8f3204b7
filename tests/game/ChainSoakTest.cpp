#include <gtest/gtest.h>

#include "ChainFixture.h"

namespace {

// Many differently tuned tracks under a hail of shots, with the bonuses
// switching, pops by specials, roll-back nudges and rewinds after a loss:
// the chain must stay well-formed after every single tick.
TEST(ChainSoakTest, RandomPlayNeverBreaksTheChain) {
    int totalPopped = 0, totalRobots = 0, bestCombo = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        RecordingHost host;
        host.state = seed;
        host.rush = true;
        auto track = MakeTrack(&host, 2000 + seed * 20);
        track->SetSpawningStopped(false);
        track->mCovered.push_back({300, 500});
        WaveRecord wave;
        wave.Count = 10 + seed % 30;
        wave.Delay_Ticks = seed % 50;
        wave.Delay_Dist = 0.15f + (seed % 5) * 0.1f;
        wave.Speed = 1.0f + (seed % 4) * 0.5f;
        wave.Speed_Fast = wave.Speed * 1.6f;
        wave.Speed_Slow = wave.Speed * 0.5f;
        wave.Max_Same_Type_Chain = 1 + seed % 3;
        wave.Same_Type_Probability = 0.3f;
        track->AddWave(wave);
        for (int tick = 0; tick < 8000; ++tick) {
            if (tick % 700 == 0) host.reverse = !host.reverse && (seed % 3 == 0);
            host.slow = (tick / 1000) % 4 == 1;
            Tick(*track);
            if (HasFatalFailure()) return;
            if (track->Lost() && track->IsFinished()) {
                // What the board does once a lost life has been rewound.
                track->ClearBehindEntry();
                for (Segment* s : track->Segments()) track->SetSegmentSpeed(s, 0.0f);
            }
            if (tick % (3 + seed % 7) != 0 || track->Balls().empty()) continue;
            Glorb* target = track->Balls()[host.RandomInt(static_cast<int>(track->Balls().size()))];
            float dx = static_cast<float>(host.RandomInt(81) - 40);
            int colour = target->mIsPusher || host.RandomInt(3) == 0 ? host.RandomInt(3) : target->mColour;
            auto owned = Shot(colour, target->mX + dx, target->mY + static_cast<float>(host.RandomInt(40)));
            Glorb* shot = owned.get();
            track->GapTest(shot);
            Offer(*track, std::move(owned));
            if (tick % 37 == 0) track->DestroyBallAt(target->mX, target->mY);
            if (tick % 53 == 0) track->CheckTouchingEnds();
        }
        totalPopped += host.popped;
        totalRobots += host.robotsCleared;
        bestCombo = std::max(bestCombo, host.maxima[Stat::kLargestCombo]);
    }
    // The run really exercised pops, robot clearing and chain reactions.
    EXPECT_GT(totalPopped, 1000);
    EXPECT_GT(totalRobots, 10);
    EXPECT_GE(bestCombo, 3);
}

}  // namespace
