/*
 * Answers a board's questions with fixed values and lets its reports and requests drop, keeping no
 * state, so a subclass overrides just the calls it cares about.
 */
#include "game/BoardHost.h"

BoardHost::~BoardHost() = default;

int BoardHost::World() const { return 0; }
int BoardHost::Difficulty() const { return 0; }
// The one numeric default that isn't zero.
int BoardHost::DoorGroup() const { return 1; }
int BoardHost::LevelIndex() const { return 0; }
bool BoardHost::Mirrored() const { return false; }
bool BoardHost::Paused() const { return false; }
bool BoardHost::GameOver() const { return false; }
const XMLDocument* BoardHost::LevelDocument(int) const { return nullptr; }
// Points are discarded, not summed, so a total needs an override.
void BoardHost::AddScore(int) {}
void BoardHost::AddProgress(int) {}
void BoardHost::SetProgressTarget(int) {}
void BoardHost::ZeroLevelStats() {}
void BoardHost::CountLevelStat(Stat, int) {}
void BoardHost::MaxLevelStat(Stat, int) {}
void BoardHost::CountSpecialFired() {}
void BoardHost::CountLifetimeStat(Stat, int) {}
void BoardHost::MaxLifetimeStat(Stat, int) {}
void BoardHost::ResumeLevel() {}
void BoardHost::TogglePause() {}
// False means a life is left, however often this is called, which agrees with GameOver staying
// false.
bool BoardHost::LoseLife() { return false; }
void BoardHost::DeathPauseOver() {}
void BoardHost::LevelWon() {}
void BoardHost::OpenMenu() {}
bool BoardHost::PanelShown() const { return false; }
