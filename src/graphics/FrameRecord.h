#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// What one frame sent to the drawing device, in order: state changes and
// draws, each draw cut into pieces (a sprite, a glyph, a fill) with the box of
// pixels it can touch.
//
// Two records are compared piece by piece. Pieces that are equal (same
// device state, same vertices, same texture contents) and come in the same
// order in both frames are matched; every other piece is damage. A pixel that
// no damaged piece can touch is covered by the same matched pieces, in the
// same order, in both frames, so it ends the same: a target that still holds
// the last frame needs only the damaged boxes drawn again.
class FrameRecord {
public:
    enum class Kind : uint8_t { Bind, Address, Nearest, Blend, Solid, Color, Reset, Clear, Textured, Colored, Sprites };
    // Logical units, x0 <= x1 and y0 <= y1; a clear touches everything.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Intersects(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    struct Command {
        Kind kind = Kind::Reset;
        int primitive = 0;
        unsigned name = 0;   // the texture of Bind, Address and Nearest
        uint32_t value = 0;  // address mode, on/off flag, clear colour
        float color[4] = {0, 0, 0, 0};
        // Draws: the vertices in Data() and the pieces they were cut into.
        size_t first = 0;
        int count = 0;
        size_t firstPiece = 0, pieces = 0;
    };
    struct Piece {
        int first = 0, count = 0;  // vertices, counted from the start of its draw
        Box box;
        uint64_t hash = 0;
        // An upright rectangle (two triangles of a list, a strip or a fan) whose texture, if
        // any, is sampled at the nearest texel, and whose other values are
        // the same at every corner: cut along any line between pixels it
        // fills the same pixels with the same values, so part of it can be
        // drawn alone.
        bool cuttable = false;
    };
    // Floats per vertex of each draw: textured x,y,z,u,v; coloured x,y,z,
    // ARGB word,u,v; sprites x,y,z,u,v,solid,r,g,b,a.
    static int FloatsPerVertex(Kind kind) { return kind == Kind::Sprites ? 10 : kind == Kind::Colored ? 6 : 5; }
    // Where u is among a vertex's floats (v follows it).
    static int TexCoordAt(Kind kind) { return kind == Kind::Colored ? 4 : 3; }

    // Forgets everything: a new frame starts.
    void Begin();

    // The texture's serial changes whenever its pixels do, so a draw of a
    // texture that changed never matches the same draw of the old pixels.
    void BindTexture(unsigned name, uint64_t serial);
    void SetAddressMode(unsigned name, uint32_t mode);
    void SetTextureNearest(unsigned name, bool nearest);
    void SetBlend(bool on);
    void SetSolidColor(bool on);
    void SetColor(float r, float g, float b, float a);
    void ResetState();
    void Clear(uint32_t argb);
    // count vertices of the kind's layout. pieceEnds, when given, says where
    // each piece ends (vertex counts, ascending, the last one count); a list
    // without them is cut every six vertices (two triangles), a strip or fan
    // is one piece.
    void Draw(Kind kind, const float* vertices, int count, int primitive, const std::vector<int>* pieceEnds = nullptr);

    bool BlendOn() const { return mBlend; }
    // Whether a draw at command index from or later used the texture.
    bool UsesTexture(unsigned name, size_t from) const;

    const std::vector<Command>& Commands() const { return mCommands; }
    const std::vector<Piece>& Pieces() const { return mPieces; }
    const float* Data(const Command& c) const { return mData.data() + c.first; }

    // The boxes of every piece of either frame left unmatched when this frame
    // is compared with previous, in no particular order; empty when the two
    // frames draw the same.
    std::vector<Box> Damage(const FrameRecord& previous) const;

private:
    // A state change: the command alone, no pieces.
    void Push(Kind kind, unsigned name = 0, uint32_t value = 0);
    void AddPiece(Command& c, int first, int count, const float* vertices);
    bool Cuttable(const Command& c, const float* v, int count) const;
    uint64_t StateHash(Kind kind, int primitive) const;

    std::vector<Command> mCommands;
    std::vector<Piece> mPieces;
    std::vector<float> mData;
    // The device state the next draw is made with.
    unsigned mBound = 0;
    uint64_t mSerial = 0;
    bool mBlend = false, mSolid = false;
    float mColor[4] = {1, 1, 1, 1};
    struct TextureParameters {
        uint32_t address = ~0u, nearest = ~0u;
    };
    std::unordered_map<unsigned, TextureParameters> mParameters;
    // Textures drawn with: the index of the last draw that used each.
    std::unordered_map<unsigned, size_t> mLastUse;
};
