// The four bitmap fonts in script form: "<Name>.txt" (CR LF lines) plus a
// layer picture whose alpha carries the glyphs (white on transparent).
//
// Every glyph rectangle spans the whole line height, so the line height is
// exactly the font's ascent + descent and the drawing offset only moves the
// glyph sideways by its bearing.
#include "Gen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace gen {

namespace {

struct FontSpec {
    const char* name;
    Face face;
    int pixels;
    int maxLine;  // the row pitch the game packs lines into
};

struct Glyph {
    int code;
    int width, rows, left, top, advance;
    std::vector<uint8_t> bits;
};

std::string quoted(char ch) {
    // the quote mark is the first character of each item; a single quote
    // travels inside double quotes
    if (ch == '\'') return "\"'\"";
    return std::string("'") + ch + "'";
}

void buildFont(FT_Library lib, const FontSpec& spec) {
    FT_Face face;
    if (FT_New_Face(lib, facePath(spec.face), 0, &face)) {
        std::fprintf(stderr, "datagen: cannot open %s\n", facePath(spec.face));
        std::exit(1);
    }
    FT_Set_Pixel_Sizes(face, 0, spec.pixels);
    std::vector<Glyph> glyphs;
    int ascent = 0, descent = 0, spaceAdvance = 0;
    for (int ch = 32; ch <= 126; ++ch) {
        if (FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        FT_GlyphSlot g = face->glyph;
        int adv = int((g->advance.x + 32) >> 6);
        if (spec.face == Face::Black) adv += 1;  // a little air for the outlines the game adds
        if (ch == ' ') {
            spaceAdvance = adv;
            continue;
        }
        Glyph gl{ch, int(g->bitmap.width), int(g->bitmap.rows), g->bitmap_left, g->bitmap_top, adv, {}};
        gl.bits.resize(size_t(gl.width) * gl.rows);
        for (int y = 0; y < gl.rows; ++y)
            for (int x = 0; x < gl.width; ++x)
                gl.bits[size_t(y) * gl.width + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
        ascent = std::max(ascent, gl.top);
        descent = std::max(descent, gl.rows - gl.top);
        glyphs.push_back(std::move(gl));
    }
    FT_Done_Face(face);
    int lineH = ascent + descent;
    if (lineH > spec.maxLine) {
        std::fprintf(stderr, "datagen: font %s line height %d exceeds %d\n", spec.name, lineH, spec.maxLine);
        std::exit(1);
    }
    // pack the glyph cells into rows of a 256-wide layer picture
    const int W = 256, gap = 2;
    int x = gap, y = gap;
    struct Cell {
        int x, y, w;
    };
    std::vector<Cell> cells;
    for (const Glyph& g : glyphs) {
        int w = std::max(1, g.width);
        if (x + w + gap > W) {
            x = gap;
            y += lineH + gap;
        }
        cells.push_back({x, y, w});
        x += w + gap;
    }
    int H = y + lineH + gap;
    Image layer(W, H);
    for (int y2 = 0; y2 < H; ++y2)
        for (int x2 = 0; x2 < W; ++x2) {
            uint8_t* p = layer.at(x2, y2);
            p[0] = p[1] = p[2] = 255;  // white everywhere; alpha is the glyph
        }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        int top = cells[i].y + ascent - g.top;
        for (int yy = 0; yy < g.rows; ++yy)
            for (int xx = 0; xx < g.width; ++xx) {
                int ly = top + yy;
                if (ly < cells[i].y || ly >= cells[i].y + lineH) continue;
                layer.at(cells[i].x + xx, ly)[3] = g.bits[size_t(yy) * g.width + xx];
            }
    }
    std::string layerName = std::string(spec.name) + "Layer";
    std::string chars, widths, rects, offsets;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const char* sep = i ? "," : "";
        chars += sep + quoted(char(glyphs[i].code));
        widths += sep + std::to_string(glyphs[i].advance);
        rects += std::string(sep) + "(" + std::to_string(cells[i].x) + "," + std::to_string(cells[i].y) + "," +
                 std::to_string(cells[i].w) + "," + std::to_string(lineH) + ")";
        offsets += std::string(sep) + "(" + std::to_string(glyphs[i].left) + ",0)";
    }
    std::string text;
    text += "LayerSetImage 0 '" + layerName + "';\r\n";
    text += "Define CharList (" + chars + ");\r\n";
    text += "Define WidthList (" + widths + ");\r\n";
    text += "Define RectList (" + rects + ");\r\n";
    text += "Define OffsetList (" + offsets + ");\r\n";
    text += "LayerSetCharWidths 0 (' ') (" + std::to_string(spaceAdvance) + ");\r\n";
    saveText(std::string("Fonts\\") + spec.name, ".txt", text);
    // the layer keeps its white colour under transparent pixels: save it as is
    savePicture(std::string("Fonts\\") + layerName, layer);
}

}  // namespace

void genFonts() {
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) {
        std::fprintf(stderr, "datagen: FreeType failed to start\n");
        std::exit(1);
    }
    const FontSpec specs[] = {
        {"Arial24Bold", Face::SansBold, 24, 40},
        {"Arial14Bold", Face::SansBold, 15, 24},
        {"ArialBlack16Bold", Face::Black, 18, 27},
        {"ArialBlack20Bold", Face::Black, 22, 29},
    };
    for (const FontSpec& s : specs) buildFont(lib, s);
    FT_Done_FreeType(lib);
}

}  // namespace gen
