#pragma once

#include <string>

#include "screens/ScreenHost.h"

class MainMenu;
class OptionsMenu;
class ProfileManager;

// What the menus (the main menu, the options panel, the in-game menu and
// the profile screen) need from the application: message boxes, the
// profiles, the saved journey, the journey a new game starts, the options
// panel, and quitting or restarting the program.
class MenuHost : public virtual ScreenHost {
public:
    // The game's own modal message box; kind "YESNO" (any letter case) gives
    // YES and NO, anything else OK. Answers 1 for OK or YES, 0 for NO.
    virtual int ShowMessageBox(const std::string& caption, const std::string& text, const std::string& kind) = 0;

    // --- Profiles ------------------------------------------------------------
    virtual ProfileManager& Profiles() = 0;
    // The profile screen; answers 1 when a profile was chosen or made.
    // start-up: opened by itself from the main menu, shown only without profiles.
    virtual int RunProfileScreen(bool startUp) = 0;

    // --- The journey -----------------------------------------------------------
    // The profile's save holds a journey of this version.
    virtual bool HasSavedJourney() = 0;
    // Resume: back to where the saved journey was.
    virtual void LoadJourney() = 0;
    // Leaving the game or the temple for the main menu: the journey is saved
    // where it stands (Resume comes back to it) and the game closes.
    virtual void SaveJourney() = 0;
    // A difficulty was chosen: the next temple starts a new journey at that
    // difficulty, with colours of its own.
    virtual void StartNewJourney(int difficulty) = 0;
    // The same door again from its first level: score 0 and three lives.
    virtual void ResetScoreAndLives() = 0;
    // A game over asked the main menu to offer its door again; asking clears it.
    virtual bool TakeContinueAtDoorQuestion() = 0;

    // --- Panels and the program ----------------------------------------------
    // The options panel on top of whatever is shown.
    virtual void ShowOptions() = 0;
    // The screen is going away (killed or deleted).
    virtual void MainMenuClosed(MainMenu* menu) = 0;
    virtual void OptionsClosed(OptionsMenu* panel) = 0;
    virtual void Quit() = 0;
    // Ends the program and starts it again (a new drawing mode).
    virtual void Restart() = 0;
};
