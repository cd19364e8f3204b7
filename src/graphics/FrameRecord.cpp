/*
 * Records a frame's drawing calls with copies of their vertices, and works out which areas differ
 * from another recorded frame. The state setters append a command and also update a running copy
 * of the state, which is hashed into the pieces drawn after them, so they have to be called before
 * the draws they affect. Draw and Clear divide their output into pieces, each with a bounding box
 * and a hash. Damage compares two records through those hashes alone. Begin empties a record
 * before it is used for another frame.
 */
#include "graphics/FrameRecord.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace {

constexpr uint64_t kPrime = 0x100000001b3ull;

uint64_t Mix(uint64_t h, uint64_t word) { return (h ^ word) * kPrime; }

// Hashes the bit pattern, so 0.0 and -0.0 count as different; that can only cause an extra redraw.
uint64_t MixFloat(uint64_t h, float f) {
    uint32_t bits;
    memcpy(&bits, &f, 4);
    return Mix(h, bits);
}

}  // namespace

void FrameRecord::Begin() {
    mCommands.clear();
    mPieces.clear();
    mData.clear();
    mBound = 0;
    mSerial = 0;
    mBlend = mSolid = false;
    mColor[0] = mColor[1] = mColor[2] = mColor[3] = 1;
    mParameters.clear();
    mLastUse.clear();
}

void FrameRecord::Push(Kind kind, unsigned name, uint32_t value) {
    Command c;
    c.kind = kind;
    c.name = name;
    c.value = value;
    mCommands.push_back(c);
}

// The serial goes into the hash beside the name, so pieces drawn with the same name but another
// serial don't match.
void FrameRecord::BindTexture(unsigned name, uint64_t serial) {
    Push(Kind::Bind, name);
    mBound = name;
    mSerial = serial;
}

void FrameRecord::SetAddressMode(unsigned name, uint32_t mode) {
    Push(Kind::Address, name, mode);
    // Kept per texture name, not for the bound texture, so it applies whenever that name is bound
    // later in the frame.
    mParameters[name].address = mode;
}

void FrameRecord::SetTextureNearest(unsigned name, bool nearest) {
    Push(Kind::Nearest, name, nearest);
    mParameters[name].nearest = nearest;
}

void FrameRecord::SetBlend(bool on) {
    Push(Kind::Blend, 0, on);
    mBlend = on;
}

void FrameRecord::SetSolidColor(bool on) {
    Push(Kind::Solid, 0, on);
    mSolid = on;
}

void FrameRecord::SetColor(float r, float g, float b, float a) {
    Push(Kind::Color);
    // Points into mCommands, so it holds only until the next Push.
    float* c = mCommands.back().color;
    c[0] = mColor[0] = r;
    c[1] = mColor[1] = g;
    c[2] = mColor[2] = b;
    c[3] = mColor[3] = a;
}

// mParameters stays as it is: address mode and filter are recorded per texture, and still count
// when the texture is bound again.
void FrameRecord::ResetState() {
    Push(Kind::Reset);
    // What the device's reset leaves: no texture, no blending, modulation, white.
    mBound = 0;
    mSerial = 0;
    mBlend = mSolid = false;
    mColor[0] = mColor[1] = mColor[2] = mColor[3] = 1;
}

void FrameRecord::Clear(uint32_t argb) {
    Command c;
    c.kind = Kind::Clear;
    c.value = argb;
    c.firstPiece = mPieces.size();
    c.pieces = 1;
    Piece p;
    // The box covers everything, so a changed clear colour damages the whole frame, while an equal
    // one matches by its hash, which leaves out the current state.
    p.box = Box{-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX};
    p.hash = Mix(Mix(0xcbf29ce484222325ull, (uint64_t)Kind::Clear), argb);
    mPieces.push_back(p);
    mCommands.push_back(c);
}

uint64_t FrameRecord::StateHash(Kind kind, int primitive) const {
    uint64_t h = 0xcbf29ce484222325ull;
    h = Mix(h, (uint64_t)kind);
    h = Mix(h, (uint64_t)primitive);
    h = Mix(h, mBound);
    h = Mix(h, mSerial);
    if (mBound) {
        auto it = mParameters.find(mBound);
        // A bound texture with no parameters set since Begin hashes like one with the default
        // values.
        const TextureParameters p = it == mParameters.end() ? TextureParameters{} : it->second;
        h = Mix(h, p.address);
        h = Mix(h, p.nearest);
    }
    h = Mix(h, mBlend);
    h = Mix(h, mSolid);
    for (float f : mColor) h = MixFloat(h, f);
    return h;
}

// Adds vertices first to first + count - 1 of the command as one piece. Pieces of a command must
// be added one after another, because the command keeps only firstPiece and a count.
void FrameRecord::AddPiece(Command& c, int first, int count, const float* vertices) {
    const int stride = FloatsPerVertex(c.kind);
    Piece p;
    p.first = first;
    p.count = count;
    // Starts inside out, so the first vertex sets all four sides.
    p.box = Box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    uint64_t h = StateHash(c.kind, c.primitive);
    const float* v = vertices + (size_t)first * stride;
    for (int i = 0; i < count; ++i, v += stride) {
        p.box.x0 = std::min(p.box.x0, v[0]);
        p.box.x1 = std::max(p.box.x1, v[0]);
        p.box.y0 = std::min(p.box.y0, v[1]);
        p.box.y1 = std::max(p.box.y1, v[1]);
        for (int k = 0; k < stride; ++k) h = MixFloat(h, v[k]);
    }
    p.hash = h;
    p.cuttable = Cuttable(c, vertices + (size_t)first * stride, count);
    mPieces.push_back(p);
    ++c.pieces;
}

// Tells whether a piece is an upright rectangle made of two triangles, with u depending only on x,
// v only on y, and every other vertex value constant. A textured piece also needs nearest
// filtering recorded for its texture.
bool FrameRecord::Cuttable(const Command& c, const float* v, int count) const {
    constexpr int kStrip = 0, kList = 1, kFan = 2;
    // The triangles, as indices of the piece's vertices.
    int triangles[2][3];
    if (c.primitive == kList && count == 6) {
        triangles[0][0] = 0, triangles[0][1] = 1, triangles[0][2] = 2;
        triangles[1][0] = 3, triangles[1][1] = 4, triangles[1][2] = 5;
    } else if (c.primitive == kStrip && count == 4) {
        triangles[0][0] = 0, triangles[0][1] = 1, triangles[0][2] = 2;
        triangles[1][0] = 1, triangles[1][1] = 2, triangles[1][2] = 3;
    } else if (c.primitive == kFan && count == 4) {
        triangles[0][0] = 0, triangles[0][1] = 1, triangles[0][2] = 2;
        triangles[1][0] = 0, triangles[1][1] = 2, triangles[1][2] = 3;
    } else {
        return false;
    }
    if (mBound) {
        auto it = mParameters.find(mBound);
        if (it == mParameters.end() || it->second.nearest != 1) return false;
    }
    const int stride = FloatsPerVertex(c.kind), at = TexCoordAt(c.kind);
    auto same = [](float a, float b) { return memcmp(&a, &b, sizeof a) == 0; };
    // The two x and two y values, each with the one u or v it maps to.
    float xs[2], us[2], ys[2], vs[2];
    int nx = 0, ny = 0;
    int corner[6];
    for (int i = 0; i < count; ++i) {
        const float* p = v + (size_t)i * stride;
        int ix = 0, iy = 0;
        while (ix < nx && !same(xs[ix], p[0])) ++ix;
        while (iy < ny && !same(ys[iy], p[1])) ++iy;
        // A third distinct x or y rules out a rectangle, and has to be caught before the
        // two-element arrays are written.
        if (ix == 2 || iy == 2) return false;
        if (ix == nx) xs[nx] = p[0], us[nx++] = p[at];
        if (iy == ny) ys[ny] = p[1], vs[ny++] = p[at + 1];
        // Passes trivially for a value just added; for a later vertex it checks that the same x
        // brings the same u, and the same y the same v.
        if (!same(us[ix], p[at]) || !same(vs[iy], p[at + 1])) return false;
        for (int k = 2; k < stride; ++k)
            if (k != at && k != at + 1 && !same(p[k], v[k])) return false;
        // Numbers the corners 0 to 3. A strip (0,0), (10,0), (0,5), (10,5) gives corners 0, 2, 1,
        // 3.
        corner[i] = ix * 2 + iy;
    }
    if (nx != 2 || ny != 2) return false;
    // Two triangles sharing a diagonal and between them all four corners.
    unsigned first = 0, second = 0;
    for (int i = 0; i < 3; ++i) first |= 1u << corner[triangles[0][i]];
    for (int i = 0; i < 3; ++i) second |= 1u << corner[triangles[1][i]];
    // Diagonally opposite corners are 0 and 3 (0b1001) or 1 and 2 (0b0110). The strip above has
    // triangles 0b0111 and 0b1110, which share 0b0110, and passes. The same vertices as a fan give
    // 0b0111 and 0b1011, sharing the side 0b0011, and fail.
    const unsigned shared = first & second;
    auto bits = [](unsigned m) { return (m & 1) + (m >> 1 & 1) + (m >> 2 & 1) + (m >> 3 & 1); };
    return bits(first) == 3 && bits(second) == 3 && (first | second) == 15 && (shared == 0b1001 || shared == 0b0110);
}

void FrameRecord::Draw(Kind kind, const float* vertices, int count, int primitive, const std::vector<int>* pieceEnds) {
    if (count < 3) return;
    const int stride = FloatsPerVertex(kind);
    Command c;
    c.kind = kind;
    c.primitive = primitive;
    // Counted in floats, whereas a piece's first counts vertices from the start of its command.
    c.first = mData.size();
    c.count = count;
    c.firstPiece = mPieces.size();
    mData.insert(mData.end(), vertices, vertices + (size_t)count * stride);
    // Taken after the insert, which may move mData's storage.
    const float* stored = mData.data() + c.first;
    constexpr int kList = 1;
    if (pieceEnds && !pieceEnds->empty()) {
        int start = 0;
        // Ends are exclusive vertex indices. With count 12, the ends 6, 6, 20 give the pieces 0-5
        // and 6-11: the repeated end adds nothing and 20 is cut to 12. Vertices after the last end
        // form a piece of their own.
        for (int end : *pieceEnds) {
            end = std::min(end, count);
            if (end > start) AddPiece(c, start, end - start, stored);
            start = std::max(start, end);
        }
        if (start < count) AddPiece(c, start, count - start, stored);
    } else if (primitive == kList) {
        // Without given ends, a list is split into quads of two triangles: 14 vertices make pieces
        // of 6, 6 and 2.
        for (int start = 0; start < count; start += 6) AddPiece(c, start, std::min(6, count - start), stored);
    } else {
        AddPiece(c, 0, count, stored);
    }
    // The size before the push is this command's own index. Later draws overwrite it, so
    // UsesTexture needs just one comparison to find a use at or after a command; a bind without a
    // draw doesn't count.
    if (mBound) mLastUse[mBound] = mCommands.size();
    mCommands.push_back(c);
}

bool FrameRecord::UsesTexture(unsigned name, size_t from) const {
    auto it = mLastUse.find(name);
    return it != mLastUse.end() && it->second >= from;
}

// Returns the boxes of the pieces without a partner in the other frame, from both frames: the old
// box because what was there has to go, the new one because something appears there. The boxes may
// overlap and are not merged.
std::vector<FrameRecord::Box> FrameRecord::Damage(const FrameRecord& previous) const {
    const std::vector<Piece>& a = previous.mPieces;
    const std::vector<Piece>& b = mPieces;
    std::vector<Box> damage;
    size_t i = 0, j = 0;
    // Exclusive ends of the unmatched middle. If A B C becomes A X C, A and C are trimmed off and
    // only the boxes of B and X are returned.
    size_t endA = a.size(), endB = b.size();
    // Matched runs at both ends first; most of a frame is usually there.
    while (i < endA && j < endB && a[i].hash == b[j].hash) ++i, ++j;
    while (endA > i && endB > j && a[endA - 1].hash == b[endB - 1].hash) --endA, --endB;
    // In between, the pieces are matched greedily in order: each mismatch
    // looks a short way ahead in both frames for the nearest piece that
    // lines up again. Any matching in order is a sound one; a poorer one only
    // redraws more.
    constexpr size_t kLookAhead = 48;
    while (i < endA && j < endB) {
        if (a[i].hash == b[j].hash) {
            ++i, ++j;
            continue;
        }
        size_t skipA = 0, skipB = 0;
        // The smallest distance wins. With B, E left in the old frame and X, B, F in the new one,
        // B turns up at d = 1, so only X is damaged before B matches.
        for (size_t d = 1; d <= kLookAhead; ++d) {
            if (j + d < endB && b[j + d].hash == a[i].hash) {
                skipB = d;
                break;
            }
            if (i + d < endA && a[i + d].hash == b[j].hash) {
                skipA = d;
                break;
            }
        }
        // Neither piece lines up within reach, so both count as changed, which also guarantees
        // that the loop advances.
        if (!skipA && !skipB) skipA = skipB = 1;
        for (size_t k = 0; k < skipA; ++k) damage.push_back(a[i + k].box);
        for (size_t k = 0; k < skipB; ++k) damage.push_back(b[j + k].box);
        i += skipA;
        j += skipB;
    }
    // At most one of these loops has anything left: pieces only the old frame has, or only the new
    // one.
    for (; i < endA; ++i) damage.push_back(a[i].box);
    for (; j < endB; ++j) damage.push_back(b[j].box);
    return damage;
}
