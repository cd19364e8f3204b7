#pragma once

#include "graphics/Image.h"
#include "graphics/Rect.h"
#include "graphics/Sprite.h"
#include "graphics/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TextureSplatter;

// A bitmap font of up to 256 single-byte characters, loaded from a compiled
// description ("%s\font.description" with "%s\data%d" pictures) or built from
// the text script "%s.txt" beside the folder.
class Font {
public:
    Font() = default;
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Load(const std::string& folder);
    void Release();

    void DrawText(const std::string& text, float x, float y);
    int MeasureWidth(const std::string& text) const;
    void MeasureSize(const std::string& text, float& width, float& height) const;
    std::string WrapText(const std::string& text, float maxWidth) const;
    std::vector<std::pair<float, float>> GlyphPositions(const std::string& text) const;
    int CharAdvance(unsigned char c) const;
    std::pair<float, float> CharOffset(unsigned char c) const;
    const Image* CharImage(unsigned char c) const;

    bool IsLoaded() const { return mLoaded; }
    float LineHeight() const { return mLineHeight; }
    float SpaceAdvance() const { return mSpaceAdvance; }

    // The page set all script fonts share; released when the graphics restart.
    static TextureSplatter& SharedPages();

    struct Glyph {
        bool defined = false;
        float advance = 0;
        float offsetX = 0, offsetY = 0;
        std::unique_ptr<Sprite> sprite;
        std::unique_ptr<Image> image;
        Rect rect;
    };
    const Glyph& GetGlyph(unsigned char c) const { return mChars[c]; }

    // Script parsing helpers (also used by tests).
    static bool ParenthesisedList(const std::string& text, size_t from, std::string& list, size_t* end = nullptr);
    static std::vector<unsigned char> ParseCharList(const std::string& list);
    static std::vector<float> ParseNumbers(const std::string& list);

private:
    bool LoadCompiled(const std::string& folder);
    bool BuildFromScript(const std::string& folder);
    float CharWidth(unsigned char c) const;

    std::vector<std::unique_ptr<Texture>> mTextures;
    std::vector<Image> mSafeImages;
    float mSpaceAdvance = 0;
    float mLineHeight = 0;
    Glyph mChars[256];
    bool mLoaded = false;
};
