/*
 * Runs the title screen: rolls a stream of balls along a fixed path while loading goes on, then
 * offers a play button that starts the transition to the main menu. The constructor turns the path
 * text into a list of points, Update moves each ball one point at a time and adds new ones, and
 * Draw places them between background and overlay. LoadingDone ends the loading phase by creating
 * the button, whose clicks arrive in Notify. A null host is allowed: then no balls roll, the bar
 * stays empty and play does nothing.
 */
#include "screens/TitleScreen.h"

#include <algorithm>
#include <cmath>

#include "core/Console.h"
#include "core/Random.h"
#include "gadgets/Button.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteStrip.h"
#include "screens/TitleHost.h"

namespace {

// The title path: in from below the bottom-left, a few lazy loops across the
// lower screen under the logo, out below the bottom-right. Vector-export
// style, y upward with a 600-pixel height.
const char* const kTitlePath =
    "%%Note:\r\n"
    "155.8247 -54.1412 m\r\n"
    "153.1873 -43.4510 150.1375 -12.3569 140.0000 10.0000 c\r\n"
    "129.8625 32.3569 106.6667 56.6667 95.0000 80.0000 c\r\n"
    "83.3333 103.3333 67.5000 129.1667 70.0000 150.0000 c\r\n"
    "72.5000 170.8333 90.8333 194.1667 110.0000 205.0000 c\r\n"
    "129.1667 215.8333 165.0000 220.8333 185.0000 215.0000 c\r\n"
    "205.0000 209.1667 225.0000 187.5000 230.0000 170.0000 c\r\n"
    "235.0000 152.5000 226.6667 121.6667 215.0000 110.0000 c\r\n"
    "203.3333 98.3333 170.8333 92.5000 160.0000 100.0000 c\r\n"
    "149.1667 107.5000 141.6667 140.0000 150.0000 155.0000 c\r\n"
    "158.3333 170.0000 185.0000 185.8333 210.0000 190.0000 c\r\n"
    "235.0000 194.1667 275.0000 190.0000 300.0000 180.0000 c\r\n"
    "325.0000 170.0000 340.0000 142.5000 360.0000 130.0000 c\r\n"
    "380.0000 117.5000 400.0000 105.0000 420.0000 105.0000 c\r\n"
    "440.0000 105.0000 463.3333 117.5000 480.0000 130.0000 c\r\n"
    "496.6667 142.5000 501.6667 168.3333 520.0000 180.0000 c\r\n"
    "538.3333 191.6667 568.3333 200.8333 590.0000 200.0000 c\r\n"
    "611.6667 199.1667 638.3333 189.1667 650.0000 175.0000 c\r\n"
    "661.6667 160.8333 666.6667 128.3333 660.0000 115.0000 c\r\n"
    "653.3333 101.6667 624.1667 90.8333 610.0000 95.0000 c\r\n"
    "595.8333 99.1667 573.3333 123.3333 575.0000 140.0000 c\r\n"
    "576.6667 156.6667 599.1667 183.3333 620.0000 195.0000 c\r\n"
    "640.8333 206.6667 679.1667 214.1667 700.0000 210.0000 c\r\n"
    "720.8333 205.8333 738.3333 188.3333 745.0000 170.0000 c\r\n"
    "751.6667 151.6667 746.6667 119.1667 740.0000 100.0000 c\r\n"
    "733.3333 80.8333 715.8333 69.1667 705.0000 55.0000 c\r\n"
    "694.1667 40.8333 683.3333 29.1667 675.0000 15.0000 c\r\n"
    "666.6667 0.8333 660.5265 -14.9167 655.0000 -30.0000 c\r\n"
    "649.4735 -45.0833 644.0341 -67.9166 641.8409 -75.4999 c\r\n";

}  // namespace

const char* TitleScreen::PathText() { return kTitlePath; }

TitleScreen::TitleScreen(TitleHost* host) : mHost(host) {
    mName = "titlescreen";
    // The host receives the screen before its pictures and path are loaded, so at this point it
    // can only take note of it.
    if (mHost) mHost->TitleShown(this);
    if (mHost) mHost->PlayMusic(MusicPiece::kTitle);
    SetFullScreen();
    mBackground.Load("Graphics\\Titlescreen\\Background");
    mBarGray.Load("Graphics\\Titlescreen\\Loading-Gray");
    mBarFull.Load("Graphics\\Titlescreen\\Loading-Full");
    mClickToPlay.Load("Graphics\\Titlescreen\\ClickHereToPlay");
    mOverlay.Load("Graphics\\Titlescreen\\BurstersOverlay");
    mLoading = true;
    // The path must be loaded before it is resampled; the resulting points are what a ball's step
    // counts through.
    mPath.LoadPath(kTitlePath);
    mPath.Resample(mPathPoints, 1.0f);
}

TitleScreen::~TitleScreen() {
    if (mHost) mHost->TitleClosed(this);
}

// Existing balls move first and a new one is added afterwards, so a new ball makes its first step
// in the next update. Until then it waits at (-100, -100), outside the picture.
void TitleScreen::Update() {
    const int pointCount = static_cast<int>(mPathPoints.size());
    for (auto it = mBalls.begin(); it != mBalls.end();) {
        Ball& b = *it;
        b.frame += 2;
        // Keeps the phase within 90: 89.5 goes to 91.5 and then 1.5. Exactly 90 is left standing,
        // and Draw shows it as frame 0.
        if (b.frame > 90) b.frame -= 90;
        ++b.step;
        // The old position is kept because BallAngle takes the rolling direction from the last
        // move.
        b.prevX = b.x;
        b.prevY = b.y;
        if (b.step < pointCount) {
            b.x = mPathPoints[static_cast<size_t>(b.step)].x;
            b.y = mPathPoints[static_cast<size_t>(b.step)].y;
            ++it;
        } else {
            // A ball past the last point is removed; erase returns the next one, so the iterator
            // must not be advanced as well.
            it = mBalls.erase(it);
        }
    }
    // Without a host this is 0, so the check below also guards the host calls inside the block.
    const int loaded = mHost ? std::min(mHost->LoadedBallStrips(), 8) : 0;
    // The front ball is the newest. It starts at step 0 and passes 31 after 32 updates, so balls
    // follow each other 32 path points apart.
    if (loaded > 0 && (mBalls.empty() || mBalls.front().step > 31)) {
        Ball b;
        // Only strips already loaded may roll: the first entries of the shuffle.
        b.colour = std::clamp(mHost->ShuffledBallStrip(mRandom.Int(loaded)), 0, 7);
        // A random starting phase keeps neighbouring balls from turning in step.
        b.frame = mRandom.Float(90);
        mBalls.push_front(b);
    }
}

// Gives the direction of the last move, with y growing downward: right gives 360, down 450 (the
// same as 90), left 180 and up 270.
float TitleScreen::BallAngle(const Ball& b) {
    const float dx = b.x - b.prevX, dy = b.y - b.prevY;
    return static_cast<float>(std::atan2(dx, -dy) * 180.0 / M_PI) + 270.0f;
}

// The order makes the layers: the balls roll over the background but pass beneath the overlay, and
// the bar or the click picture comes last.
void TitleScreen::Draw() {
    gGraphics.Clear(0x00000000u);
    mBackground.DrawAt(0, 0);
    if (mHost) {
        for (const Ball& b : mBalls) {
            SpriteStrip& strip = mHost->BallStrip(b.colour);
            int frame = static_cast<int>(b.frame);
            if (frame < 0 || frame > 89) frame = 0;
            if (Sprite* s = strip.Frame(frame)) s->DrawRotated(b.x, b.y, BallAngle(b), 0.6f);
        }
    }
    mOverlay.DrawCentered(405, 240);
    if (mLoading) {
        mBarGray.DrawCentered(400, 550);
        // The full bar is placed by its top-left corner, so half its size is taken off to lay it
        // over the centred gray one.
        const float fraction = mHost ? mHost->LoadBarFraction() : 0.0f;
        if (fraction > 0)
            mBarFull.DrawPartial(400.0f - mBarFull.Width() / 2.0f, 550.0f - mBarFull.Height() / 2.0f, fraction, 1);
    } else {
        mClickToPlay.DrawCentered(400, 550);
    }
}

void TitleScreen::LoadingDone() {
    // The button is made only once; a repeated call merely sets its rectangle and the flag again.
    if (!mPlayButton) {
        mPlayButton = new Button();
        mPlayButton->SetListener(this, true);
    }
    mPlayButton->SetRect(Rect{kPlayX, kPlayY, kPlayW, kPlayH});
    mLoading = false;
}

void TitleScreen::Notify(Object* sender) {
    // While loading, mPlayButton is null and would match a null sender, so it is tested
    // separately.
    if (sender != mPlayButton || !mPlayButton || !mHost) return;
    // A second click while the ball grows changes nothing.
    if (mHost->TransitionRunning()) return;
    // Counts only accepted clicks, as those during a transition have already returned.
    ++mPlayChosen;
    Log("Title screen: play chosen");
    mHost->StartTransition(TitleHost::kSwitchToMainMenu);
}

// ------------------------------------------------------------ keys and pads

void TitleScreen::FocusOrder(std::vector<Gadget*>& out) {
    if (mPlayButton != nullptr) out = {mPlayButton};
}

// Null until LoadingDone has made the button.
Gadget* TitleScreen::DefaultFocus() { return mPlayButton; }
