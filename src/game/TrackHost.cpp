/*
 * Neutral stand-alone behaviour for a track's surroundings: notifications do nothing and the board
 * flags read false, while random numbers still come from the shared generator.
 */
#include "game/TrackHost.h"

#include "core/Random.h"

TrackHost::~TrackHost() = default;

void TrackHost::AddScore(int) {}
void TrackHost::AddProgress(int) {}
int TrackHost::WorldFactor() const { return 1; }
int TrackHost::Difficulty() const { return 0; }

// Reads both factors through virtual calls, so overriding them changes the result. Halving is
// integer division: 25 points at factor 1 on difficulty 1 give 12.
int TrackHost::AdjustScore(int points) const {
    int p = points * WorldFactor();
    if (Difficulty() == 1) p /= 2;
    if (Difficulty() == 2) p *= 2;
    return p;
}

void TrackHost::CountStat(Stat, int) {}
void TrackHost::MaxStat(Stat, int) {}
void TrackHost::PlaySound(const char*, float, float) {}
void TrackHost::FloatText(const std::string&, float, float, float, float, float) {}
void TrackHost::BallPopped(Glorb*) {}
void TrackHost::RobotCleared(Pusher*) {}
void TrackHost::ChainChanged() {}
bool TrackHost::InitialRush() const { return false; }
void TrackHost::EndInitialRush() {}
bool TrackHost::SlowBonus() const { return false; }
bool TrackHost::ReverseBonus() const { return false; }
bool TrackHost::ProgressReached() const { return false; }
bool TrackHost::HeadColours(int&, int&) const { return false; }

// Zero or negative n yields 0 without drawing from the generator.
int TrackHost::RandomInt(int n) { return n > 0 ? Random::Shared().Int(n) : 0; }

float TrackHost::RandomFloat() { return Random::Shared().Fraction(); }
