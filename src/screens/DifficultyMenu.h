#pragma once

#include <array>
#include <memory>

#include "core/ObjectManager.h"
#include "core/Random.h"
#include "gadgets/Gadget.h"
#include "gadgets/LightningBolt.h"
#include "journey/Journey.h"
#include "journey/TempleState.h"

class Button;
class JourneyHost;

// The temple screen, the journey's map: five floors, one per world, drawn in
// parallax layers and scrolled vertically. Worlds 1 to 4 have three doors
// each, world 5 one. The door to play next is shattered open by lightning
// and marked by a bobbing floater; clicking it starts its level group. After
// the door of world 5 the winning sequence plays: tremors, fireworks, the
// "you win" picture with growing outlines, and a continue button.
//
// The doors' state is the journey's temple block (the host's journey, or one
// of the screen's own without a host): the screen shows and animates it and
// can be made and dropped at any screen switch; the journey outlives it.
class DifficultyMenu : public Gadget {
public:
    static constexpr int kStartupDelay = 140;
    static constexpr float kScrollStep = 3.0f;
    static constexpr int kOpeningDelay = TempleState::kOpeningDelay;
    // The winning sequence's frame at which the continue button appears.
    static constexpr int kContinueFrame = 1000;
    static constexpr int kWorld5Door = 12;

    explicit DifficultyMenu(JourneyHost* host);
    ~DifficultyMenu() override;

    void Update() override;
    void Draw() override;
    void Notify(Object* sender) override;
    // Keys and pads: the focus order, where it starts, the way back.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;
    bool GoBack() override;
    void OnWheel(int delta) override;

    // Each time the screen is shown: nothing scrolls or opens for a while,
    // and it takes the wheel and the keys.
    void ResetForShowing();
    // The door's group is finished (the journey's rule, Journey::DoorCompleted),
    // shown at once.
    void DoorCompleted();
    void StartWin();
    void PlaceContinue();

    const TempleState& State() const { return mState; }
    // A loaded state (a won state brings the continue button up, and the
    // button of an earlier state goes).
    void SetState(const TempleState& state);
    int StartupDelay() const { return mStartupDelay; }
    int Flash() const { return mFlash; }
    int FragmentCount() const { return mFragments.Count(); }
    bool BoltActive() const { return mBolt != nullptr; }

    // The button a player clicks to go on: the open next door, or the
    // continue button of a won journey; null while there is none.
    Button* ButtonToGoOn() const;
    Button* DoorButton(int index) const { return index == kWorld5Door ? mWorld5 : mDoors[static_cast<size_t>(index)]; }
    Button* BackButton() const { return mBack; }

    // Geometry: the floor y of world w (0..4) and the x of a door slot.
    static float FloorY(int world);
    static float DoorX(int world, int slot);
    // The scroll that shows world w's floor.
    static float ScrollFor(int world);
    // The group number of a slot: the middle door is played first, then the
    // left, then the right.
    static int GroupOfSlot(int slot);
    static int NextSlot(int slot);

private:
    void OpenDoor(int index);
    void Shatter(int index);
    void WinStep();
    void PlaceDoors();
    void DrawBackButton();

    JourneyHost* mHost;
    Journey mOwnJourney;
    Journey& mJourney;
    TempleState& mState;
    int mStartupDelay = 0;
    int mFlash = 0;
    std::array<Button*, 12> mDoors{};
    Button* mWorld5 = nullptr;
    Button* mBack = nullptr;
    Button* mContinue = nullptr;
    ObjectManager mFragments;
    ObjectManager mFireworks;
    ObjectManager mOutlines;
    ObjectManager mFlames;
    int mFlameTimer = 0;
    std::unique_ptr<LightningBolt> mBolt;
    // Looks only: never the game's generator.
    Random mLooks{7411};
};
