// Shared declarations of the data generator: pictures, drawing helpers,
// output registry and the per-area generation entry points.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

// ---------------------------------------------------------------- colours
struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb hex(uint32_t rgb);
Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb scale(const Rgb& a, double f);

// ---------------------------------------------------------------- random
// Small deterministic generator (same numbers on every machine).
class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next();
    double uniform();                    // 0..1
    double range(double lo, double hi);  // lo..hi
    int below(int n);                    // 0..n-1
private:
    uint64_t mState;
};

// ---------------------------------------------------------------- pictures
// Straight (non-premultiplied) RGBA, 8 bits per channel.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Image() = default;
    Image(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0) {}
    uint8_t* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

// Copies src into dst at (x, y) (raw copy, clipped).
void copyInto(Image& dst, const Image& src, int x, int y);
// Alpha-blends src over dst at (x, y).
void blendInto(Image& dst, const Image& src, int x, int y);
Image scaled(const Image& src, int w, int h);  // box/bilinear resample
Image flippedX(const Image& src);

// A Cairo ARGB32 surface with a context.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return mCr; }
    int width() const { return mW; }
    int height() const { return mH; }
    Image image();  // un-premultiplied copy
    void put(const Image& img, double x, double y, double alpha = 1.0);

private:
    int mW, mH;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

// ---------------------------------------------------------------- text
enum class Face { SansBold, Black };
enum class Align { Left, Centre, Right };
void initFonts();
const char* facePath(Face f);
void setFace(cairo_t* cr, Face f, double size);
double textWidth(cairo_t* cr, Face f, double size, const std::string& s);

struct TextStyle {
    Face face = Face::Black;
    double size = 20;
    Rgb top = hex(0xffffff), bottom = hex(0xffffff);  // vertical gradient of the fill
    double outline = 0;                               // stroke width (0 = none)
    Rgb outlineColour = hex(0x10143a);
    double shadow = 0;  // drop shadow offset (down right)
    double shine = 0;   // glossy band over the top half
};
// Draws text with its visual middle at y (cap height centred) and x by alignment.
void drawText(cairo_t* cr, const std::string& s, double x, double y, Align a, const TextStyle& st);

// ---------------------------------------------------------------- shapes
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void setColour(cairo_t* cr, const Rgb& c, double a = 1.0);
void linearV(cairo_t* cr, double y0, double y1, const Rgb& a, const Rgb& b, double alphaA = 1, double alphaB = 1);
// Glossy rounded panel: dark calm body, bright rim, soft drop shadow.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& body, const Rgb& rim);
// Glossy jelly button body filling the rectangle (state 0 normal, 1 hover, 2 pressed).
void jellyButton(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& base, int state);
// Soft round glow of colour c centred at (x, y).
void glow(cairo_t* cr, double x, double y, double radius, const Rgb& c, double alpha);
// Five-pointed (or n-pointed) star path.
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot);

// A labelled button picture of the house style.
Image buttonImage(int w, int h, const std::string& label, const Rgb& base, int state, double textSize,
                  double radius = -1);

// ---------------------------------------------------------------- output
void setOutputRoot(const std::string& root);
const std::string& outputRoot();
// Maps an inventory path ("graphics\\balls\\1") to a file path on disk with
// one canonical case per folder; ext is appended (".png").
std::string diskPath(const std::string& gamePath, const std::string& ext);
// Writes a picture; opaque pictures are stored as RGB, the others get a
// clean transparent rim and edge colours bled into transparent pixels.
void savePicture(const std::string& gamePath, const Image& img, bool opaque = false, int frames = 1);
void saveText(const std::string& gamePath, const std::string& ext, const std::string& text);
void saveBytes(const std::string& gamePath, const std::string& ext, const std::vector<uint8_t>& bytes);
void writeContactSheet(const std::string& path);
// Adds a picture that is not in the data tree (a sound's spectrogram) to the contact sheet.
void addToContactSheet(const std::string& label, const Image& thumb);
// Ogg Vorbis of equally long float channels (-1..1) at 44100 Hz, at a
// libvorbisenc quality (-0.1..1); the one Ogg writer of the generator.
std::vector<uint8_t> encodeVorbis(const std::vector<const std::vector<float>*>& channels, float quality,
                                  const std::string& title);
// Writes a review picture outside the data tree (not on the contact sheet).
void savePictureTo(const std::string& path, const Image& img);
// The same, keeping the alpha channel (icons); ends the program on failure.
void savePictureWithAlphaTo(const std::string& path, const Image& img);
// Reads a picture back from the data tree (for review compositions).
Image loadPicture(const std::string& gamePath);
// Prepares a sprite picture: clears a 1-px rim per frame and bleeds colours.
void finishSprite(Image& img, int frames);

// ---------------------------------------------------------------- areas
Rgb ballColour(int k);  // the eight ball colours (0..7)
// A ball's symbol colour and the colour of the band round the symbol.
void symbolColours(int k, Rgb& mark, Rgb& edge);
double relativeLuminance(const Rgb& c);                       // 0 (black) .. 1 (white), sRGB
Image renderBall(int k, int frame, int size, double radius);  // one rolling frame
void genBalls();
void genRobot();
// The robot's head (face towards the viewer), centred, `w` wide.
void robotHead(cairo_t* cr, double cx, double cy, double w, double look = 0);
void genLauncher();
void genEffects();
// The desktop's application id; the icons are named after it.
inline constexpr const char* kAppId = "io.github.glorbbursters.GlorbBursters";
Image windowIcon(int size);
// The application icons for the desktop's icon theme:
// <folder>/<N>x<N>/apps/<app id>.png for N = 16 ... 512.
void genIcons(const std::string& folder);
void genInterface();
void genMenus();
void genTemple();
void genTitle();
void genAqua();
void genSnail();
void genForest();
void genBeach();
void genGreen();
void genBees();
void genChameleon();
void genBobsled();
void genSpiral();
void genCheeze();
void genEgypt();
void genBlue();
void genPretzel();
void genChrome();
void genSpooky();
void genCosmic();
void genVideo();
void genTaxman();
void genLava();
void genMovies();
void genSnake();
void genTooth();
void genSurreality();
void genTechnicolor();
void genFonts();
void genSounds();
// The soundtrack under Music/, rendered on FluidSynth (slow: runs last).
void genMusic();
void genLevels();

}  // namespace gen
