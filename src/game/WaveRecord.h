#pragma once

// One wave of balls as the level files describe it: how many balls, how many
// colours, how fast the chain runs and when the next wave may follow.
struct WaveRecord {
    int Count = 15;                      // balls in the wave (plus its robot)
    int Types = 3;                       // colours drawn from
    int Delay_Ticks = 25;                // ticks before the next wave may enter
    int Target_Track = -1;               // track position, -1 for every track
    int Robot_Trigger = 100000;          // most ordinary balls allowed for the next wave to enter
    float Speed = 1.0f;                  // normal speed, distance units per tick
    float Speed_Initial = 3.0f;          // during the initial rush
    float Speed_Fast = 1.6f;             // while more than 3/4 of the track is free ahead
    float Speed_Slow = 0.5f;             // while less than 1000 units are free ahead
    float Delay_Dist = 0.35f;            // track fraction the rear must pass before the next wave
    bool REPEAT = true;                  // played again when the queue runs out
    float Same_Type_Probability = 1.0f;  // chance (0..1) of repeating the previous colour
    int Max_Same_Type_Chain = 3;         // longest run of one colour
};
