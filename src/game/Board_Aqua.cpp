#include "game/Board_Aqua.h"

#include <string>
#include <vector>

#include "game/GameAssets.h"
#include "game/Glorb.h"
#include "game/Track.h"
#include "graphics/DataFiles.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

Board_Aqua::Board_Aqua(BoardHost* host) : Board(host) {
    mName = "Board_Aqua";
    mSizeClass = 1;
    mOwnPass = true;
    std::vector<uint8_t> bytes;
    std::string path;
    const char* source = "Levels\\Aqua\\Track0.txt";
    if (DataFiles::Read(source, bytes)) path.assign(bytes.begin(), bytes.end());
    Track* track = AddTrack(path.empty() ? nullptr : path.c_str(), source);
    track->mTrackIndex = 0;
    track->mCovered.emplace_back(2070, 2240);
}

void Board_Aqua::DrawPiece(const char* path, float x, float y) {
    Sprite* sprite = GameAssets::GetSprite(path);
    if (sprite == nullptr) return;
    DrawScenery(*sprite, x + static_cast<float>(sprite->Width() / 2), y + static_cast<float>(sprite->Height() / 2));
}

void Board_Aqua::DrawBackground() {
    gGraphics.SetWhite();
    DrawPiece("Levels\\Aqua\\Background", 0.0f, 0.0f);
}

void Board_Aqua::DrawTheme() {
    auto drawBall = [](Glorb* ball) {
        ball->DrawShadow();
        ball->Draw();
    };
    // Under the bridge first, then the bridge, then the balls rolling on it.
    for (auto& track : mTracks) {
        for (Glorb* ball : track->Balls()) {
            ball->mDrawn = UnderBridge(ball->mDistance);
            if (ball->mDrawn) drawBall(ball);
        }
        if (Glorb* ball = track->Inserting()) {
            ball->mDrawn = UnderBridge(ball->mDistance);
            if (ball->mDrawn) drawBall(ball);
        }
    }
    gGraphics.SetWhite();
    DrawPiece("Levels\\Aqua\\Bridge", 229.0f, 311.51f);
    for (auto& track : mTracks) {
        for (Glorb* ball : track->Balls())
            if (!ball->mDrawn) drawBall(ball);
        if (Glorb* ball = track->Inserting())
            if (!ball->mDrawn) drawBall(ball);
    }
    gGraphics.SetWhite();
    DrawPiece("Levels\\Aqua\\Foreground1", 95.0f, 181.0f);
    DrawPiece("Levels\\Aqua\\Foreground2", 420.0f, 43.0f);
    DrawPiece("Levels\\Aqua\\Foreground3", 247.0f, 491.0f);
    // The creature at the hole.
    if (Sprite* enemy = GameAssets::GetSprite("Levels\\Aqua\\Enemy")) DrawScenery(*enemy, 635.0f, 347.0f);
    DrawShots();
}
