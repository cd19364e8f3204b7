#pragma once

#include <cstdint>
#include <string>

#include "screens/ScreenHost.h"

class HighScoreList;
class Image;
class Journey;
class Sprite;
struct LifetimeStats;

// What the journey's screens (the temple, the high-score screen) need from
// the application around them besides the screen switches: the journey
// operations that their buttons start, and the door pictures the loader cut.
class JourneyHost : public virtual ScreenHost {
public:
    // The journey shown (its temple block is the temple's state); it
    // outlives every screen.
    virtual Journey& Model() = 0;

    // --- The temple's doors ------------------------------------------------
    // An open door was clicked: its level group starts from its first level.
    virtual void DoorChosen(const std::string& groupName) = 0;
    // The temple's back button: the journey is saved, the main menu follows.
    virtual void TempleBackToMainMenu() = 0;
    // The click that ends a won journey: the save is emptied, a qualifying
    // score is entered, and the high scores follow.
    virtual void JourneyWon() = 0;

    // --- Pictures ----------------------------------------------------------
    // Door index 0..11 (world w 1..4, slot s: 3 (w - 1) + s), 12 the world 5 door.
    virtual Sprite* DoorSprite(int index) = 0;
    virtual const Image* DoorImage(int index) = 0;
    virtual const Image* ShatterMask(int slot) = 0;
    // The left-right flipped copy of a loaded picture.
    virtual Sprite* MirroredSprite(const std::string& path) = 0;

    // --- High scores and statistics ---------------------------------------
    virtual const HighScoreList& HighScores() const = 0;
    // The row entered last in this run, -1 before any.
    virtual int HighScoreRank() const = 0;
    virtual const LifetimeStats& Stats() const = 0;
};
