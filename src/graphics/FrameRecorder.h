#pragma once

#include <cstdint>
#include <vector>

#include "graphics/FrameRecord.h"

class GLRenderer;
struct ColoredVertex;

// Stands between the OpenGL backend and the renderer. On a target that keeps
// its pixels from one frame to the next (an offscreen target, or a window
// whose driver keeps its back buffer), the frame's commands are recorded
// instead of sent, compared with the last frame's at the end, and only the
// rectangles where the two differ are drawn again, clipped to them. A
// software rasteriser pays for every pixel it fills, so a title screen where
// only a few balls roll costs a small part of a whole frame.
//
// Elsewhere every call goes straight to the renderer.
class FrameRecorder {
public:
    // A rectangle of target pixels, top-down.
    struct Pass {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Pass& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    };
    // The side of the square cells the region is made of, in target pixels.
    static constexpr int kCell = 4;

    explicit FrameRecorder(GLRenderer& renderer);
    ~FrameRecorder();

    // A frame of width x height target pixels showing logical units starts.
    // keeps: the target still holds what the last frame left on it.
    void BeginFrame(int width, int height, int logicalWidth, int logicalHeight, bool keeps);
    // The target's pixels are no longer the last frame's (the device was made
    // again, the window changed): the next frame is drawn whole.
    void Forget();
    // Sends everything recorded. The first send of a frame draws only what
    // changed since the last frame; later ones draw what follows in full.
    void Commit();
    // Commits and keeps this frame's record to compare the next one with.
    void EndFrame();

    bool Recording() const { return mRecording; }
    // Target pixels the last committed frame drew again (all of them for a whole redraw).
    long long LastRedrawnPixels() const { return mRedrawn; }

    void BindTexture(unsigned name);
    void SetAddressMode(unsigned name, int mode);
    void SetTextureNearest(unsigned name, bool nearest);
    void SetBlend(bool on);
    bool BlendOn() const;
    void SetSolidColor(bool on);
    void SetColor(float r, float g, float b, float a);
    void ResetState();
    void Clear(uint32_t argb);
    // pieceEnds: where each sprite or glyph of a gathered list ends (vertex
    // counts); they are what the next frame is compared by.
    void DrawTextured(const float* vertices, int count, int primitive, const std::vector<int>* pieceEnds = nullptr);
    void DrawSprites(const float* vertices, int count, const std::vector<int>* pieceEnds = nullptr);
    void DrawColored(const ColoredVertex* vertices, int count, int primitive);

    // The rectangles of target pixels to draw again for these damaged boxes
    // (logical units, scale target pixels per unit): the cells of kCell
    // pixels any box can touch (grown to whole pixels and one more around),
    // grown further until every box of whole (pieces drawn whole or not at
    // all) lies inside them or clear of them, as rectangles that do not
    // overlap (a pixel drawn twice would be blended twice). One rectangle of
    // the whole target when they would cover more than wholeShare of it.
    static std::vector<Pass> Region(const std::vector<FrameRecord::Box>& damage,
                                    const std::vector<FrameRecord::Box>& whole, float scaleX, float scaleY, int width,
                                    int height, double wholeShare = 0.5);

private:
    // Sends the commands from index from on, only inside the region's rectangles when given.
    void Replay(size_t from, const std::vector<Pass>* clips);
    // primitive < 0: the command's own.
    void Draw(const FrameRecord::Command& c, const float* data, int count, int primitive = -1);
    // Appends the part of a cuttable piece (count vertices v) inside area, as two triangles.
    void AppendCut(const float* v, int count, int stride, int at, const FrameRecord::Box& box,
                   const FrameRecord::Box& area);
    void OnUpload(unsigned name);
    // Target pixels per logical unit.
    void Scale(float& sx, float& sy) const;

    GLRenderer& mRenderer;
    FrameRecord mRecords[2];
    int mCurrent = 0;
    bool mRecording = false;
    // The other record is what the target holds now.
    bool mPreviousValid = false;
    size_t mCommitted = 0;
    int mWidth = 0, mHeight = 0, mLogicalWidth = 0, mLogicalHeight = 0;
    long long mRedrawn = 0;
    std::vector<float> mScratch;
    std::vector<FrameRecord::Box> mAreas;
};
