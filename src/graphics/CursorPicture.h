#pragma once

class Image;

// The picture of the five custom cursor frames side by side, in the order of
// the application's cursor kinds: arrow, wait, hand, text beam, pointer. Each
// frame is shown centred on the pointer, 3 pixels lower.
class CursorPicture {
public:
    static constexpr int kFrames = 5;
    // How far below the pointer the frame's centre lies.
    static constexpr int kDrop = 3;

    // "Textures\customcursors" when a .png, .jpg or .gif of it exists, else the
    // built-in picture. Never empty.
    static void Load(Image& out);
    // 320 x 64: five 64 x 64 frames in opaque black and white with a black
    // shadow to the lower right; the arrow's tip at (31, 28) of its frame.
    static void BuildBuiltIn(Image& out);
};
