#pragma once

#include <string>

#include "core/Object.h"

class Board;

// A bee circling a point (the Bees board's hive): it sits kRadius from the
// centre at its angle, turned along its flight. The board turns the angle.
class Bee : public Object {
public:
    // The picture faces right (along +x); mirrored with the board.
    Bee(Board* board, std::string picture, float centreX, float centreY, float angle);

    void Draw() override;

    // Screen position and drawing turn (degrees) of the bee as drawn
    // unmirrored.
    float X() const;
    float Y() const;
    float Turn() const { return mAngle + 90.0f; }

    static constexpr float kRadius = 60.0f;

    std::string mPicture;
    float mCentreX = 0.0f, mCentreY = 0.0f;
    float mAngle = 0.0f;  // degrees, clockwise on screen from +x

private:
    Board* mBoard = nullptr;
};
