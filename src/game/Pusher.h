#pragma once

#include <memory>

#include "game/Glorb.h"
#include "game/WaveRecord.h"

// The robot at the rear of each wave that pushes its balls along the track.
class Pusher : public Glorb {
public:
    explicit Pusher(std::shared_ptr<WaveRecord> wave);

    void Update() override;
    void Draw() override;
    void DrawShadow() override;

    std::shared_ptr<WaveRecord> mWave;  // shared with the track's queue
    Pusher* mNextHead = nullptr;        // robot of the next driven segment ahead
    float mFreeGap = -1.0f;             // free distance to that head, -1 when none
    int mCountdown = 0;
    float mStoredSpeed = 0.0f;  // the wave's Speed at creation
};
