/*
 * Plays levels chosen on the command line, with an optional bot that acts through synthetic input
 * events. Parse fills the settings; AfterUpdate then makes the game once loading is over and, on
 * later updates, runs the chain checks before the bot. The bot queues its events on the main
 * window instead of changing the game directly. Absorb banks a closed game's counters and Summary
 * adds the current game's to them, so a game already absorbed must not be passed to Summary as
 * well.
 */
#include "app/LevelPlay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/App.h"
#include "core/Console.h"
#include "gadgets/Button.h"
#include "gadgets/Gadget.h"
#include "game/Board.h"
#include "game/ChainCheck.h"
#include "game/Track.h"
#include "graphics/Graphics.h"
#include "input/MouseButton.h"
#include "platform/SyntheticInput.h"
#include "screens/Game.h"
#include "screens/LevelUp.h"

void LevelPlay::Parse(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so a value is never read as an option
        // itself. At the end of the list it gives an empty string, which atoi turns into 0.
        auto value = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };
        if (a == "--play-level") {
            mLevel = value();
        } else if (a == "--world") {
            // Clamped to 1-5: 9 becomes 5, and text without a leading number reads as 0 and
            // becomes 1.
            int w = std::atoi(value().c_str());
            mWorld = w < 1 ? 1 : w > 5 ? 5 : w;
        } else if (a == "--difficulty") {
            int d = std::atoi(value().c_str());
            mDifficulty = d < 0 ? 0 : d > 2 ? 2 : d;
        } else if (a == "--bot") {
            mBot = true;
        } else if (a == "--fast") {
            mFast = true;
        } else if (a == "--check") {
            mCheck = true;
        }
    }
}

// The settings, the one-level group and the mPrepareGame hook all come before StartLevel, so the
// level starts with them in place.
Game* LevelPlay::ShowGame(App& app) {
    Game* game = new Game;
    // The option counts worlds from 1, the model from 0: world 3 is stored as 2.
    game->Model().mWorld = mWorld - 1;
    game->Model().mDifficulty = mDifficulty;
    game->Model().mLives = Journey::kStartLives;
    game->mRepeatGroup = true;
    game->SetLevelGroup("Practice", {mLevel});
    if (mPrepareGame) mPrepareGame(*game);
    game->StartLevel();
    app.mGadgets.Add(game);
    // A missing board is only logged. The game is still returned, so RunChecks and RunBot test the
    // board for null themselves.
    if (game->mBoard == nullptr) Log("No board for level %s", mLevel.c_str());
    return game;
}

// Setting game changes the caller's own pointer, which stops a second game from being made on the
// next update. Checks and bot wait until the update after the game is made.
void LevelPlay::AfterUpdate(App& app, Game*& game, LevelUp* panel, bool transitionRunning) {
    if (Active() && game == nullptr) {
        if (app.mLoading) return;
        game = ShowGame(app);
        return;
    }
    if (mCheck && game != nullptr) RunChecks(*game);
    if (mBot) RunBot(app, game, panel, transitionRunning);
}

// Counters add up over games but the score is replaced: games scoring 500 and then 300 leave 300.
// Call it once per game, while the game still exists.
void LevelPlay::Absorb(const Game& game) {
    mWon += game.mLevelsWon;
    mLost += game.mLivesLost;
    mScore = game.Model().mScore;
    mPopped += game.mTotalPopped;
    mLaunched += game.mTotalLaunched;
    mSpecials += game.mTotalSpecials;
    mBonuses += game.mTotalBonuses;
}

void LevelPlay::RunChecks(Game& game) const {
    if (game.mBoard == nullptr) return;
    for (size_t t = 0; t < game.mBoard->Tracks().size(); ++t) {
        std::string problem;
        // The first broken chain ends the process, so the state that failed is not played on. The
        // message goes to stderr as well as the log.
        if (!ChainCheck::Check(*game.mBoard->Tracks()[t], &problem)) {
            Log("Chain check failed on track %d: %s", static_cast<int>(t), problem.c_str());
            std::fprintf(stderr, "Chain check failed on track %d: %s\n", static_cast<int>(t), problem.c_str());
            std::abort();
        }
    }
}

bool LevelPlay::NameAsked(const App& app) {
    const Gadget* focus = app.mFocusGadget;
    return focus != nullptr && std::strcmp(focus->Name(), "editbox") == 0 && focus->mParent != nullptr &&
           (std::strcmp(focus->mParent->Name(), "enteryourname") == 0 ||
            std::strcmp(focus->mParent->Name(), "usermenu") == 0);
}

// At most one branch acts per update, and the order is the priority: releasing a held button comes
// before everything else, and play on the board comes last.
void LevelPlay::RunBot(App& app, Game* game, LevelUp* panel, bool transitionRunning) {
    std::vector<EventRecord> records;
    EventTranslator& translator = app.Translator();
    // Bot targets are in logical coordinates while synthetic input takes window ones. The other
    // axis is passed as 0 and its result dropped.
    auto px = [](float x) {
        int wx = 0, wy = 0;
        gGraphics.LogicalToWindow(x, 0, wx, wy);
        return wx;
    };
    auto py = [](float y) {
        int wx = 0, wy = 0;
        gGraphics.LogicalToWindow(0, y, wx, wy);
        return wy;
    };
    // A press is always let go on the next update, as a click is.
    if (mBotPressed) {
        SyntheticInput::Button(translator, kMouseLeft, false, translator.LastX(), translator.LastY(), records);
        mBotPressed = false;
    } else if (mBotRightPressed) {
        SyntheticInput::Button(translator, kMouseRight, false, translator.LastX(), translator.LastY(), records);
        mBotRightPressed = false;
    } else if (NameAsked(app)) {
        // A name is asked (the name entry, or a new profile's name): the bot
        // types its own, then accepts it on the next update.
        if (mNameField != app.mFocusGadget) {
            // Remembering the field keeps the name from being typed on every update: the first
            // update types, the second sends Return, and later ones send nothing while the focus
            // stays there.
            mNameField = app.mFocusGadget;
            SyntheticInput::Text(translator, "Bot", records);
            mReturnPending = true;
        } else if (mReturnPending) {
            SyntheticInput::Key(translator, "Return", records);
            mReturnPending = false;
        }
    } else if (transitionRunning || Gadget::sPressCount > 0) {
        // Screens are changing, or someone else (a script) holds a button
        // down: the bot keeps its hands off the pointer.
    } else if (panel != nullptr) {
        // A level-up or game-over panel: Continue once every row is out.
        Button* next = panel->ContinueButton();
        if (panel->RowsShown() >= LevelUp::kRows && next != nullptr && !next->mDisabled) {
            // Aims at the button's centre: x 100 with width 50 gives 125.
            const float x = next->mRect.x + next->mRect.width / 2, y = next->mRect.y + next->mRect.height / 2;
            SyntheticInput::Move(translator, px(x), py(y), 0, records);
            SyntheticInput::Button(translator, -1, true, px(x), py(y), records);
            mBotPressed = true;
        }
    } else if (Button* door = mTempleButton ? mTempleButton() : nullptr) {
        // The temple: the open door (or continue once the journey is won).
        const float x = door->mRect.x + door->mRect.width / 2, y = door->mRect.y + door->mRect.height / 2;
        SyntheticInput::Move(translator, px(x), py(y), 0, records);
        SyntheticInput::Button(translator, -1, true, px(x), py(y), records);
        mBotPressed = true;
    } else if (game != nullptr && game->mBoard != nullptr && !game->mPaused) {
        Bot::Action action = mBotPlayer.Think(*game->mBoard);
        if (action.move) SyntheticInput::Move(translator, px(action.x), py(action.y), 0, records);
        // A swap wins when the bot asks for both; the shot is dropped, and Think is asked afresh
        // after the update that releases the button.
        if (action.swap) {
            SyntheticInput::Button(translator, kMouseRight, true, translator.LastX(), translator.LastY(), records);
            mBotRightPressed = true;
        } else if (action.fire) {
            SyntheticInput::Button(translator, kMouseLeft, true, translator.LastX(), translator.LastY(), records);
            mBotPressed = true;
        }
    }
    // Queued in the order they were made, so a move arrives before the press that depends on it.
    for (const EventRecord& r : records) app.QueueEvent(app.MainWindow().Id(), r.message, r.p1, r.p2);
}

// With two wins banked and one in the current game it reports three. A null game leaves the banked
// totals and the last absorbed score.
std::string LevelPlay::Summary(const Game* game, uint32_t ticks) const {
    char line[280];
    // Games closed earlier in the run count too; the score is the last one's.
    std::snprintf(
        line, sizeof line, "Summary: won %d lost %d score %d ticks %u popped %d launched %d specials %d bonuses %d",
        mWon + (game != nullptr ? game->mLevelsWon : 0), mLost + (game != nullptr ? game->mLivesLost : 0),
        game != nullptr ? game->Model().mScore : mScore, ticks, mPopped + (game != nullptr ? game->mTotalPopped : 0),
        mLaunched + (game != nullptr ? game->mTotalLaunched : 0),
        mSpecials + (game != nullptr ? game->mTotalSpecials : 0),
        mBonuses + (game != nullptr ? game->mTotalBonuses : 0));
    // The stage is joined outside the fixed buffer, so its length cannot cut the line short.
    return std::string(line) + " stage " + (mStage.empty() ? std::string("0-0") : mStage);
}
