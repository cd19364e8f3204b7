/*
 * Loads a bitmap font and draws, measures and wraps text with it. A font comes either from a
 * compiled description with ready pictures or from a text script whose glyphs are cut out of one
 * layer picture. Both paths fill the same table of 256 glyphs, indexed by character code, each
 * with an advance, an offset, a sprite for the screen and an image for drawing into pictures. The
 * text methods walk a string byte by byte through that table, treating newline and space apart.
 * The space advance and line height found while loading are shared by them.
 */
#include "graphics/Font.h"

#include "graphics/FXImage.h"
#include "graphics/GfxMessages.h"
#include "graphics/Graphics.h"
#include "graphics/TextureSplatter.h"
#include "platform/DataPath.h"
#include "platform/Host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Bounds the picture count read from the file, so a damaged header cannot demand endless loads.
const int kMaxPictures = 64;

// The loader builds fonts and must not pump window messages; it only needs
// to know when to give up.
bool Pump() { return !CurrentHost().QuitRequested(); }

// Reads four bytes, lowest first, so 21 00 00 00 in hexadecimal is 33. The caller makes sure that
// at + 3 lies within the data.
int32_t Int32At(const std::vector<uint8_t>& d, size_t at) {
    uint32_t u =
        (uint32_t)d[at] | ((uint32_t)d[at + 1] << 8) | ((uint32_t)d[at + 2] << 16) | ((uint32_t)d[at + 3] << 24);
    return (int32_t)u;
}

float FloatAt(const std::vector<uint8_t>& d, size_t at) {
    uint32_t u = (uint32_t)Int32At(d, at);
    float f;
    // Copies the bit pattern as it is; a cast would convert the integer's value instead.
    // Infinities and NaN become 0.
    memcpy(&f, &u, 4);
    return std::isfinite(f) ? f : 0.0f;
}

// A glyph rectangle read from a file is cut back to the picture it comes from
// (a rectangle of 16000 x 16000 once cost seconds and gigabytes); a number
// that is not one counts as 0.
void BoundRect(float& x, float& y, float& w, float& h, int pictureWidth, int pictureHeight) {
    auto bound = [](float v, float lo, float hi) { return v >= lo ? (v <= hi ? v : hi) : lo; };
    const float pw = (float)std::max(0, pictureWidth), ph = (float)std::max(0, pictureHeight);
    // The corner may be negative by up to the picture's size, while width and height run from 0.
    // In a 256-wide picture a width of 16000 becomes 256.
    x = bound(x, -pw, pw);
    y = bound(y, -ph, ph);
    w = bound(w, 0.0f, pw);
    h = bound(h, 0.0f, ph);
}

// Keeps the trailing separator, so a file name can be appended directly; a path without a
// separator gives an empty string.
std::string FolderOf(const std::string& path) {
    size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? std::string() : path.substr(0, sep) + "\\";
}

// Script lines end at CR; LF characters are dropped.
std::vector<std::string> ScriptLines(const std::vector<uint8_t>& data) {
    std::vector<std::string> lines;
    std::string cur;
    for (uint8_t b : data) {
        if (b == '\r') {
            lines.push_back(cur);
            cur.clear();
        } else if (b != '\n') {
            cur += (char)b;
        }
    }
    // The last line counts even without a closing CR.
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

}  // namespace

TextureSplatter& Font::SharedPages() {
    // Created on first use and shared by the fonts built from scripts while no other pages are
    // current.
    static TextureSplatter pages;
    return pages;
}

Font::~Font() { Release(); }

// Glyphs are reset before the textures are freed, because compiled fonts make their sprites from
// plain pointers to those textures.
void Font::Release() {
    for (Glyph& g : mChars) {
        g = Glyph();
    }
    mTextures.clear();
    mSafeImages.clear();
    mSpaceAdvance = 0;
    mLineHeight = 0;
    mLoaded = false;
}

// The script is tried only when the compiled description cannot be read. Loading again first drops
// whatever the font held.
bool Font::Load(const std::string& folder) {
    Release();
    if (!LoadCompiled(folder) && !BuildFromScript(folder) && !mLoaded)
        GfxMessages::Log("Font %s: neither %s\\font.description nor %s.txt could be read", folder.c_str(),
                         folder.c_str(), folder.c_str());
    return mLoaded;
}

bool Font::LoadCompiled(const std::string& folder) {
    std::vector<uint8_t> d;
    if (!DataPath::Shared().Read(folder + "\\font.description", d, size_t(16) << 20)) return false;
    // Set as soon as the file is read: a description too short for any glyph still counts as a
    // loaded font, and the script is not tried.
    mLoaded = true;
    if (d.size() < 8) {
        GfxMessages::Log("Font %s: the compiled font is too short to hold any glyph", folder.c_str());
        return true;
    }
    int32_t pictures = Int32At(d, 0), count = Int32At(d, 4);
    pictures = std::clamp(pictures, 0, kMaxPictures);
    // No more records than the file holds.
    count = std::clamp(count, 0, (int32_t)((d.size() - 8) / 33));

    std::vector<std::pair<int, int>> sizes;
    // A picture that fails to load still adds an entry to the sizes and textures, so the picture
    // numbers in the glyph records keep their meaning.
    for (int i = 0; i < pictures; ++i) {
        FXImage picture;
        picture.Load(folder + "\\data" + std::to_string(i));
        sizes.emplace_back(picture.Width(), picture.Height());
        // Glyphs are white; the picture's luminance times its alpha shapes them.
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                uint32_t* p = picture.PixelAt(x, y);
                uint32_t red = (*p >> 16) & 0xFF, alpha = *p >> 24;
                // Only the red channel is read as brightness. Red 128 with alpha 128 gives alpha
                // 64, a quarter of full strength.
                uint32_t a = (uint32_t)((red / 255.0f) * (alpha / 255.0f) * 255.0f);
                *p = (a << 24) | 0x00FFFFFFu;
            }
        std::unique_ptr<Texture> texture;
        if (gGraphics.mSafeMode && !picture.IsEmpty()) {
            // The unreduced picture is kept, since the glyph images below are cut with unreduced
            // coordinates.
            mSafeImages.push_back(picture);
            int w = std::max(1, (int)std::floor(picture.Width() * gGraphics.mSafeScaleX));
            int h = std::max(1, (int)std::floor(picture.Height() * gGraphics.mSafeScaleY));
            Image reduced;
            picture.Resize(w, h, &reduced);
            texture = std::make_unique<Texture>(reduced);
            // Glyph rectangles stay in unreduced pixels.
            texture->mTextureWidth = (int)(texture->mTextureWidth / gGraphics.mSafeScaleX + 0.5f);
            texture->mTextureHeight = (int)(texture->mTextureHeight / gGraphics.mSafeScaleY + 0.5f);
        } else {
            texture = std::make_unique<Texture>(picture);
        }
        mTextures.push_back(std::move(texture));
        // Kept so that text can also be rendered into pictures with this font.
        if (!gGraphics.mSafeMode) mSafeImages.push_back(picture);
    }

    for (int i = 0; i < count; ++i) {
        // After an 8-byte header each record takes 33 bytes: code 1, picture number 4, rectangle
        // 16, advance 4, offsets 8. The third record therefore starts at 8 + 2 * 33 = 74.
        size_t at = 8 + (size_t)i * 33;
        unsigned char code = d[at];
        int32_t picture = Int32At(d, at + 1);
        float x = FloatAt(d, at + 5), y = FloatAt(d, at + 9), w = FloatAt(d, at + 13), h = FloatAt(d, at + 17);
        // Advances and offsets beyond any picture are held at its largest side.
        const int32_t advance = std::clamp(Int32At(d, at + 21), -Image::kMaxSide, Image::kMaxSide);
        const int32_t ox = std::clamp(Int32At(d, at + 25), -Image::kMaxSide, Image::kMaxSide);
        const int32_t oy = std::clamp(Int32At(d, at + 29), -Image::kMaxSide, Image::kMaxSide);
        if (picture >= 0 && picture < (int32_t)sizes.size())
            BoundRect(x, y, w, h, sizes[(size_t)picture].first, sizes[(size_t)picture].second);
        else BoundRect(x, y, w, h, 0, 0);
        // The tallest record sets the line height, including records that are passed over below.
        if (h > mLineHeight) mLineHeight = h;
        Glyph& g = mChars[code];
        // Of several records for one character, the first usable one wins.
        if (g.defined) continue;
        // A space needs only its advance, so it is accepted whatever picture number it names.
        if (code == ' ') {
            mSpaceAdvance = (float)advance;
            g.defined = true;
            g.advance = (float)advance;
            continue;
        }
        // An invalid picture number leaves the character undefined, so it draws nothing and has no
        // width.
        if (picture < 0 || picture >= (int32_t)mTextures.size()) continue;
        g.defined = true;
        g.advance = (float)advance;
        g.offsetX = (float)ox;
        g.offsetY = (float)oy;
        g.rect = Rect(x, y, w, h);
        g.sprite = std::make_unique<Sprite>();
        // Sprite and image both take one pixel more than the rectangle to the right and below; the
        // stored rectangle keeps the plain size.
        g.sprite->FromTexture(mTextures[(size_t)picture].get(), x, y, w + 1, h + 1);
        if ((size_t)picture < mSafeImages.size()) {
            g.image = std::make_unique<Image>();
            g.image->CopyRect(mSafeImages[(size_t)picture], (int)x, (int)y, (int)w + 1, (int)h + 1);
        }
    }
    // Outside safe mode the pictures were needed only for cutting out the glyph images, which are
    // now copies of their own.
    if (!gGraphics.mSafeMode) mSafeImages.clear();
    return true;
}

// Returns the text between the first '(' at or after from and its partner, counting nested pairs:
// "(1,(2),3) x" gives "1,(2),3". An unclosed list runs to the end of the text and still succeeds;
// only a missing '(' fails. The end position lets a caller go on to the next list.
bool Font::ParenthesisedList(const std::string& text, size_t from, std::string& list, size_t* end) {
    size_t open = text.find('(', from);
    if (open == std::string::npos) return false;
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && --depth == 0) {
            list = text.substr(open + 1, i - open - 1);
            if (end) *end = i + 1;
            return true;
        }
    }
    list = text.substr(open + 1);
    if (end) *end = text.size();
    return true;
}

std::vector<unsigned char> Font::ParseCharList(const std::string& list) {
    // Items are quoted characters; the quote mark is each item's own first character,
    // so a quoted comma or parenthesis is read as a character, not as syntax.
    std::vector<unsigned char> out;
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && (list[i] == ' ' || list[i] == ',' || list[i] == '\t')) ++i;
        if (i >= list.size()) break;
        char quote = list[i];
        // An item is exactly three characters, such as 'a', so the closing mark must stand two
        // places after the opening one. Three quote marks in a row thus stand for the quote mark
        // itself.
        if (i + 2 >= list.size() || list[i + 2] != quote) {
            // Not a well-formed item: skip to the next comma.
            size_t comma = list.find(',', i + 1);
            if (comma == std::string::npos) break;
            i = comma + 1;
            continue;
        }
        out.push_back((unsigned char)list[i + 1]);
        i += 3;
    }
    return out;
}

// Whatever is not a number merely separates numbers, and a sign counts only directly before a
// digit. "10, -3 x 4" gives 10, -3 and 4.
std::vector<float> Font::ParseNumbers(const std::string& list) {
    std::vector<float> out;
    const char* p = list.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || ((*p == '-' || *p == '+') && p[1] >= '0' && p[1] <= '9')) {
            char* end = nullptr;
            double v = strtod(p, &end);
            if (end == p) {
                ++p;
                continue;
            }
            // Clamped before the conversion: a float cannot hold every double.
            out.push_back(std::isfinite(v) ? (float)std::clamp(v, -1e6, 1e6) : 0.0f);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// Reads the whole script first and builds the glyphs afterwards, so the lists and the layer
// picture may come in any order and the last definition of each counts.
bool Font::BuildFromScript(const std::string& folder) {
    std::vector<uint8_t> data;
    if (!DataPath::Shared().Read(folder + ".txt", data, size_t(4) << 20)) return false;

    // This override and the current pages are global drawing state. From here on the method has no
    // early return, so the two calls at its end always run; a new exit in between would have to
    // make them too.
    gGraphics.SetLargeTexturesOverride(true);
    TextureSplatter* previous = gGraphics.CurrentPages();

    std::vector<unsigned char> chars;
    std::vector<float> widths, rects, offsets;
    FXImage layer;
    float fallbackSpace = 0;
    bool stopped = false;
    for (const std::string& line : ScriptLines(data)) {
        if (!Pump()) {
            // When the program is quitting no glyph is built and the font stays unloaded, but the
            // drawing state is still put back.
            stopped = true;
            break;
        }
        size_t space = line.find(' ');
        std::string command = line.substr(0, space);
        // A line without a space is a bare command with empty arguments.
        std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        std::string list;
        if (command == "Define") {
            std::string which = rest.substr(0, rest.find(' '));
            if (!ParenthesisedList(rest, 0, list)) continue;
            if (which == "CharList") chars = ParseCharList(list);
            else if (which == "WidthList") widths = ParseNumbers(list);
            else if (which == "RectList") rects = ParseNumbers(list);
            else if (which == "OffsetList") offsets = ParseNumbers(list);
        } else if (command == "LayerSetImage") {
            // The file name is whatever stands between the first two single quotes; without both
            // of them the line is ignored.
            size_t q0 = rest.find('\''), q1 = q0 == std::string::npos ? q0 : rest.find('\'', q0 + 1);
            if (q1 == std::string::npos) continue;
            std::string file = rest.substr(q0 + 1, q1 - q0 - 1);
            // The loader adds the extension itself.
            for (const char* ext : {".png", ".gif", ".jpg", ".PNG", ".GIF", ".JPG"}) {
                size_t n = strlen(ext);
                if (file.size() > n && file.compare(file.size() - n, n, ext) == 0) file.erase(file.size() - n);
            }
            layer.Load(FolderOf(folder) + file);
        } else if (command == "LayerSetCharWidths") {
            size_t end = 0;
            // Two lists follow each other, characters and then widths, and only the first of each
            // is used: (' ') (5) sets the space to 5.
            if (!ParenthesisedList(rest, 0, list, &end)) continue;
            std::vector<unsigned char> which = ParseCharList(list);
            std::string number;
            if (which.empty() || !ParenthesisedList(rest, end, number)) continue;
            std::vector<float> n = ParseNumbers(number);
            if (n.empty()) continue;
            Glyph& g = mChars[which[0]];
            g.advance = n[0];
            g.defined = true;
            // Held back for the case that the main lists give the space no width.
            if (which[0] == ' ') fallbackSpace = n[0];
        }
    }

    if (!stopped) {
        // Pages the caller has already made current are used as they are. The shared ones step in
        // only when there are none, and are set up on first use.
        if (!gGraphics.CurrentPages()) {
            TextureSplatter& shared = SharedPages();
            if (!shared.IsValid()) shared.Init(256, 256);
            gGraphics.SetCurrentPages(&shared);
        }
        // Entries beyond the shortest list have no complete description.
        size_t n = std::min({chars.size(), widths.size(), rects.size() / 4, offsets.size() / 2});
        // Holds each character once, though the list may repeat it; a repeated entry replaces the
        // glyph built before.
        std::vector<unsigned char> built;
        // With 95 characters, 95 widths, 376 rectangle numbers and 190 offset numbers, n is 376 /
        // 4 = 94, and the last character is not built.
        for (size_t i = 0; i < n; ++i) {
            unsigned char c = chars[i];
            float advance = widths[i];
            float rx = rects[i * 4], ry = rects[i * 4 + 1], rw = rects[i * 4 + 2], rh = rects[i * 4 + 3];
            BoundRect(rx, ry, rw, rh, layer.Width(), layer.Height());
            if (c == ' ') mSpaceAdvance = advance;
            Glyph& g = mChars[c];
            g.defined = true;
            g.advance = advance;
            // Takes back the one-pixel transparent border that is put around the glyph below.
            g.offsetX = offsets[i * 2] - 1;
            g.offsetY = offsets[i * 2 + 1] - 1;
            g.rect = Rect(rx, ry, rw, rh);
            if (rh > mLineHeight) mLineHeight = rh;
            // Leaves room for the border within the largest side an image may have.
            int iw = std::clamp((int)rw, 0, Image::kMaxSide - 2), ih = std::clamp((int)rh, 0, Image::kMaxSide - 2);
            FXImage glyph;
            glyph.Create(iw + 2, ih + 2, true);
            Image cut;
            cut.CopyRect(layer, (int)rx, (int)ry, iw, ih);  // outside the layer reads as transparent
            // Only the layer's alpha shapes the glyph. Its colour becomes white, so a tint given
            // when drawing shows unchanged.
            for (int y = 0; y < ih; ++y)
                for (int x = 0; x < iw; ++x)
                    *glyph.PixelAt(x + 1, y + 1) = (*cut.PixelAt(x, y) & 0xFF000000u) | 0x00FFFFFFu;
            Rect box = glyph.BoundingBox();
            // The cut starts at an even coordinate and ends one pixel past the ink where there is
            // room. Ink from x = 5, 7 wide, is cut from 4 to 13. A glyph without ink has the box
            // (0, 0, 1, 1) and still yields a 2 x 2 image.
            int left = ((int)box.x / 2) * 2, top = ((int)box.y / 2) * 2;
            int right = std::min(glyph.Width(), (int)(box.x + box.width) + 1);
            int bottom = std::min(glyph.Height(), (int)(box.y + box.height) + 1);
            // What was cut off on the left and top goes into the offset, so the ink stays where it
            // was.
            g.offsetX += (float)left;
            g.offsetY += (float)top;
            g.image = std::make_unique<Image>();
            g.image->CopyRect(glyph, left, top, right - left, bottom - top);
            if (std::find(built.begin(), built.end(), c) == built.end()) built.push_back(c);
        }
        // Larger glyphs go into the pages first.
        for (size_t i = 0; i < built.size(); ++i)
            for (size_t j = i + 1; j < built.size(); ++j) {
                // Every character in this list was given an image above, so neither pointer is
                // null.
                const Image* a = mChars[built[i]].image.get();
                const Image* b = mChars[built[j]].image.get();
                if ((long)b->Width() * b->Height() > (long)a->Width() * a->Height()) std::swap(built[i], built[j]);
            }
        for (unsigned char c : built) {
            Glyph& g = mChars[c];
            g.sprite = std::make_unique<Sprite>();
            g.sprite->SetImage(g.image.get(), 0, 0, (float)g.image->Width() - 1, (float)g.image->Height() - 1);
        }
        if (mSpaceAdvance == 0) mSpaceAdvance = fallbackSpace;
        mLoaded = true;
        // Such a font loads but draws nothing: say why.
        if (layer.IsEmpty())
            GfxMessages::Log("Font %s.txt: no glyph picture (no LayerSetImage, or its picture could not be loaded)",
                             folder.c_str());
        if (built.empty())
            GfxMessages::Log("Font %s.txt: no complete glyph (CharList, WidthList, RectList and OffsetList)",
                             folder.c_str());
    }
    gGraphics.SetLargeTexturesOverride(false);
    // Gives back the pages that were current on entry, possibly none.
    gGraphics.SetCurrentPages(previous);
    return mLoaded;
}

// The space has its own member, since its width can come from a source other than its glyph.
// Undefined characters measure 0.
float Font::CharWidth(unsigned char c) const {
    if (c == ' ') return mSpaceAdvance;
    return mChars[c].defined ? mChars[c].advance : 0.0f;
}

// The same width cut to whole pixels: 7.9 gives 7.
int Font::CharAdvance(unsigned char c) const {
    if (c == ' ') return (int)mSpaceAdvance;
    return mChars[c].defined ? (int)mChars[c].advance : 0;
}

std::pair<float, float> Font::CharOffset(unsigned char c) const { return {mChars[c].offsetX, mChars[c].offsetY}; }

// May be null for a defined character too, such as the space of a compiled font, so callers must
// test it.
const Image* Font::CharImage(unsigned char c) const { return mChars[c].defined ? mChars[c].image.get() : nullptr; }

void Font::DrawText(const std::string& text, float x, float y) {
    if (!mLoaded || text.empty()) return;
    float px = x, py = y;
    for (char ch : text) {
        unsigned char c = (unsigned char)ch;
        if (c == '\n') {
            // A newline returns to the starting x, not to 0, so every line begins under the first.
            px = x;
            py += mLineHeight;
            continue;
        }
        const Glyph& g = mChars[c];
        if (!g.defined) continue;
        if (c == ' ') {
            px += mSpaceAdvance;
            continue;
        }
        // The offset moves only the picture; the pen goes on by the advance alone.
        if (g.sprite) g.sprite->DrawAt(px + g.offsetX, py + g.offsetY);
        px += g.advance;
    }
}

// Gives the width of the widest line, rounded to the nearest pixel, so 10.5 becomes 11. Undefined
// characters add nothing.
int Font::MeasureWidth(const std::string& text) const {
    if (!mLoaded) return 0;
    float best = 0, line = 0;
    for (char ch : text) {
        unsigned char c = (unsigned char)ch;
        if (c == '\n') {
            line = 0;
            continue;
        }
        if (c == ' ') line += mSpaceAdvance;
        else if (mChars[c].defined) line += mChars[c].advance;
        best = std::max(best, line);
    }
    // Held in range before the conversion, however long the text.
    return (int)std::clamp(best + 0.5f, -2e9f, 2e9f);
}

void Font::MeasureSize(const std::string& text, float& width, float& height) const {
    width = height = 0;
    if (!mLoaded) return;
    float line = 0, running = mLineHeight;
    for (char ch : text) {
        unsigned char c = (unsigned char)ch;
        if (c == '\n') {
            line = 0;
            running += mLineHeight;
            continue;
        }
        line += CharWidth(c);
        // Only a defined character raises the height. "A" followed by a newline is therefore one
        // line high, and a newline followed by "A" is two.
        if (mChars[c].defined) {
            width = std::max(width, line);
            height = std::max(height, running);
        }
    }
    if (!text.empty()) {
        const Glyph& last = mChars[(unsigned char)text.back()];
        // The last glyph's picture may reach past its advance: 9 pixels wide with an advance of 6
        // adds 3 to the width.
        if (last.defined && last.image && (float)last.image->Width() > last.advance)
            width += (float)last.image->Width() - last.advance;
    }
}

// Returns exactly one position per byte of text, newlines and spaces included, because
// FXImage::DrawText pairs text and positions by index.
std::vector<std::pair<float, float>> Font::GlyphPositions(const std::string& text) const {
    std::vector<std::pair<float, float>> out;
    out.reserve(text.size());
    float px = 0, py = 0;
    for (char ch : text) {
        unsigned char c = (unsigned char)ch;
        if (c == '\n') {
            px = 0;
            py += mLineHeight;
            out.push_back({0, py});
        } else if (c == ' ') {
            out.push_back({px, py});
            px += mSpaceAdvance;
        } else {
            const Glyph& g = mChars[c];
            out.push_back({px + g.offsetX, py + g.offsetY});
            px += g.defined ? g.advance : 0;
        }
    }
    return out;
}

std::string Font::WrapText(const std::string& text, float maxWidth) const {
    // A font that is not loaded gives back an empty string, not the unwrapped text.
    if (!mLoaded) return std::string();
    std::string t = text;
    float line = 0;
    // Index of the last break made here. The backward search stops at it, so text before that
    // break is not broken again.
    long lastBreak = -1;
    bool afterBreak = false;
    for (long i = 0; i < (long)t.size(); ++i) {
        unsigned char c = (unsigned char)t[(size_t)i];
        if (c == '\n') {
            line = 0;
            // Spaces after a newline that was already in the text are kept, as an indent may be
            // meant.
            afterBreak = false;
            continue;
        }
        if (afterBreak && c == ' ') {
            // Wrapped lines do not begin with spaces.
            t.erase((size_t)i, 1);
            // The erased space moved the rest one place to the left, so the same index has to be
            // looked at again.
            --i;
            continue;
        }
        afterBreak = false;
        float w = CharWidth(c);
        if (line + w > maxWidth) {
            // With letters and spaces 10 wide and a limit of 50, "one two" overflows at the "w".
            // The search goes back to the space at index 3 and the result is "one", a newline,
            // "two". The index is signed because it can fall to -1.
            long j = i - 1;
            while (j > lastBreak && t[(size_t)j] != ' ' && t[(size_t)j] != '-') --j;
            if (j > lastBreak) {
                // Break at the space or hyphen and scan the rest of the line again.
                t[(size_t)j] = '\n';
                lastBreak = j;
                // Going back to the break measures the characters after it afresh, as they now
                // belong to the new line.
                i = j;
            } else {
                // No break point: break before the character instead of overwriting it,
                // so a long word loses no letters.
                t.insert((size_t)i, 1, '\n');
                lastBreak = i;
            }
            line = 0;
            afterBreak = true;
            continue;
        }
        line += w;
    }
    return t;
}
