/*
 * Builds a small font on disk for as long as the object lives. The constructor points the shared
 * DataPath at its own temporary folder, writes one picture and a script that refers to it, and
 * loads the font from there, keeping the outcome for Loaded(). The destructor releases the font
 * and sets the shared root to an empty string, so two of these alive at once would disturb each
 * other's root.
 */
#pragma once
// A script font in a temporary data folder where every glyph is 10 pixels
// wide and a line 10 high: letters, digits, the space, full stop and comma.
// '#' and '!' have no glyph.

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/TestPictures.h"
#include "platform/DataPath.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

class TestFont {
public:
    static constexpr int kAdvance = 10;

    TestFont() {
        DataPath::Shared().SetRoot(mDir.Str());
        std::vector<uint32_t> pixels(16 * 16, 0);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 8; ++x) pixels[static_cast<size_t>(y) * 16 + x] = 0xFFFFFFFFu;
        const std::vector<uint8_t> png = testpics::MakeRgbaPng(16, 16, pixels);
        WriteText(mDir / "Fonts/layer.png", std::string(png.begin(), png.end()));
        std::string chars, widths, rects, offsets;
        // Extends the four lists together, so that entry n of each describes the same character.
        // After 'A' and 'B' the widths read "10, 10"; the first call adds no separator because
        // chars is still empty.
        auto add = [&](char c) {
            const std::string sep = chars.empty() ? "" : ", ";
            chars += sep + "'" + std::string(1, c) + "'";
            widths += sep + std::to_string(kAdvance);
            rects += sep + "(0,0,8,10)";
            offsets += sep + "(0,0)";
        };
        for (char c = 'A'; c <= 'Z'; ++c) add(c);
        for (char c = 'a'; c <= 'z'; ++c) add(c);
        for (char c = '0'; c <= '9'; ++c) add(c);
        for (char c : std::string(" .,")) add(c);
        WriteText(mDir / "Fonts/Mono.txt", "LayerSetImage Layer1 'layer.png'\r\nDefine CharList (" + chars +
                                               ")\r\nDefine WidthList (" + widths + ")\r\nDefine RectList (" + rects +
                                               ")\r\nDefine OffsetList (" + offsets + ")\r\n");
        mLoaded = mFont.Load("Fonts\\Mono");
    }
    ~TestFont() {
        mFont.Release();
        DataPath::Shared().SetRoot("");
    }
    TestFont(const TestFont&) = delete;
    TestFont& operator=(const TestFont&) = delete;

    bool Loaded() const { return mLoaded; }
    Font* Get() { return &mFont; }

private:
    // Members are destroyed in reverse order: the font goes first, then the folder holding its
    // files, and the host last.
    RecordingHost mHost;  // a font error would show a message box
    TempFolder mDir;
    Font mFont;
    bool mLoaded = false;
};
