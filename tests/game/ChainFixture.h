#pragma once

// Shared helpers for the chain tests: a host that records every call the
// track makes, and straight tracks built from small path texts.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ChainCheck.h"
#include "game/Glorb.h"
#include "game/Pusher.h"
#include "game/Segment.h"
#include "game/Stat.h"
#include "game/Track.h"
#include "game/TrackHost.h"

struct RecordingHost : TrackHost {
    struct Text {
        std::string text;
        float x, y;
    };
    std::vector<int> scores;
    std::vector<int> progress;
    std::vector<std::string> sounds;
    std::vector<float> pitches;
    std::vector<Text> texts;
    std::map<Stat, int> counts;
    std::map<Stat, int> maxima;
    int popped = 0;
    int robotsCleared = 0;
    int chainChanged = 0;
    int worldFactor = 1;
    int difficulty = 0;
    bool rush = false;
    bool slow = false;
    bool reverse = false;
    bool progressReached = false;
    bool headColours = false;
    int headCurrent = -1, headNext = -1;
    std::vector<int> scriptedInts;  // consumed first, then a fixed generator
    unsigned state = 1;

    void AddScore(int points) override { scores.push_back(points); }
    void AddProgress(int amount) override { progress.push_back(amount); }
    int WorldFactor() const override { return worldFactor; }
    int Difficulty() const override { return difficulty; }
    void CountStat(Stat stat, int add) override { counts[stat] += add; }
    void MaxStat(Stat stat, int value) override {
        if (value > maxima[stat]) maxima[stat] = value;
    }
    void PlaySound(const char* name, float, float pitch) override {
        sounds.push_back(name);
        pitches.push_back(pitch);
    }
    void FloatText(const std::string& text, float x, float y, float, float, float) override {
        texts.push_back({text, x, y});
    }
    void BallPopped(Glorb*) override { ++popped; }
    void RobotCleared(Pusher*) override { ++robotsCleared; }
    void ChainChanged() override { ++chainChanged; }
    bool InitialRush() const override { return rush; }
    void EndInitialRush() override { rush = false; }
    bool SlowBonus() const override { return slow; }
    bool ReverseBonus() const override { return reverse; }
    bool ProgressReached() const override { return progressReached; }
    bool HeadColours(int& current, int& next) const override {
        current = headCurrent;
        next = headNext;
        return headColours;
    }
    int RandomInt(int n) override {
        if (!scriptedInts.empty()) {
            int v = scriptedInts.front();
            scriptedInts.erase(scriptedInts.begin());
            return v % n;
        }
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
    }
    float RandomFloat() override {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
    }
    bool HasText(const std::string& t) const {
        for (const auto& x : texts)
            if (x.text == t) return true;
        return false;
    }
    int SoundCount(const std::string& s) const {
        int n = 0;
        for (const auto& x : sounds) n += x == s;
        return n;
    }
};

// A straight track running right along y = 500 from x = 0 to x = length.
inline std::string StraightPath(int length) {
    char text[128];
    std::snprintf(text, sizeof text, "%%%%Note:;\t0 100 m;\t%d 100 l;", length);
    return text;
}

// Ball size class 2 (large): spacing 53, hit distance squared 2888, scale 1.
inline std::unique_ptr<Track> MakeTrack(TrackHost* host, int length = 3000) {
    auto track = std::make_unique<Track>(host);
    track->mSpline.LoadPath(StraightPath(length).c_str());
    track->BuildSamples(53.0f, 2888.0f, 1.0f, 0.25f);
    track->SetSpawningStopped(true);  // tests place their own chains
    return track;
}

// Runs ticks, checking the chain invariants after every one.
inline void Tick(Track& track, int n = 1) {
    for (int i = 0; i < n; ++i) {
        track.Update();
        std::string problem;
        ASSERT_TRUE(ChainCheck::Check(track, &problem)) << problem << " after tick " << i;
    }
}

inline std::vector<int> Colours(const Track& track) {
    std::vector<int> out;
    for (const Glorb* b : track.Balls()) out.push_back(b->mIsPusher ? -1 : b->mColour);
    return out;
}

// A launched ball at a screen point.
inline std::unique_ptr<Glorb> Shot(int colour, float x, float y) {
    auto ball = std::make_unique<Glorb>();
    ball->mColour = colour;
    ball->mX = x;
    ball->mY = y;
    ball->mScale = 1.0f;
    return ball;
}

// Offers a shot to the track: true when the track took it (a refused shot
// comes back and is freed here).
inline bool Offer(Track& track, std::unique_ptr<Glorb> shot) { return track.TryInsert(std::move(shot)) == nullptr; }

// The chain state the track keeps to itself, for tests that set up or break
// a situation directly.
struct TrackProbe {
    static std::vector<Glorb*>& Pending(Track& t) { return t.mPending; }
    static int& InsertCooldown(Track& t) { return t.mInsertCooldown; }
    static int& SpawnDelay(Track& t) { return t.mSpawnDelay; }
    static float& SpawnDistance(Track& t) { return t.mSpawnDistance; }
    static int& RobotTrigger(Track& t) { return t.mRobotTrigger; }
    static int& EndCounter(Track& t) { return t.mEndCounter; }
    static bool& Lost(Track& t) { return t.mLost; }
    static std::vector<std::unique_ptr<Glorb>>& Balls(Track& t) { return t.mBalls; }
    static std::vector<std::unique_ptr<Segment>>& Segments(Track& t) { return t.mSegments; }
    static std::vector<Pusher*>& Robots(Track& t) { return t.mRobots; }
    static Glorb*& RearBall(Track& t) { return t.mRearBall; }
};
