#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "journey/HighScoreList.h"
#include "journey/JourneyEvents.h"
#include "journey/JourneyFile.h"
#include "journey/LifetimeStats.h"
#include "journey/TempleState.h"

class Board;
class IOBuffer;
class Random;

// The journey: everything a player's run through the temple keeps between
// screens, and its rules. The screens show it and change it only through
// the commands below (the temple screen animates the temple block it holds);
// the application owns one for the program's life and switches screens.
//
// State: score, lives, world, difficulty, the colour shuffle, the temple's
// doors, the door being played (its level group and the level in it), the
// level's progress and statistics, the board in play (not owned: the board
// belongs to the screen that draws it and is registered here while it
// plays), the high-score table and the profile's lifetime statistics.
//
// Rules: a life for every kLifeScoreStep points and for every finished door;
// doors open middle, left, right, then the next world; world 5's door ends in
// the win; the last life lost ends the journey (its save is emptied). Every
// counter stops at Counter::kMax. The save files are read and written here.
//
// Main thread only. The events object, when given, must outlive the journey.
class Journey {
public:
    static constexpr int kStartLives = 3;
    // Child's play keeps a hundred lives whatever happens.
    static constexpr int kChildDifficulty = 1;
    static constexpr int kChildLives = 100;
    // Used when a damaged save does not tell its difficulty.
    static constexpr int kDefaultDifficulty = 0;

    explicit Journey(JourneyEvents* events = nullptr);
    void SetEvents(JourneyEvents* events) { mEvents = events != nullptr ? events : &mNoEvents; }

    // --- Starting and leaving ----------------------------------------------
    // A new journey is chosen at this difficulty: a new colour shuffle, and
    // the temple starts afresh the next time it is shown (Begin).
    void Choose(int difficulty, Random& random);
    // The temple is shown: without a journey under way one begins (score 0,
    // three lives, world 1, the first door about to open).
    void Begin();
    // No journey under way any more (the next Begin starts one).
    void Drop() { mUnderWay = false; }
    bool UnderWay() const { return mUnderWay; }
    // After a game over the player goes on at the same door.
    void ResetScoreAndLives();
    // A new colour shuffle (any permutation of the eight ball colours).
    void Shuffle(Random& random);

    // --- The doors ---------------------------------------------------------
    // An open door was clicked: its group is played from its first level.
    void ChooseDoor(const std::string& groupName);
    // The door's group is finished: every door closes; one more life; the
    // next door (middle, left, right, then the next world's middle) opens
    // after a pause, or after world 5 the win begins. Nothing while a door
    // is still about to open.
    void DoorCompleted();
    // The winning sequence begins (once).
    void StartWin();
    bool Won() const { return mTemple.mWon; }
    // The door's group number (1..3) from its name ("World 2-3" gives 3).
    int DoorGroupNumber() const;
    void SetLevelGroup(const std::string& name, const std::vector<std::string>& levels);

    // --- In a level ---------------------------------------------------------
    // Points scored (0 or less do nothing); true when they earned a life.
    bool AddScore(int points);
    // True when the last life went: the journey is over.
    bool LoseLife();
    // A new level: progress and its statistics from zero.
    void StartLevelProgress();
    // Adds to the level's progress count; true once the bar is full.
    bool AddProgress(int amount);
    void SetProgressTarget(int target);
    // A level statistic by its place in the level's list (StatTable::LevelSlot).
    void CountLevelStat(int slot, int add);
    void MaxLevelStat(int slot, int value);
    void ZeroLevelStats() { mLevelStats.fill(0); }
    // The board being played (null between levels); the save writes it.
    void SetBoard(Board* board) { mBoard = board; }
    Board* BoardInPlay() const { return mBoard; }

    // --- Saving (paths in the framework's form) ----------------------------
    // The journey's file: writes the journey, and the board block when a
    // level is in play. gamePresent: a game screen is up (its block is written).
    bool Save(const std::string& path, bool gamePresent) const;
    void Write(IOBuffer& out, bool gamePresent) const;
    // The file holds a journey of a format this program reads.
    static bool HasSaved(const std::string& path);
    static void Clear(const std::string& path);
    // What a resume found.
    enum class Resume { kNothing, kTemple, kLevel, kDamaged };
    // Reads the file into the journey. kNothing: no journey of a known
    // format (the file is emptied). kTemple or kLevel: resumed; for a level
    // rebuild (which the caller gives) builds the saved level's board and
    // registers it, and the board's block is read into it. kDamaged: the
    // reason is in `why`; the journey is new and not under way, at the
    // saved difficulty when the file tells it (the default otherwise), with
    // the colour shuffle it had.
    Resume Load(const std::string& path, const std::function<Board*()>& rebuild, std::string* why = nullptr);
    Resume Read(IOBuffer& file, const std::function<Board*()>& rebuild, std::string* why = nullptr);
    // The profile's lifetime statistics file ("Stats.DAT").
    void LoadStats(const std::string& path);
    bool SaveStats(const std::string& path) const;

    // --- State (screens read it) ------------------------------------------
    int32_t mScore = 0;
    std::string mScoreText = "0";
    int32_t mLives = kStartLives;
    int32_t mWorld = 0;
    int32_t mDifficulty = kDefaultDifficulty;
    std::array<int, 8> mShuffle{0, 1, 2, 3, 4, 5, 6, 7};
    std::string mDoorGroup = "Null!";
    TempleState mTemple;
    int32_t mReserved = 0;

    // The door's level group and the level played in it.
    std::string mGroupName;
    std::vector<std::string> mLevels;
    int32_t mLevelIndex = 0;
    // The level's progress bar and statistics.
    int32_t mProgressCount = 0;
    int32_t mProgressTarget = JourneyFile::kMinProgressTarget;
    float mProgress = 0.0f;
    float mShownProgress = 0.0f;
    bool mLevelComplete = false;
    int32_t mLifeScore = 0;
    std::array<int32_t, StatTable::kLevelCount> mLevelStats{};

    HighScoreList mHighScores;
    LifetimeStats mStats;

private:
    JourneyFile ToFile(bool gamePresent) const;
    void FromFile(const JourneyFile& f);

    JourneyEvents mNoEvents;
    JourneyEvents* mEvents = &mNoEvents;
    bool mUnderWay = false;
    Board* mBoard = nullptr;
};
