/*
 * Holds back a frame's device calls and later sends as few of them as the picture needs. Between
 * BeginFrame with keeps set and EndFrame, the drawing calls append to mRecords[mCurrent]; at other
 * times they reach the renderer directly. Commit compares that record with the other one, Region
 * turns the differences into rectangles, and Replay sends the commands, cutting pieces with
 * AppendCut where it can. mCommitted separates sent commands from waiting ones, and mPreviousValid
 * says whether the other record may be built on. A texture upload can force a Commit in the middle
 * of a frame.
 */
#include "graphics/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/VertexBuffer2D.h"
#include "platform/GLRenderer.h"

// The listener captures a bare this and the renderer is held by reference, so the renderer must
// outlive the recorder and the recorder must stay at one address.
FrameRecorder::FrameRecorder(GLRenderer& renderer) : mRenderer(renderer) {
    mRenderer.SetUploadListener([this](unsigned name) { OnUpload(name); });
}

// Takes the listener back, since an upload after this point would otherwise call into a destroyed
// object.
FrameRecorder::~FrameRecorder() { mRenderer.SetUploadListener(nullptr); }

// Works on a grid of cells in three steps: mark the cells under the damage, grow the marks around
// uncuttable pieces, then gather the marks into rectangles. No damage or an empty target gives no
// rectangles.
std::vector<FrameRecorder::Pass> FrameRecorder::Region(const std::vector<FrameRecord::Box>& damage,
                                                       const std::vector<FrameRecord::Box>& whole, float scaleX,
                                                       float scaleY, int width, int height, double wholeShare) {
    std::vector<Pass> region;
    if (damage.empty() || width <= 0 || height <= 0) return region;
    // Rounded up, so a target that is not a multiple of kCell gets a narrower last column: width
    // 10 gives 3 columns, the last covering 2 pixels.
    const int columns = (width + kCell - 1) / kCell, rows = (height + kCell - 1) / kCell;
    std::vector<uint8_t> marked((size_t)columns * rows, 0);
    // The cells a box can touch: grown to whole pixels and one more around.
    auto cells = [&](const FrameRecord::Box& b, int& c0, int& r0, int& c1, int& r1) {
        // With scale 1, a box from x 10.2 to 13.5 becomes pixels 9 to 15, the end excluded, and so
        // cells 2 to 3. Clamping to the target while still in double keeps a huge box from
        // overflowing the casts to int below.
        const double x0 = std::max(0.0, std::floor((double)b.x0 * scaleX) - 1);
        const double y0 = std::max(0.0, std::floor((double)b.y0 * scaleY) - 1);
        const double x1 = std::min((double)width, std::ceil((double)b.x1 * scaleX) + 1);
        const double y1 = std::min((double)height, std::ceil((double)b.y1 * scaleY) + 1);
        // A box wholly outside the target touches no cell; the four outputs are then left unset
        // and must not be read.
        if (x1 <= x0 || y1 <= y0) return false;
        c0 = (int)x0 / kCell, r0 = (int)y0 / kCell;
        c1 = ((int)x1 - 1) / kCell, r1 = ((int)y1 - 1) / kCell;
        return true;
    };
    int c0, r0, c1, r1;
    for (const FrameRecord::Box& b : damage)
        if (cells(b, c0, r0, c1, r1))
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) marked[(size_t)r * columns + c] = 1;
    // A piece that cannot be cut is drawn whole or not at all, so the region
    // grows until each lies inside it or clear of it.
    std::vector<uint8_t> settled(whole.size(), 0);
    // Marking cells for one box can reach another that was clear of the region earlier in the same
    // pass, hence the repeats. Marks are never removed, so a settled box stays covered and needs
    // no second look. Each further pass needs a box newly settled, which bounds the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (settled[i] || !cells(whole[i], c0, r0, c1, r1)) continue;
            int in = 0;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) in += marked[(size_t)r * columns + c];
            // Clear of the region for now; it is left unsettled because later growth may still
            // touch it.
            if (in == 0) continue;
            settled[i] = 1;
            // Every cell was marked already, so nothing grew and this box alone calls for no
            // further pass.
            if (in == (r1 - r0 + 1) * (c1 - c0 + 1)) continue;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) marked[(size_t)r * columns + c] = 1;
            grew = true;
        }
    }
    // The marked cells as rectangles that do not overlap: runs along each
    // row, joined with the run of the same span in the row above.
    std::vector<size_t> open, next;
    long long area = 0;
    for (int r = 0; r < rows; ++r) {
        next.clear();
        // Most of a row is usually unmarked: memchr skips it many cells at a time.
        const uint8_t* row = &marked[(size_t)r * columns];
        for (int c = 0; c < columns;) {
            // The search is for the byte 1 exactly, so marked may hold no other non-zero value.
            // The sum in the growing step relies on the same rule.
            const void* hit = std::memchr(row + c, 1, (size_t)(columns - c));
            if (!hit) break;
            const int start = (int)(static_cast<const uint8_t*>(hit) - row);
            c = start;
            while (c < columns && row[c]) ++c;
            // The last column and row are trimmed to the target, which keeps the area exact and
            // lets a full cover equal the target's own size.
            const int x0 = start * kCell, x1 = std::min(width, c * kCell);
            const int y0 = r * kCell, y1 = std::min(height, (r + 1) * kCell);
            area += (long long)(x1 - x0) * (y1 - y0);
            // region.size() stands for "no match". The search goes through open alone, whose
            // rectangles end at the row just above, so stretching one never bridges an unmarked
            // row.
            size_t joined = region.size();
            for (size_t k : open)
                if (region[k].x == x0 && region[k].width == x1 - x0) joined = k;
            if (joined < region.size()) {
                region[joined].height = y1 - region[joined].y;
            } else {
                region.push_back(Pass{x0, y0, x1 - x0, y1 - y0});
                joined = region.size() - 1;
            }
            next.push_back(joined);
        }
        // A row without marks leaves open empty, so a run of the same span further down starts a
        // new rectangle.
        open.swap(next);
    }
    // At a share of 0.5 a 100 x 100 target switches to one full rectangle above 5000 pixels;
    // exactly 5000 still returns the pieces.
    if ((double)area > wholeShare * width * height) return {Pass{0, 0, width, height}};
    return region;
}

// Call before any drawing of the frame. The size checks must come before the members are
// overwritten, since a record made at another size or scale says nothing about the pixels of this
// one.
void FrameRecorder::BeginFrame(int width, int height, int logicalWidth, int logicalHeight, bool keeps) {
    // A frame that never ended may have left its commands unsent.
    if (mRecording) mPreviousValid = false;
    if (width != mWidth || height != mHeight || logicalWidth != mLogicalWidth || logicalHeight != mLogicalHeight)
        mPreviousValid = false;
    mWidth = width;
    mHeight = height;
    mLogicalWidth = logicalWidth;
    mLogicalHeight = logicalHeight;
    mCommitted = 0;
    mRecording = keeps;
    // A frame sent directly leaves no record of what it drew, so the frame after it has nothing to
    // be compared with.
    if (!keeps) {
        mPreviousValid = false;
        return;
    }
    // Just the current record is emptied; the other still describes the last finished frame and is
    // needed by Commit.
    mRecords[mCurrent].Begin();
}

void FrameRecorder::Forget() { mPreviousValid = false; }

// A 1280 pixel wide target showing 640 units gives 2. A logical size of zero or less falls back to
// 1, which avoids the division.
void FrameRecorder::Scale(float& sx, float& sy) const {
    sx = mLogicalWidth > 0 ? (float)mWidth / mLogicalWidth : 1;
    sy = mLogicalHeight > 0 ? (float)mHeight / mLogicalHeight : 1;
}

// May run several times in a frame. Commands from mCommitted up to the end of the record are the
// ones not yet sent, and a call with none waiting does nothing.
void FrameRecorder::Commit() {
    if (!mRecording) return;
    const FrameRecord& record = mRecords[mCurrent];
    const size_t end = record.Commands().size();
    if (mCommitted == end) return;
    if (mCommitted > 0 || !mPreviousValid) {
        // Later sends of a frame, and frames with nothing kept to build on, draw in full.
        Replay(mCommitted, nullptr);
        if (mCommitted == 0) mRedrawn = (long long)mWidth * mHeight;
    } else {
        // If this send comes before the end of the frame, the part recorded so far is compared
        // with the whole last frame. Pieces of the old frame without a match yet count as damage.
        float sx, sy;
        Scale(sx, sy);
        // Pieces that cannot be cut are drawn whole; a clear is clipped by the device.
        std::vector<FrameRecord::Box> whole;
        for (const FrameRecord::Command& c : record.Commands())
            if (c.kind != FrameRecord::Kind::Clear)
                for (size_t i = 0; i < c.pieces; ++i) {
                    const FrameRecord::Piece& piece = record.Pieces()[c.firstPiece + i];
                    if (!piece.cuttable) whole.push_back(piece.box);
                }
        // With two records, mCurrent ^ 1 is the other one: 0 gives 1 and 1 gives 0.
        const std::vector<Pass> region = Region(record.Damage(mRecords[mCurrent ^ 1]), whole, sx, sy, mWidth, mHeight);
        mRedrawn = 0;
        // The rectangles do not overlap, so the plain sum counts each pixel once.
        for (const Pass& p : region) mRedrawn += (long long)p.width * p.height;
        // A rectangle over the whole target needs no clipping, so the draws go out as they were
        // recorded instead of being filtered and cut.
        if (region.size() == 1 && region[0] == Pass{0, 0, mWidth, mHeight}) Replay(0, nullptr);
        else if (!region.empty()) Replay(0, &region);
    }
    mCommitted = end;
}

// Commit has to come first, as it returns at once when mRecording is false. Flipping mCurrent last
// turns the record just sent into the previous one for the next frame.
void FrameRecorder::EndFrame() {
    if (!mRecording) return;
    Commit();
    mRecording = false;
    mPreviousValid = true;
    mCurrent ^= 1;
}

// Commands before mCommitted are on the device already, so just the waiting draws are searched for
// the texture.
void FrameRecorder::OnUpload(unsigned name) {
    // Draws held back must show the pixels they were given, not the new ones.
    if (mRecording && mRecords[mCurrent].UsesTexture(name, mCommitted)) Commit();
}

// State commands are sent even when clips are given, because any later draw that does reach the
// region depends on them; draws alone are filtered. Both calls that pass clips or want a full
// frame start from 0.
void FrameRecorder::Replay(size_t from, const std::vector<Pass>* clips) {
    const FrameRecord& record = mRecords[mCurrent];
    const std::vector<FrameRecord::Command>& commands = record.Commands();
    const std::vector<FrameRecord::Piece>& pieces = record.Pieces();
    // The region's rectangles in logical units, to pick the pieces that reach into each.
    mAreas.clear();
    // The inverse of the scaling in Region: at scale 2, pixels 8 to 16 become units 4 to 8. Clips
    // exist only for a target of positive size, so the scale is not zero.
    if (clips) {
        float sx, sy;
        Scale(sx, sy);
        for (const Pass& p : *clips)
            mAreas.push_back(FrameRecord::Box{p.x / sx, p.y / sy, (p.x + p.width) / sx, (p.y + p.height) / sy});
    }
    // A clipped redraw starts from the state the frame started with.
    if (from == 0) mRenderer.ResetState();
    for (size_t k = from; k < commands.size(); ++k) {
        const FrameRecord::Command& c = commands[k];
        switch (c.kind) {
            case FrameRecord::Kind::Bind:
                mRenderer.BindTexture(c.name);
                break;
            case FrameRecord::Kind::Address:
                mRenderer.SetAddressMode(c.name, (TextureAddress)c.value);
                break;
            case FrameRecord::Kind::Nearest:
                mRenderer.SetTextureNearest(c.name, c.value != 0);
                break;
            case FrameRecord::Kind::Blend:
                mRenderer.SetBlend(c.value != 0);
                break;
            case FrameRecord::Kind::Solid:
                mRenderer.SetSolidColor(c.value != 0);
                break;
            case FrameRecord::Kind::Color:
                mRenderer.SetColor(c.color[0], c.color[1], c.color[2], c.color[3]);
                break;
            case FrameRecord::Kind::Reset:
                mRenderer.ResetState();
                break;
            case FrameRecord::Kind::Clear:
                if (!clips) {
                    mRenderer.Clear(c.value);
                    break;
                }
                // Clears are rare; drawing goes on without a scissor.
                for (const Pass& p : *clips) {
                    mRenderer.SetScissor(p.x, p.y, p.width, p.height);
                    mRenderer.Clear(c.value);
                }
                // Without this, the draws that follow would be confined to the last rectangle
                // cleared.
                mRenderer.ClearScissor();
                break;
            case FrameRecord::Kind::Textured:
            case FrameRecord::Kind::Colored:
            case FrameRecord::Kind::Sprites:
                if (!clips) {
                    Draw(c, record.Data(c), c.count);
                    break;
                }
                // The pieces that reach into the region: cut ones to its
                // rectangles, the others whole (they lie inside it). One draw,
                // as in a whole frame: any change of device state, the scissor
                // too, costs a software rasteriser more than many small pieces.
                {
                    const int stride = FrameRecord::FloatsPerVertex(c.kind), at = FrameRecord::TexCoordAt(c.kind);
                    const float* data = record.Data(c);
                    mScratch.clear();
                    // reached tells whether there is anything to draw; whole tells whether a strip
                    // or fan must be sent uncut. Pieces enter mScratch in their recorded order,
                    // which blending depends on.
                    size_t whole = 0, reached = 0;
                    for (size_t i = 0; i < c.pieces; ++i) {
                        const FrameRecord::Piece& piece = pieces[c.firstPiece + i];
                        const float* v = data + (size_t)piece.first * stride;
                        bool reaches = false;
                        for (const FrameRecord::Box& area : mAreas) {
                            if (!piece.box.Intersects(area)) continue;
                            reaches = true;
                            // One hit is enough for an uncuttable piece: it is copied once below,
                            // however many rectangles it reaches, or it would blend over itself.
                            if (!piece.cuttable) break;
                            // A cuttable piece adds one part for each rectangle it reaches. As
                            // those rectangles are disjoint, no two parts fill the same pixel.
                            AppendCut(v, piece.count, stride, at, piece.box, area);
                        }
                        if (!reaches) continue;
                        ++reached;
                        if (!piece.cuttable) {
                            ++whole;
                            mScratch.insert(mScratch.end(), v, v + (size_t)piece.count * stride);
                        }
                    }
                    // Leaves the switch, not the loop: this draw is skipped and the next command
                    // follows.
                    if (reached == 0) break;
                    // A strip or fan is one piece: drawn as it came unless it was cut into triangles.
                    if (c.primitive != GLRenderer::List && whole) Draw(c, data, c.count);
                    else Draw(c, mScratch.data(), (int)(mScratch.size() / stride), GLRenderer::List);
                }
                break;
        }
    }
}

// Expects a piece marked cuttable: u then depends on x alone, v on y alone, and the other values
// are equal at every corner. Both texture coordinates are interpolated linearly to the cut edges.
void FrameRecorder::AppendCut(const float* v, int count, int stride, int at, const FrameRecord::Box& box,
                              const FrameRecord::Box& area) {
    // The rectangle's corners and what u and v are at its edges.
    const float* p = v;
    float ux0 = 0, ux1 = 0, vy0 = 0, vy1 = 0;
    // Each vertex is sorted to an edge by exact comparison, so the box must hold the very
    // coordinates of the vertices. Corners shared by both triangles just write the same value
    // again.
    for (int i = 0; i < count; ++i, p += stride) {
        if (p[0] == box.x0) ux0 = p[at];
        else ux1 = p[at];
        if (p[1] == box.y0) vy0 = p[at + 1];
        else vy1 = p[at + 1];
    }
    const double x0 = std::max(box.x0, area.x0), x1 = std::min(box.x1, area.x1);
    const double y0 = std::max(box.y0, area.y0), y1 = std::min(box.y1, area.y1);
    // Past this check the box has a positive width and height, so the divisions below cannot be by
    // zero.
    if (x1 <= x0 || y1 <= y0) return;
    // Edges that were not cut return their original coordinate untouched by rounding. For a cut, a
    // box from x 0 to 10 with u from 0 to 1, cut to 4 to 8, gets u 0.4 and 0.8.
    auto along = [](double t, double t0, double t1, double a0, double a1) {
        return (float)(t == t0 ? a0 : t == t1 ? a1 : a0 + (t - t0) * (a1 - a0) / (t1 - t0));
    };
    const float u0 = along(x0, box.x0, box.x1, ux0, ux1), u1 = along(x1, box.x0, box.x1, ux0, ux1);
    const float w0 = along(y0, box.y0, box.y1, vy0, vy1), w1 = along(y1, box.y0, box.y1, vy0, vy1);
    const float corners[4][4] = {{(float)x0, (float)y0, u0, w0},
                                 {(float)x1, (float)y0, u1, w0},
                                 {(float)x1, (float)y1, u1, w1},
                                 {(float)x0, (float)y1, u0, w1}};
    // Triangles 0-1-2 and 0-2-3 share the diagonal from corner 0 to corner 2, and six separate
    // vertices let the parts join a triangle list.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        const size_t base = mScratch.size();
        // Copying a whole vertex first brings along z, colour and the other floats; position and
        // texture coordinates are then replaced. v must not point into mScratch, whose storage can
        // move on insert.
        mScratch.insert(mScratch.end(), v, v + stride);
        mScratch[base] = corners[k][0];
        mScratch[base + 1] = corners[k][1];
        mScratch[base + (size_t)at] = corners[k][2];
        mScratch[base + (size_t)at + 1] = corners[k][3];
    }
}

// Replay passes List for cut pieces, whose triangles no longer form the recorded strip or fan.
// Sprites take no primitive because they are recorded as lists.
void FrameRecorder::Draw(const FrameRecord::Command& c, const float* data, int count, int primitive) {
    if (primitive < 0) primitive = c.primitive;
    if (c.kind == FrameRecord::Kind::Textured) mRenderer.DrawTextured(data, count, primitive);
    else if (c.kind == FrameRecord::Kind::Sprites) mRenderer.DrawSprites(data, count);
    else mRenderer.DrawColored(data, count, primitive);
}

void FrameRecorder::BindTexture(unsigned name) {
    // The serial is read while recording, as one read at replay could already belong to newer
    // pixels.
    if (mRecording) mRecords[mCurrent].BindTexture(name, mRenderer.ContentSerial(name));
    else mRenderer.BindTexture(name);
}

void FrameRecorder::SetAddressMode(unsigned name, int mode) {
    // The mode is stored as a plain 32-bit value and turned back into TextureAddress by Replay.
    if (mRecording) mRecords[mCurrent].SetAddressMode(name, (uint32_t)mode);
    else mRenderer.SetAddressMode(name, (TextureAddress)mode);
}

void FrameRecorder::SetTextureNearest(unsigned name, bool nearest) {
    if (mRecording) mRecords[mCurrent].SetTextureNearest(name, nearest);
    else mRenderer.SetTextureNearest(name, nearest);
}

void FrameRecorder::SetBlend(bool on) {
    if (mRecording) mRecords[mCurrent].SetBlend(on);
    else mRenderer.SetBlend(on);
}

// While recording, the device has not yet seen the waiting state changes, so the answer comes from
// the record. GLBackend relies on this to decide on a new batch and on whether a draw hides a
// pending clear.
bool FrameRecorder::BlendOn() const { return mRecording ? mRecords[mCurrent].BlendOn() : mRenderer.BlendOn(); }

void FrameRecorder::SetSolidColor(bool on) {
    if (mRecording) mRecords[mCurrent].SetSolidColor(on);
    else mRenderer.SetSolidColor(on);
}

void FrameRecorder::SetColor(float r, float g, float b, float a) {
    if (mRecording) mRecords[mCurrent].SetColor(r, g, b, a);
    else mRenderer.SetColor(r, g, b, a);
}

void FrameRecorder::ResetState() {
    if (mRecording) mRecords[mCurrent].ResetState();
    else mRenderer.ResetState();
}

void FrameRecorder::Clear(uint32_t argb) {
    if (mRecording) mRecords[mCurrent].Clear(argb);
    else mRenderer.Clear(argb);
}

void FrameRecorder::DrawTextured(const float* vertices, int count, int primitive, const std::vector<int>* pieceEnds) {
    // The piece ends matter just for comparing frames, so the direct path drops them.
    if (mRecording) mRecords[mCurrent].Draw(FrameRecord::Kind::Textured, vertices, count, primitive, pieceEnds);
    else mRenderer.DrawTextured(vertices, count, primitive);
}

void FrameRecorder::DrawSprites(const float* vertices, int count, const std::vector<int>* pieceEnds) {
    if (mRecording) mRecords[mCurrent].Draw(FrameRecord::Kind::Sprites, vertices, count, GLRenderer::List, pieceEnds);
    else mRenderer.DrawSprites(vertices, count);
}

void FrameRecorder::DrawColored(const ColoredVertex* vertices, int count, int primitive) {
    // Ties the vertex struct to the six floats per vertex that FrameRecord uses for this kind; a
    // new member would shift every vertex after the first.
    static_assert(sizeof(ColoredVertex) == 6 * sizeof(float), "coloured vertices are recorded as six words");
    if (!mRecording) {
        mRenderer.DrawColored(vertices, count, primitive);
        return;
    }
    // The colour word travels bit for bit.
    mScratch.resize((size_t)count * 6);
    // Replay clears and refills mScratch for its own use, so this copy is good only until the
    // record has taken it in.
    memcpy(mScratch.data(), vertices, (size_t)count * sizeof(ColoredVertex));
    mRecords[mCurrent].Draw(FrameRecord::Kind::Colored, mScratch.data(), count, primitive);
}
