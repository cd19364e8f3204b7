#pragma once

#include "game/Board.h"

// The lagoon: one track of medium balls that runs under a bridge, over it
// for a stretch, and under three pieces of foreground scenery, with a
// stretch hidden under the foreground where balls cannot be hit.
class Board_Aqua : public Board {
public:
    explicit Board_Aqua(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;

    // Balls between these distances roll on top of the bridge.
    static constexpr float kBridgeStart = 1200.0f;
    static constexpr float kBridgeEnd = 1600.0f;
    // Whether a ball at this distance is drawn before (under) the bridge.
    static bool UnderBridge(float distance) { return distance < kBridgeStart || distance > kBridgeEnd; }

private:
    void DrawPiece(const char* path, float x, float y);
};
