#pragma once
#include <deque>
#include <vector>

#include "core/Random.h"
#include "gadgets/Gadget.h"
#include "game/QuickSpline.h"
#include "game/TrackPoint.h"
#include "graphics/Sprite.h"

class Button;
class TitleHost;

// The first screen: balls roll along a winding path under the title while
// the resources load and a loading bar fills; once loading is done the play
// button (the area of the "click here to play" picture) leads on.
class TitleScreen : public Gadget {
public:
    // A ball rolling along the title path.
    struct Ball {
        int colour = 0;   // ball strip index
        float frame = 0;  // 0..90
        int step = 0;     // index into the path points
        float x = -100, y = -100;
        float prevX = -100, prevY = -100;
    };

    // The play area's rectangle, and the loading bar's divisor.
    static constexpr float kPlayX = 200, kPlayY = 530, kPlayW = 400, kPlayH = 40;

    explicit TitleScreen(TitleHost* host);
    ~TitleScreen() override;

    void Update() override;
    void Draw() override;
    void Notify(Object* sender) override;
    // Keys and pads: the focus order and where it starts.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;
    // Loading has ended: the play button takes its place.
    void LoadingDone();

    bool IsLoading() const { return mLoading; }
    Button* PlayButton() const { return mPlayButton; }
    const std::vector<TrackPoint>& PathPoints() const { return mPathPoints; }
    const std::deque<Ball>& Balls() const { return mBalls; }
    // How many times play was chosen.
    int PlayChosen() const { return mPlayChosen; }
    // The rotation a ball is drawn with, degrees.
    static float BallAngle(const Ball& ball);
    // The title path text (28 segments).
    static const char* PathText();

private:
    TitleHost* mHost;
    Sprite mBackground, mBarGray, mBarFull, mClickToPlay, mOverlay;
    Button* mPlayButton = nullptr;
    bool mLoading = true;
    QuickSpline mPath;
    std::vector<TrackPoint> mPathPoints;
    std::deque<Ball> mBalls;  // newest first
    // The rolling balls' colours and phases. The title runs for as long as
    // loading takes, so it must not draw on the game's generator: a seeded run
    // would then depend on the machine's speed.
    Random mRandom{1999};
    int mPlayChosen = 0;
};
