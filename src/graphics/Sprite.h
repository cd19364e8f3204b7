#pragma once

#include "graphics/Matrix.h"
#include "graphics/Rect.h"
#include "graphics/SWHelper.h"
#include "graphics/Shader.h"
#include "graphics/UVRect.h"
#include "graphics/VertexBuffer2D.h"

#include <memory>
#include <string>
#include <vector>

class Image;
class Texture;

// A picture made ready for drawing: one texture (or tiles for a large picture)
// and a quad centred on the sprite's own origin.
class Sprite {
public:
    Sprite();
    virtual ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    bool Load(const std::string& filename);
    void SetImage(const Image* image);
    void SetImage(const Image* image, float x, float y, float w, float h);
    // Shows a rectangle (pixels) of a texture that belongs to someone else.
    void FromTexture(Texture* texture, float x, float y, float w, float h);
    void Release();

    void Draw(const Matrix& matrix);
    void DrawAt(float x, float y);
    void DrawCentered(float x, float y);
    void DrawRotated(float x, float y, float degrees, float scale);
    void DrawPartial(float x, float y, float fraction, int direction);
    // Opacity of the sprite's pixel (x, y) in 0..1.
    float GetAlpha(int x, int y);

    bool IsReady() const { return mReady; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Texture* GetTexture() const { return mTexture; }
    const UVRect& GetUV() const { return mUV; }
    size_t PieceCount() const { return mPieces.size(); }
    const TexturedVertex* Quad() const { return mQuad.textured.data(); }
    // Safe mode: the runs of pixels with alpha above 5, row by row.
    const std::vector<Compatibility::SpriteRun>& Runs() const { return mRuns; }
    // Rectangles (in the picture's pixels) that together hold every pixel that
    // is not fully transparent and every pixel beside one, built from square
    // cells of the given size and merged; they may also hold transparent
    // pixels. Empty for an empty picture.
    static std::vector<Rect> CoverOf(const Image& image, int cell);
    // The rectangles drawn instead of the whole quad; empty when the whole
    // quad is drawn.
    const std::vector<Rect>& Cover() const { return mCover; }

    bool mReady = false;
    int mWidth = 0;
    int mHeight = 0;
    bool mBordered = false;

protected:
    // Called at the start of every draw.
    virtual void OnDraw() {}
    void Realize(const Image& image);
    void BuildQuad();
    void BuildAlphaMap();
    void BuildRuns();
    void BuildCover(const Image& image);

    struct Piece {
        std::unique_ptr<Texture> texture;
        Rect rect;
        UVRect uv;
    };
    Texture* mTexture = nullptr;
    std::unique_ptr<Texture> mOwnTexture;
    bool mBorrowed = false;
    std::vector<Piece> mPieces;
    UVRect mUV;
    VertexBuffer2D mQuad;
    Shader mShader;
    std::vector<uint8_t> mAlphaMap;
    int mAlphaWidth = 0, mAlphaHeight = 0;
    bool mAlphaBuilt = false;
    std::vector<Compatibility::SpriteRun> mRuns;
    // A large picture that is mostly fully transparent (a frame around the
    // screen) is drawn as the few rectangles that hold its visible pixels when
    // it lands texel for pixel: the same picture, without blending hundreds of
    // thousands of invisible pixels every frame.
    std::vector<Rect> mCover;
    VertexBuffer2D mCoverQuads;
};
