#pragma once

#include <string>
#include <vector>

#include "gadgets/ColorRamp.h"
#include "gadgets/Gadget.h"

class Button;
class Font;
class JourneyHost;

// The high-score screen: the table of best journeys and the profile's
// lifetime statistics side by side on a strip twice the screen's width, which
// slides between the two views. The row entered last in this run glows. The
// lines are made once, when the screen is built.
class HSMenu : public Gadget {
public:
    static constexpr float kSlideStep = 15.0f;
    static constexpr int kFadeFrames = 50;

    explicit HSMenu(JourneyHost* host);
    ~HSMenu() override;

    void Update() override;
    void Draw() override;
    void Notify(Object* sender) override;
    // Keys and pads: the focus order, where it starts, the way back.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;
    bool GoBack() override;

    // Cuts text with "..." until it is at most maxWidth wide in font.
    static std::string Fit(const std::string& text, const Font& font, int maxWidth);

    bool ShowingScores() const { return mShowingScores; }
    bool Sliding() const { return mSliding; }
    float SlideOffset() const { return mSlideOffset; }
    Button* BackButton() const { return mBack; }
    Button* ViewStatsButton() const { return mViewStats; }
    Button* ViewScoresButton() const { return mViewScores; }
    const std::vector<std::string>& RankLines() const { return mRankLines; }
    const std::vector<std::string>& StatValues() const { return mStatValues; }

private:
    void DrawViewButton(Button* button, const char* picture, float alpha);

    JourneyHost* mHost;
    Button* mBack = nullptr;
    Button* mViewStats = nullptr;
    Button* mViewScores = nullptr;
    std::vector<std::string> mRankLines, mScoreLines, mStatLabels, mStatValues;
    ColorRamp mHighlight;
    int mRank = -1;
    float mTime = 0.0f;
    bool mShowingScores = true;
    bool mSliding = false;
    float mSlideOffset = 0.0f;
    int mFadeCountdown = 0;
};
