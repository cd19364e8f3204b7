// The ball symbols carry the game for players who cannot tell some ball
// colours apart, so each symbol must read on its ball for normal vision and
// under protanopia and deuteranopia: checked on the generated ball strips.
//
// Every pixel of a strip frame is the ball's shading times the colour the
// surface has there, and the surface turns 2 degrees a frame with a symbol
// every 90 degrees. So the plain ball at a pixel is that pixel in the frame
// where its surface point lies midway between two symbols; comparing frame 0
// with those frames finds the symbol's pixels and their contrast.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "graphics/PngDecoder.h"

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

using Matrix3 = std::array<std::array<double, 3>, 3>;
// Full-severity protanopia and deuteranopia in linear RGB (Machado,
// Oliveira and Fernandes' model), and normal vision.
const Matrix3 kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix3 kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix3 kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};

double Linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// Relative luminance of an sRGB colour as a viewer with that vision sees it.
double Luminance(const Rgb& c, const Matrix3& m) {
    const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct Strip {
    Image image;
    int size = 0;
    Rgb At(int frame, int x, int y) const {
        const uint32_t p = *image.PixelAt(frame * size + x, y);
        return {(p >> 16 & 255) / 255.0, (p >> 8 & 255) / 255.0, (p & 255) / 255.0};
    }
    int Alpha(int frame, int x, int y) const { return static_cast<int>(*image.PixelAt(frame * size + x, y) >> 24); }
};

bool LoadStrip(int ball, Strip& strip) {
    const std::filesystem::path path =
        std::filesystem::path(GLORB_GAME_DIR) / "Graphics" / "balls" / (std::to_string(ball) + ".png");
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!PngDecoder::Decode(bytes.data(), bytes.size(), strip.image)) return false;
    strip.size = strip.image.Height();
    return strip.size > 0 && strip.image.Width() == strip.size * 90;
}

// One pixel of the symbol in frame 0 with the plain ball behind it.
struct SymbolPixel {
    int x, y;
    Rgb shown, plain;
};

std::vector<SymbolPixel> SymbolPixels(const Strip& strip) {
    int inside = 0;
    for (int y = 0; y < strip.size; ++y)
        for (int x = 0; x < strip.size; ++x) inside += strip.Alpha(0, x, y) > 127;
    const double radius = std::sqrt(inside / M_PI), centre = strip.size / 2.0;
    std::vector<SymbolPixel> pixels;
    for (int y = 0; y < strip.size; ++y)
        for (int x = 0; x < strip.size; ++x) {
            const double nx = (x + 0.5 - centre) / radius, ny = (y + 0.5 - centre) / radius;
            if (nx * nx + ny * ny > 0.6 * 0.6) continue;  // the symbol faces the viewer in frame 0
            const double nz = std::sqrt(1 - nx * nx - ny * ny);
            // The frame whose turn puts this point 45 degrees from a symbol.
            const double degrees = std::atan2(nx, nz) * 180.0 / M_PI - 45.0;
            const int frame = ((static_cast<int>(std::lround(degrees / 2.0)) % 45) + 45) % 45;
            const Rgb shown = strip.At(0, x, y), plain = strip.At(frame, x, y);
            const double apart =
                std::max({std::fabs(shown.r - plain.r), std::fabs(shown.g - plain.g), std::fabs(shown.b - plain.b)});
            if (apart > 0.15) pixels.push_back({x, y, shown, plain});
        }
    return pixels;
}

// How a symbol reads: split into its lighter and darker parts (the symbol
// and the band round it), the contrast between the two parts and the better
// contrast of either part against the ball.
struct Reading {
    double partsApart = 0, againstBall = 0;
};

Reading Read(const std::vector<SymbolPixel>& pixels, const Matrix3& vision) {
    std::vector<double> shown, plain;
    for (const SymbolPixel& p : pixels) {
        shown.push_back(Luminance(p.shown, vision));
        plain.push_back(Luminance(p.plain, vision));
    }
    // Two-means on the shown luminance.
    double low = *std::min_element(shown.begin(), shown.end()), high = *std::max_element(shown.begin(), shown.end());
    std::vector<int> part(shown.size());
    for (int round = 0; round < 20; ++round) {
        double sum[2] = {0, 0};
        int count[2] = {0, 0};
        for (size_t i = 0; i < shown.size(); ++i) {
            part[i] = std::fabs(shown[i] - low) <= std::fabs(shown[i] - high) ? 0 : 1;
            sum[part[i]] += shown[i];
            ++count[part[i]];
        }
        if (count[0] > 0) low = sum[0] / count[0];
        if (count[1] > 0) high = sum[1] / count[1];
    }
    std::vector<double> level[2], against[2];
    for (size_t i = 0; i < shown.size(); ++i) {
        level[part[i]].push_back(shown[i]);
        against[part[i]].push_back(Contrast(shown[i], plain[i]));
    }
    Reading reading;
    reading.partsApart = Contrast(Median(level[0]), Median(level[1]));
    reading.againstBall = std::max(Median(against[0]), Median(against[1]));
    return reading;
}

}  // namespace

TEST(BallSymbols, EverySymbolHasAStrongOutlineForNormalProtanAndDeutanVision) {
    const struct {
        const char* name;
        const Matrix3* matrix;
    } visions[] = {{"normal", &kNormal}, {"protanopia", &kProtanopia}, {"deuteranopia", &kDeuteranopia}};
    for (int ball = 1; ball <= 8; ++ball) {
        SCOPED_TRACE("ball " + std::to_string(ball));
        Strip strip;
        ASSERT_TRUE(LoadStrip(ball, strip));
        const std::vector<SymbolPixel> pixels = SymbolPixels(strip);
        // A symbol of 6 to 8 pixels at 640 x 480 is 12 to 16 here across.
        ASSERT_GT(pixels.size(), static_cast<size_t>(strip.size * strip.size / 20)) << "no symbol found";
        for (const auto& vision : visions) {
            SCOPED_TRACE(vision.name);
            const Reading reading = Read(pixels, *vision.matrix);
            // The symbol and the band round it: like dark text on a light
            // page, so the shape reads even where the ball's colour is lost.
            EXPECT_GE(reading.partsApart, 4.5) << "symbol and band " << reading.partsApart << ":1";
            // And the whole stands off the ball as a graphic must.
            EXPECT_GE(reading.againstBall, 3.0) << "against the ball " << reading.againstBall << ":1";
        }
    }
}
