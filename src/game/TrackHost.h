#pragma once

#include <string>

#include "game/Stat.h"

class Glorb;
class Pusher;

// What a track needs from the board and the game around it: scoring, sound,
// floating texts, statistics and the board-wide flags that steer the chain.
// The defaults do nothing, so a track can run on its own (tests record the
// calls by overriding them).
class TrackHost {
public:
    virtual ~TrackHost();

    // Scoring (the game).
    virtual void AddScore(int points);
    virtual void AddProgress(int amount);
    // Temple world index + 1; 1 when there is no temple.
    virtual int WorldFactor() const;
    // 0 Normal, 1 Child, 2 Apocalypse.
    virtual int Difficulty() const;
    // Points x world factor, halved on Child, doubled on Apocalypse.
    int AdjustScore(int points) const;

    // Statistics: the profile counter and its per-level twin rise by add, or
    // to value when that is larger.
    virtual void CountStat(Stat stat, int add);
    virtual void MaxStat(Stat stat, int value);

    // Presentation.
    virtual void PlaySound(const char* name, float volume, float pitch);
    virtual void FloatText(const std::string& text, float x, float y, float r, float g, float b);
    virtual void BallPopped(Glorb* ball);
    virtual void RobotCleared(Pusher* robot);
    virtual void ChainChanged();

    // Board state read by the chain rules.
    virtual bool InitialRush() const;
    virtual void EndInitialRush();
    virtual bool SlowBonus() const;
    virtual bool ReverseBonus() const;
    virtual bool ProgressReached() const;
    // True when no track of the board holds a ball; then the launcher's two
    // colours lead the new wave.
    virtual bool HeadColours(int& current, int& next) const;

    // Randomness for wave colours and roll phases (the shared generator).
    virtual int RandomInt(int n);
    virtual float RandomFloat();
};
