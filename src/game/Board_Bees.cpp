#include "game/Board_Bees.h"

#include "game/Bee.h"
#include "game/BoardLayout.h"
#include "game/Eater.h"

Board_Bees::Board_Bees(BoardHost* host) : Board(host) {
    mName = "Board_Bees";
    BoardLayout layout;
    layout.Load("Levels\\Bees\\Layout.xml");
    ApplyLayout(layout);
    // The bees circle the hive (the creature), drawn with it in the object
    // layer over the chain.
    if (Eater* hive = EaterOf(0)) {
        for (int i = 0; i < 2; ++i) {
            mBees[i] = new Bee(this, "Levels\\Bees\\Bee", hive->mX, hive->mY, i * 180.0f);
            ObjectLayer().Add(mBees[i]);
        }
    }
}

void Board_Bees::Update() {
    if (Animating()) {
        mBeeAngle += kBeeTurn;
        if (mBeeAngle >= 360.0f) mBeeAngle -= 360.0f;
        for (int i = 0; i < 2; ++i)
            if (mBees[i] != nullptr) mBees[i]->mAngle = mBeeAngle + i * 180.0f;
    }
    Board::Update();
}

void Board_Bees::DrawBackground() { DrawLayoutBackground(); }
