#include "game/TrackHost.h"

#include <random>

TrackHost::~TrackHost() = default;

void TrackHost::AddScore(int) {}
void TrackHost::AddProgress(int) {}
int TrackHost::WorldFactor() const { return 1; }
int TrackHost::Difficulty() const { return 0; }

int TrackHost::AdjustScore(int points) const {
    int p = points * WorldFactor();
    if (Difficulty() == 1) p /= 2;
    if (Difficulty() == 2) p *= 2;
    return p;
}

void TrackHost::CountStat(const char*, int) {}
void TrackHost::MaxStat(const char*, int) {}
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

namespace {
std::minstd_rand& Generator() {
    static std::minstd_rand generator(12345u);
    return generator;
}
}  // namespace

int TrackHost::RandomInt(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(Generator()() % static_cast<unsigned>(n));
}

float TrackHost::RandomFloat() {
    return static_cast<float>(Generator()() - Generator().min()) /
           static_cast<float>(Generator().max() - Generator().min());
}
