#pragma once

#include <memory>
#include <string>

#include "core/Object.h"
#include "graphics/Rect.h"

class ObjectManager;
class Sprite;

// A caption (points, bonuses, combos) rendered once into a picture with an
// outline. It grows out of the point where it was released while gliding to
// its resting place, keeps clear of the other captions if asked, holds, and
// fades away.
class TextFloater : public Object {
public:
    TextFloater(const std::string& text, float x, float y, bool avoidOverlap, bool small, float red, float green,
                float blue, float alpha, float outlineRed, float outlineGreen, float outlineBlue);
    ~TextFloater() override;

    void Update() override;
    void Draw() override;

    // The board's floating-text layer: new captions join it (and keep clear of
    // the captions in it). Without a layer the creator owns the caption.
    static void SetLayer(ObjectManager* layer);
    static ObjectManager* Layer();
    // Makes `layer` the captions' layer while it lives and gives the previous
    // one back after (a board's captions go to the board's own layer).
    class ScopedLayer {
    public:
        explicit ScopedLayer(ObjectManager& layer) : mPrevious(Layer()) { SetLayer(&layer); }
        ~ScopedLayer() { SetLayer(mPrevious); }
        ScopedLayer(const ScopedLayer&) = delete;
        ScopedLayer& operator=(const ScopedLayer&) = delete;

    private:
        ObjectManager* mPrevious;
    };

    std::unique_ptr<Sprite> mSprite;
    float mScale = 0;
    bool mGrowing = true;
    float mStartX = 0, mStartY = 0;
    float mTargetX = 0, mTargetY = 0;
    int mHold = 160;
    Rect mRect;
    bool mSettled = false;
    float mAlpha = 1;
    // Picture size, kept for tests and layout.
    int mPictureWidth = 0, mPictureHeight = 0;

private:
    void Place(bool avoidOverlap);
};
