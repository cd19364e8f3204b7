#pragma once

#include <string>

class Track;

// Verifies the invariants of a track's chain: balls of a segment exactly one
// spacing apart, ball and segment lists ordered by distance, every ball in
// exactly one segment (and the segments together holding exactly the ball
// list), robots listed, no NaN. Used by the tests and by the game's --check.
class ChainCheck {
public:
    // True when everything holds; otherwise `problem` names the broken rule.
    static bool Check(const Track& track, std::string* problem = nullptr);
};
