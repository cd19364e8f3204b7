/*
 * Runs a single level without the menus. Parse stores the switches; AfterUpdate builds the game on
 * its first call after loading and keeps it in the caller's pointer, and later calls run the
 * checks and then the bot. The bot reads the board directly but acts only through queued window
 * events. Summary reads the game's totals.
 */
#include "screens/LevelPlay.h"

#include <cstdio>
#include <cstdlib>

#include "app/App.h"
#include "core/Console.h"
#include "game/Board.h"
#include "game/ChainCheck.h"
#include "game/Track.h"
#include "graphics/Graphics.h"
#include "platform/SyntheticInput.h"
#include "screens/Game.h"

void LevelPlay::Parse(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Taking a value moves i past it, so the loop does not read it as a switch. A switch at
        // the very end gets an empty string, which atoi turns into 0: a trailing --world gives
        // world 1.
        auto value = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };
        if (a == "--play-level") {
            mLevel = value();
        } else if (a == "--world") {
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

Game* LevelPlay::ShowGame(App& app) {
    Game* game = new Game;
    // The switch counts worlds from 1 and the game from 0, so --world 3 is stored as 2.
    game->mWorld = mWorld - 1;
    game->mDifficulty = mDifficulty;
    game->mLives = 3;
    game->mRepeatGroup = true;
    game->SetLevelGroup("Practice", {mLevel});
    // Calling an empty std::function throws, so a missing hook is skipped.
    if (mPrepareGame) mPrepareGame(*game);
    game->StartLevel();
    app.mGadgets.Add(game);
    // The game is returned even without a board, so AfterUpdate does not build it again; the
    // checks and the bot's thinking skip a null board.
    if (game->mBoard == nullptr) Log("No board for level %s", mLevel.c_str());
    return game;
}

void LevelPlay::AfterUpdate(App& app, Game*& game) {
    if (!Active()) return;
    if (game == nullptr) {
        if (app.mLoading) return;
        game = ShowGame(app);
        return;
    }
    // The checks come first, so the bot does not think about a board that has just failed them.
    if (mCheck) RunChecks(*game);
    if (mBot) RunBot(app, *game);
}

void LevelPlay::RunChecks(Game& game) const {
    if (game.mBoard == nullptr) return;
    for (size_t t = 0; t < game.mBoard->mTracks.size(); ++t) {
        std::string problem;
        if (!ChainCheck::Check(*game.mBoard->mTracks[t], &problem)) {
            Log("Chain check failed on track %d: %s", static_cast<int>(t), problem.c_str());
            // Both messages go out before the abort, which ends the process without running
            // destructors or exit handlers.
            std::fprintf(stderr, "Chain check failed on track %d: %s\n", static_cast<int>(t), problem.c_str());
            std::abort();
        }
    }
}

void LevelPlay::RunBot(App& app, Game& game) {
    std::vector<EventRecord> records;
    EventTranslator& translator = app.Translator();
    // Scales a coordinate and rounds it to the nearest pixel by adding a half before the cut: 101
    // at scale 1.6 is 161.6, then 162.1, giving 162.
    auto px = [](float x) { return static_cast<int>(x * gGraphics.mScaleX + 0.5f); };
    auto py = [](float y) { return static_cast<int>(y * gGraphics.mScaleY + 0.5f); };
    // A press is always let go on the next update, as a click is.
    if (mBotPressed) {
        // Releases are handled ahead of the board and pause tests, so a button pressed just before
        // a pause is still let go. The bot does not think in an update that releases.
        SyntheticInput::Button(translator, -1, false, translator.LastX(), translator.LastY(), records);
        mBotPressed = false;
    } else if (mBotRightPressed) {
        SyntheticInput::Button(translator, 1, false, translator.LastX(), translator.LastY(), records);
        mBotRightPressed = false;
    } else if (game.mBoard != nullptr && !game.mPaused) {
        Bot::Action action = mBotPlayer.Think(*game.mBoard);
        if (action.move) SyntheticInput::Move(translator, px(action.x), py(action.y), 0, records);
        // A swap wins when an action asks for both; the shot is then dropped for this update.
        if (action.swap) {
            SyntheticInput::Button(translator, 1, true, translator.LastX(), translator.LastY(), records);
            mBotRightPressed = true;
        } else if (action.fire) {
            SyntheticInput::Button(translator, -1, true, translator.LastX(), translator.LastY(), records);
            mBotPressed = true;
        }
    }
    // Events are queued in the order gathered, so a move goes ahead of the press from the same
    // action.
    for (const EventRecord& r : records) app.QueueEvent(app.MainWindow().Id(), r.message, r.p1, r.p2);
}

std::string LevelPlay::Summary(const Game* game, uint32_t ticks) const {
    char line[200];
    // Without a game the totals read 0, while the ticks are still reported. Text beyond 199
    // characters would be cut.
    std::snprintf(line, sizeof line, "Summary: won %d lost %d score %d ticks %u popped %d launched %d",
                  game != nullptr ? game->mLevelsWon : 0, game != nullptr ? game->mLivesLost : 0,
                  game != nullptr ? game->mScore : 0, ticks, game != nullptr ? game->mTotalPopped : 0,
                  game != nullptr ? game->mTotalLaunched : 0);
    return line;
}

