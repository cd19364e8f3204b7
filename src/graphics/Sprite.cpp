/*
 * Turns a picture into textures and ready-made geometry centred on the origin, then draws it
 * through a matrix. SetImage leads to Realize, which uploads one texture or a set of tiled pieces
 * and then builds the quad, plus a run list in safe mode or, for mostly transparent large
 * pictures, a cover of smaller rectangles. Draw picks among these: the run list first, then the
 * cover, the whole quad or the pieces. FromTexture instead borrows a texture and shows part of it.
 * The alpha map behind GetAlpha is built on first need.
 */
#include "graphics/Sprite.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"
#include "graphics/TextureMosaic.h"
#include "graphics/TextureSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

Sprite::Sprite()
    : mQuad(4, VertexBuffer2D::Textured, VertexBuffer2D::Strip),
      mCoverQuads(0, VertexBuffer2D::Textured, VertexBuffer2D::Strip) {
    mShader.color = Color(1, 1, 1, 1);
    mShader.secondColor = Color(1, 1, 1, 1);
    mShader.needsBlending = false;
}

Sprite::~Sprite() { Release(); }

// Forgets the texture and what was derived from it together, because mRuns holds raw pointers into
// the texture's pixels and mTexture may point at mOwnTexture. A borrowed texture is not destroyed,
// only forgotten.
void Sprite::Release() {
    mPieces.clear();
    mOwnTexture.reset();
    mTexture = nullptr;
    mShader.texture = nullptr;
    mBorrowed = false;
    mAlphaMap.clear();
    mAlphaBuilt = false;
    mAlphaWidth = mAlphaHeight = 0;
    mRuns.clear();
    mCover.clear();
    mCoverQuads.textured.clear();
    mReady = false;
}

bool Sprite::Load(const std::string& filename) {
    if (gGraphics.IsQuitting()) return false;
    Image image;
    image.Load(filename);
    SetImage(&image);
    // Realize returns before setting mReady when the picture is empty, so this is how an empty
    // load is reported.
    return mReady;
}

void Sprite::SetImage(const Image* image) {
    if (gGraphics.IsQuitting()) return;
    if (!image) {
        Release();
        return;
    }
    // Pictures that change every frame keep their texture and only rewrite its pixels.
    if (!gGraphics.mSafeMode && mReady && mOwnTexture && !mOwnTexture->IsInPage() && mPieces.empty() && !mBordered &&
        image->Width() == mWidth && image->Height() == mHeight) {
        mOwnTexture->Upload(*image);
        // The map still describes the old pixels; the flag makes GetAlpha rebuild it when it next
        // needs one.
        mAlphaBuilt = false;
        return;
    }
    Release();
    Realize(*image);
}

void Sprite::SetImage(const Image* image, float x, float y, float w, float h) {
    if (gGraphics.IsQuitting()) return;
    if (!image || w <= 0 || h <= 0) {
        Release();
        return;
    }
    Image part;
    // The casts cut towards zero, so x = 10.9 copies from column 10.
    part.CopyRect(*image, (int)x, (int)y, (int)w, (int)h);
    SetImage(&part);
}

// The texture has to belong to someone else and stay alive while this sprite uses it. Release runs
// before the argument is checked, so a null or sizeless texture leaves the sprite empty and not
// ready.
void Sprite::FromTexture(Texture* texture, float x, float y, float w, float h) {
    if (gGraphics.IsQuitting()) return;
    Release();
    if (!texture || texture->mTextureWidth <= 0 || texture->mTextureHeight <= 0) return;
    // The texture's own size, before it was placed in a page.
    const float tw = texture->IsInPage() ? (texture->mPageRect.uMax - texture->mPageRect.uMin) * texture->mTextureWidth
                                         : (float)texture->mTextureWidth;
    const float th = texture->IsInPage() ? (texture->mPageRect.vMax - texture->mPageRect.vMin) * texture->mTextureHeight
                                         : (float)texture->mTextureHeight;
    // These fractions are of the picture itself, not of its page. On a page 1024 wide with uMin
    // 0.25 and uMax 0.5, tw is 256, so x = 64 gives 0.25, and MapRect takes it from there.
    UVRect uv;
    uv.uMin = x / tw;
    uv.vMin = y / th;
    uv.uMax = (x + w) / tw;
    uv.vMax = (y + h) / th;
    mUV = texture->MapRect(uv);
    mTexture = texture;
    // Keeps Draw away from the run list, which is not built here: blitting the empty list would
    // count as a finished draw and the sprite would stay invisible.
    mBorrowed = true;
    mShader.texture = texture;
    mWidth = (int)w;
    mHeight = (int)h;
    BuildQuad();
    mReady = true;
}

// Expects Release to have run, since pieces are appended and old runs or covers must be gone.
// mWidth and mHeight keep the full logical size even when safe mode uploads a reduced picture.
void Sprite::Realize(const Image& source) {
    if (source.IsEmpty()) {
        mWidth = mHeight = 0;
        return;
    }
    mWidth = source.Width();
    mHeight = source.Height();
    const Image* image = &source;
    Image reduced;
    if (gGraphics.mSafeMode) {
        // Rounds to the nearest pixel but keeps at least one: at scale 0.4 a width of 100 becomes
        // 40, and a width of 1 would round to 0 without the max.
        int w = std::max(1, (int)std::floor(mWidth * gGraphics.mSafeScaleX + 0.5f));
        int h = std::max(1, (int)std::floor(mHeight * gGraphics.mSafeScaleY + 0.5f));
        source.Resize(w, h, &reduced);
        image = &reduced;
    }
    const TextureLimits limits = gGraphics.Limits();
    const int iw = image->Width(), ih = image->Height();
    // A 600 x 400 picture is tiled when no page set is current and the device lacks anySize; with
    // anySize it gets one texture unless it exceeds the limits. In safe mode neither test below
    // sets large, so the picture stays in one texture, which BuildRuns requires.
    const bool tooBigForDevice = iw > limits.maxWidth || ih > limits.maxHeight;
    // A device that takes any size holds a large picture in one texture of its own.
    bool large = (iw > 512 || ih > 512 || tooBigForDevice) && !gGraphics.CurrentPages() && !gGraphics.mSafeMode &&
                 (!limits.anySize || tooBigForDevice);
    // A picture no texture can hold is tiled even while a page set is current.
    if (tooBigForDevice && !gGraphics.mSafeMode) large = true;

    if (!large) {
        mOwnTexture = std::make_unique<Texture>();
        mOwnTexture->ComputeSize(iw, ih);
        mOwnTexture->Upload(*image);
        mOwnTexture->mAddressMode = TextureAddress::Clamp;
        mTexture = mOwnTexture.get();
        if (mTexture->IsInPage()) {
            mUV = mTexture->mPageRect;
            // With this set, GetAlpha does not take its shortcut of answering 1 and looks up the
            // stored alpha of a paged picture.
            mTexture->mHasAlpha = true;
        } else if (mTexture->mTextureWidth > 0 && mTexture->mTextureHeight > 0) {
            // The texture may be larger than the picture: 300 pixels in a texture 512 wide end at
            // u = 0.586, which keeps the unused margin out of the quad.
            mUV = UVRect{0, 0, (float)iw / mTexture->mTextureWidth, (float)ih / mTexture->mTextureHeight};
        }
        mUV = mTexture->SnapRect(mUV, mBordered);
        mShader.texture = mTexture;
    } else {
        TextureMosaic mosaic;
        mosaic.Split(iw, ih, limits);
        for (const Rect& tile : mosaic.tiles) {
            Piece piece;
            piece.texture = std::make_unique<Texture>();
            // The texture gets the full tile size, while rect and uv below are trimmed to the part
            // the picture fills.
            piece.texture->mTextureWidth = (int)tile.width;
            piece.texture->mTextureHeight = (int)tile.height;
            piece.texture->Upload(*image, tile);
            piece.texture->mAddressMode = TextureAddress::Clamp;
            piece.rect = tile;
            piece.uv = UVRect{0, 0, 1, 1};
            // The last tile may reach past the picture. With iw = 600 and a tile at 512 that is
            // 128 wide, 88 columns remain and uMax becomes 88 / 128 = 0.6875.
            if (tile.x + tile.width > (float)iw) {
                piece.rect.width = (float)iw - tile.x;
                piece.uv.uMax = piece.rect.width / tile.width;
            }
            if (tile.y + tile.height > (float)ih) {
                piece.rect.height = (float)ih - tile.y;
                piece.uv.vMax = piece.rect.height / tile.height;
            }
            piece.uv = piece.texture->SnapRect(piece.uv, mBordered);
            mPieces.push_back(std::move(piece));
        }
        // In safe mode the pieces are in reduced pixels; the quad stays in logical pixels.
    }
    if (mBordered) {
        if (mTexture) mTexture->mAddressMode = TextureAddress::Wrap;
        for (Piece& p : mPieces) p.texture->mAddressMode = TextureAddress::Wrap;
        // A bordered picture shows two pixels fewer each way, 66 becoming 64. This has to precede
        // BuildQuad, which takes its corners from these sizes.
        mWidth -= 2;
        mHeight -= 2;
    }
    BuildQuad();
    if (gGraphics.mSafeMode) BuildRuns();
    else if (mTexture && !mBordered && mPieces.empty()) BuildCover(*image);
    mReady = true;
}

// Returns non-overlapping rectangles, in image pixels, that together hold every pixel with
// non-zero alpha. The picture is scanned in bands one cell high; neighbouring marked cells form a
// run, and a run with the same columns as one in the band directly above lengthens that rectangle
// instead of starting another.
std::vector<Rect> Sprite::CoverOf(const Image& image, int cell) {
    std::vector<Rect> cover;
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0 || cell <= 0) return cover;
    // Rounded up so that a partial last column counts: 100 pixels in cells of 16 make 7 columns,
    // the last 4 pixels wide.
    const int columns = (w + cell - 1) / cell;
    std::vector<uint8_t> marked((size_t)columns);
    // Runs of marked cells in the band above, extended downwards while a band
    // below has exactly the same run.
    struct Open {
        int c0, c1;
        size_t at;
    };
    std::vector<Open> open, next;
    for (int y0 = 0; y0 < h; y0 += cell) {
        const int y1 = std::min(h, y0 + cell);
        // A cell is marked when a visible pixel lies in it or right beside it,
        // so a filtered sample just outside the cover reads only transparent
        // pixels.
        std::fill(marked.begin(), marked.end(), 0);
        // Reads one row beyond the band on both sides, so a visible pixel just above or below
        // marks this band too.
        for (int y = std::max(0, y0 - 1); y < std::min(h, y1 + 1); ++y) {
            const uint32_t* row = image.PixelAt(0, y);
            for (int x = 0; x < w; ++x)
                if (row[x] >> 24) {
                    // With cells of 16, a visible pixel at x = 16 marks cell 0 through x - 1 and
                    // cell 1 through itself. The max and min keep the index within marked at the
                    // picture's edges.
                    marked[(size_t)(std::max(0, x - 1) / cell)] = 1;
                    marked[(size_t)(x / cell)] = 1;
                    marked[(size_t)(std::min(w - 1, x + 1) / cell)] = 1;
                }
        }
        next.clear();
        for (int c = 0; c < columns;) {
            if (!marked[(size_t)c]) {
                ++c;
                continue;
            }
            const int c0 = c;
            while (c < columns && marked[(size_t)c]) ++c;
            auto above = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.c0 == c0 && o.c1 == c; });
            if (above != open.end()) {
                // The height is measured from the rectangle's own top, so one that began at 16 is
                // 32 high once the band ending at 48 joins it.
                cover[above->at].height = (float)(y1 - cover[above->at].y);
                next.push_back(*above);
            } else {
                const float x0 = (float)(c0 * cell), x1 = (float)std::min(w, c * cell);
                cover.push_back(Rect(x0, (float)y0, x1 - x0, (float)(y1 - y0)));
                // An index is stored instead of a pointer because push_back may move the
                // rectangles.
                next.push_back(Open{c0, c, cover.size() - 1});
            }
        }
        // Runs that were not carried into next end here, so the same columns further down start a
        // new rectangle.
        open.swap(next);
    }
    return cover;
}

void Sprite::BuildCover(const Image& image) {
    mCover.clear();
    mCoverQuads.textured.clear();
    // Worth it only for large pictures; small ones cost little to draw whole.
    constexpr int kCell = 16, kMinimumArea = 128 * 128;
    // Cover rectangles are in image pixels and the quad in sprite pixels, so the sizes must agree.
    // The area test admits 128 x 128 but not 200 x 80. On either early return mCover stays empty
    // and Draw uses the whole quad.
    if (image.Width() != mWidth || image.Height() != mHeight || mWidth * mHeight < kMinimumArea) return;
    std::vector<Rect> cover = CoverOf(image, kCell);
    float area = 0;
    for (const Rect& r : cover) area += r.width * r.height;
    // Above four fifths of the area, the few pixels saved do not pay for the extra draws.
    if (area > 0.8f * (float)mWidth * (float)mHeight) return;
    mCover = std::move(cover);
    const float hw = mWidth / 2.0f, hh = mHeight / 2.0f;
    // Texture coordinates per sprite pixel. Working from mUV makes the cover sample the same
    // texels as the whole quad, also inside a page.
    const float du = (mUV.uMax - mUV.uMin) / (float)mWidth, dv = (mUV.vMax - mUV.vMin) / (float)mHeight;
    mCoverQuads.textured.resize(mCover.size() * 4);
    for (size_t i = 0; i < mCover.size(); ++i) {
        const Rect& r = mCover[i];
        const float u0 = mUV.uMin + r.x * du, u1 = mUV.uMin + (r.x + r.width) * du;
        const float v0 = mUV.vMin + r.y * dv, v1 = mUV.vMin + (r.y + r.height) * dv;
        TexturedVertex* v = &mCoverQuads.textured[i * 4];
        v[0] = {r.x - hw, r.y - hh, 0, u0, v0};
        v[1] = {r.x + r.width - hw, r.y - hh, 0, u1, v0};
        v[2] = {r.x - hw, r.y + r.height - hh, 0, u0, v1};
        v[3] = {r.x + r.width - hw, r.y + r.height - hh, 0, u1, v1};
    }
}

// Lists the visible stretches of each row for blitting. The runs point straight into the surface,
// so they are good only while that surface and its pixels stay in place.
void Sprite::BuildRuns() {
    mRuns.clear();
    if (!mPieces.empty() || !mTexture || !mTexture->Surface()) return;
    const TextureSurface& surface = *mTexture->Surface();
    const int W = surface.Width(), H = surface.Height();
    // lround undoes the division that made the coordinate: 300 / 512 * 512 may come out just below
    // 300, and a cast would lose a column. The clamp keeps row reads inside the surface.
    const int x0 = std::clamp((int)std::lround(mUV.uMin * W), 0, W),
              x1 = std::clamp((int)std::lround(mUV.uMax * W), 0, W);
    const int y0 = std::clamp((int)std::lround(mUV.vMin * H), 0, H),
              y1 = std::clamp((int)std::lround(mUV.vMax * H), 0, H);
    const uint32_t* data = surface.Data();
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = data + (size_t)y * W;
        int x = x0;
        while (x < x1) {
            // Pixels with alpha 0..5 are never drawn in safe mode.
            while (x < x1 && (row[x] >> 24) <= 5) ++x;
            // Alphas 0, 3, 120, 200, 250, 255, 4 give two runs: a translucent one at 2 and an
            // opaque one at 4, both of length 2. If a visible pixel was found, the next loop takes
            // at least that one, so the scan moves on.
            const int start = x;
            // A run is cut where it turns from opaque to translucent, so opaque ones can be copied.
            const bool opaque = x < x1 && (row[x] >> 24) >= 240;
            while (x < x1 && (row[x] >> 24) > 5 && ((row[x] >> 24) >= 240) == opaque) ++x;
            // No run is added when the rest of the row was invisible.
            if (x > start) {
                Compatibility::SpriteRun run;
                // Positions count from the sprite's corner, while source keeps the place in the
                // surface.
                run.x = start - x0;
                run.y = y - y0;
                run.length = x - start;
                run.source = row + start;
                run.opaque = opaque;
                mRuns.push_back(run);
            }
        }
    }
}

// Corners go top left, top right, bottom left, bottom right, the order in which a strip of four
// makes two triangles. Pieces get four vertices each, in the order of mPieces, and Draw finds them
// by i * 4.
void Sprite::BuildQuad() {
    const float hw = mWidth / 2.0f, hh = mHeight / 2.0f;
    if (mPieces.empty()) {
        mQuad.textured.resize(4);
        TexturedVertex* v = mQuad.textured.data();
        v[0] = {-hw, -hh, 0, mUV.uMin, mUV.vMin};
        v[1] = {hw, -hh, 0, mUV.uMax, mUV.vMin};
        v[2] = {-hw, hh, 0, mUV.uMin, mUV.vMax};
        v[3] = {hw, hh, 0, mUV.uMax, mUV.vMax};
        return;
    }
    // Piece rectangles are in the (possibly reduced) texture pixels; scale them to the sprite's size.
    float sx = 1, sy = 1;
    if (gGraphics.mSafeMode) {
        sx = gGraphics.mSafeScaleX > 0 ? 1.0f / gGraphics.mSafeScaleX : 1;
        sy = gGraphics.mSafeScaleY > 0 ? 1.0f / gGraphics.mSafeScaleY : 1;
    }
    mQuad.textured.resize(mPieces.size() * 4);
    for (size_t i = 0; i < mPieces.size(); ++i) {
        const Piece& p = mPieces[i];
        float x0 = p.rect.x * sx - hw, y0 = p.rect.y * sy - hh;
        float x1 = (p.rect.x + p.rect.width) * sx - hw, y1 = (p.rect.y + p.rect.height) * sy - hh;
        TexturedVertex* v = &mQuad.textured[i * 4];
        v[0] = {x0, y0, 0, p.uv.uMin, p.uv.vMin};
        v[1] = {x1, y0, 0, p.uv.uMax, p.uv.vMin};
        v[2] = {x0, y1, 0, p.uv.uMin, p.uv.vMax};
        v[3] = {x1, y1, 0, p.uv.uMax, p.uv.vMax};
    }
}

void Sprite::Draw(const Matrix& matrix) {
    if (!mReady) return;
    OnDraw();
    gGraphics.Begin2D();
    // A refusal, as for a turned or scaled matrix, falls through to the polygon path below.
    if (gGraphics.mSafeMode && mPieces.empty() && mTexture && !mBorrowed &&
        gGraphics.BlitRuns(matrix, mWidth, mHeight, mRuns, mTexture->mHasAlpha))
        return;
    gGraphics.SetWorldTransform(matrix);
    // Wholly outside the frame: nothing to draw, and its texture need not be
    // on the device for it (the title's balls roll in from below the screen
    // while their page is still being loaded).
    const float hw = mWidth / 2.0f, hh = mHeight / 2.0f;
    // The box is given around the sprite's centre, so this test relies on the world transform set
    // above.
    if (!gGraphics.BoxMayShow(-hw, -hh, hw, hh)) return;
    if (mPieces.empty()) {
        mShader.texture = mTexture;
        gGraphics.ApplyShader(mShader);
        // The cover is drawn only where it gives exactly the whole quad's
        // pixels: moved by whole pixels, neither turned nor scaled, so every
        // pixel samples the same texel either way; the rest of the quad is
        // fully transparent and blending leaves those pixels as they are.
        const auto whole = [](float f) { return f == std::floor(f); };
        // Exact comparison is intended. The edges have to be whole, not the centre: a sprite 201
        // wide drawn by DrawAt at 10 has its centre at 110 and its edge at 9.5, so it uses the
        // whole quad.
        const bool texelForPixel = matrix.m[0][0] == 1 && matrix.m[1][1] == 1 && matrix.m[0][1] == 0 &&
                                   matrix.m[1][0] == 0 && whole(matrix.m[3][0] - mWidth / 2.0f) &&
                                   whole(matrix.m[3][1] - mHeight / 2.0f);
        if (!mCover.empty() && texelForPixel) {
            for (size_t i = 0; i < mCover.size(); ++i)
                gGraphics.DrawTextured(&mCoverQuads.textured[i * 4], 4, VertexBuffer2D::Strip);
            return;
        }
        gGraphics.DrawTextured(mQuad.textured.data(), 4, VertexBuffer2D::Strip);
        return;
    }
    for (size_t i = 0; i < mPieces.size(); ++i) {
        mShader.texture = mPieces[i].texture.get();
        gGraphics.ApplyShader(mShader);
        gGraphics.DrawTextured(&mQuad.textured[i * 4], 4, VertexBuffer2D::Strip);
    }
    // Leaves no pointer to the last piece's texture in the shader.
    mShader.texture = nullptr;
}

void Sprite::DrawAt(float x, float y) {
    Matrix m;
    m.Translate(x + (float)(mWidth / 2), y + (float)(mHeight / 2));
    Draw(m);
}

void Sprite::DrawCentered(float x, float y) {
    Matrix m;
    m.Translate(x, y);
    Draw(m);
}

void Sprite::DrawRotated(float x, float y, float degrees, float scale) {
    Matrix m;
    // Skipping a neutral turn and scale keeps the matrix a plain translation, so the exact tests
    // for 1 and 0 in Draw and in the safe mode blit can succeed.
    if (degrees != 0) m.Rotate(degrees);
    if (scale != 1) m.Scale(scale, scale, scale);
    m.Translate(x, y);
    Draw(m);
}

// Shows a vertical slice by clipping a full draw. With a width of 100 and a fraction of 0.25, a
// positive direction keeps columns 0 to 24 and a negative one 75 to 99; zero draws the whole
// sprite. Push and pop give the caller its clip rectangle back.
void Sprite::DrawPartial(float x, float y, float fraction, int direction) {
    x = std::trunc(x);
    y = std::trunc(y);
    if (direction == 0) {
        DrawAt(x, y);
        return;
    }
    gGraphics.PushClipRect();
    float keep = std::floor(fraction * mWidth);
    if (direction > 0) gGraphics.SetClipRect(x, y, keep, (float)mHeight);
    else gGraphics.SetClipRect(x + std::floor(mWidth * (1.0f - fraction)), y, keep, (float)mHeight);
    DrawAt(x, y);
    gGraphics.PopClipRect();
}

void Sprite::BuildAlphaMap() {
    // Set before the work, so a texture that yields no alpha is not read again at each query.
    mAlphaBuilt = true;
    mAlphaMap.clear();
    mAlphaWidth = mAlphaHeight = 0;
    if (mPieces.empty()) {
        if (mTexture) mTexture->ReadAlpha(mUV, mAlphaMap, mAlphaWidth, mAlphaHeight);
        return;
    }
    // As wide as the top row of pieces, as high as the left column.
    for (const Piece& p : mPieces) {
        // Piece rectangles are already trimmed, so top-row pieces of 512 and 88 add up to the
        // picture's own 600.
        if (p.rect.y == 0) mAlphaWidth += (int)p.rect.width;
        if (p.rect.x == 0) mAlphaHeight += (int)p.rect.height;
    }
    mAlphaMap.assign((size_t)std::max(0, mAlphaWidth) * std::max(0, mAlphaHeight), 0);
    for (const Piece& p : mPieces) {
        std::vector<uint8_t> bytes;
        int w = 0, h = 0;
        p.texture->ReadAlpha(p.uv, bytes, w, h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int mx = (int)p.rect.x + i, my = (int)p.rect.y + j;
                // Guards the map should ReadAlpha return more pixels than the piece covers; places
                // no piece fills stay 0, transparent.
                if (mx < mAlphaWidth && my < mAlphaHeight)
                    mAlphaMap[(size_t)my * mAlphaWidth + mx] = bytes[(size_t)j * w + i];
            }
    }
}

// Returns alpha from 0 to 1 at a logical pixel, and 0 outside the sprite or before it is ready.
float Sprite::GetAlpha(int x, int y) {
    if (!mReady || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    if (gGraphics.mSafeMode) {
        // The map has the reduced size: at scale 0.8, column 99 of 100 reads column 79 of 80.
        x = (int)(x * gGraphics.mSafeScaleX);
        y = (int)(y * gGraphics.mSafeScaleY);
    }
    if (mPieces.empty() && mTexture && !mTexture->mHasAlpha) return 1;
    if (!mAlphaBuilt) BuildAlphaMap();
    // Checked again because the map can be smaller than the sprite, or empty when nothing could be
    // read.
    if (x >= mAlphaWidth || y >= mAlphaHeight) return 0;
    return mAlphaMap[(size_t)y * mAlphaWidth + x] / 255.0f;
}
