// Writing the data tree: canonical folder case, PNG files, the contact sheet.
#include "Gen.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace gen {

namespace {

// Every path built by diskPath starts with this root, so setOutputRoot has to run before the first
// save or load. With an empty root those paths would begin at "/".
std::string gRoot;
// lower-case folder path -> the one spelling written to disk
std::map<std::string, std::string> gFolders;

struct SheetEntry {
    std::string label;
    Image thumb;
};
// Filled in call order by savePicture and addToContactSheet, and read by writeContactSheet, so the
// order of the saves is the order on the sheet.
std::vector<SheetEntry> gSheet;

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool writePng(const std::string& path, const Image& img, bool opaque) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so a failure in any later png call is
    // cleaned up here and returned as false. The target was already truncated by the "wb" open.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, img.w, img.h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Sized for four bytes per pixel; the opaque case packs three and leaves the tail of the row
    // unused.
    std::vector<uint8_t> row(size_t(img.w) * 4);
    for (int y = 0; y < img.h; ++y) {
        if (opaque) {
            for (int x = 0; x < img.w; ++x) {
                const uint8_t* p = img.at(x, y);
                // flatten onto black so stray transparency cannot show through
                double a = p[3] / 255.0;
                // For example, a channel of 200 with alpha 128 becomes 200 * 128 / 255, rounded to
                // 100; alpha 0 gives black.
                for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + c] = uint8_t(std::lround(p[c] * a));
            }
        } else {
            std::copy(img.at(0, y), img.at(0, y) + size_t(img.w) * 4, row.begin());
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

// Gives fully transparent pixels the colour of nearby opaque ones, so that
// bilinear filtering with straight alpha shows no dark fringes.
void bleed(Image& img) {
    int w = img.w, h = img.h;
    std::vector<uint8_t> known(size_t(w) * h);
    // Only alpha marks a pixel as having a colour worth spreading. Alpha itself is never changed
    // here, so the filled pixels stay invisible.
    for (int i = 0; i < w * h; ++i) known[i] = img.px[size_t(i) * 4 + 3] > 0;
    std::vector<int> frontier;
    // Each pass grows the colour by one pixel in all eight directions, so it reaches at most six
    // pixels out from the visible edge.
    for (int pass = 0; pass < 6; ++pass) {
        frontier.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (known[size_t(y) * w + x]) continue;
                int n = 0, acc[3] = {0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h || !known[size_t(yy) * w + xx]) continue;
                        const uint8_t* p = img.at(xx, yy);
                        acc[0] += p[0];
                        acc[1] += p[1];
                        acc[2] += p[2];
                        ++n;
                    }
                if (n) {
                    uint8_t* d = img.at(x, y);
                    for (int c = 0; c < 3; ++c) d[c] = uint8_t(acc[c] / n);
                    // New pixels wait in the frontier until the scan ends. Marking them known at
                    // once would let colours made in this pass feed their right and lower
                    // neighbours, smearing the fill along the scan direction.
                    frontier.push_back(y * w + x);
                }
            }
        // Nothing was filled: either no pixel is left to fill, or the picture has no visible pixel
        // to start from.
        if (frontier.empty()) break;
        for (int i : frontier) known[i] = 1;
    }
}

}  // namespace

void setOutputRoot(const std::string& root) {
    gRoot = root;
    // folders that the game names in two spellings get one canonical form
    for (const char* f : {"Graphics", "Data", "Levels", "Sounds", "Fonts", "Music"}) gFolders[lower(f)] = f;
}
const std::string& outputRoot() { return gRoot; }

// Turns a game path into a disk path and creates its folders, even when the caller only wants to
// read. Folder case is canonical but the file name keeps its own: "graphics\Robot" with ".png"
// gives root/Graphics/Robot.png.
std::string diskPath(const std::string& gamePath, const std::string& ext) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : gamePath) {
        if (c == '\\' || c == '/') {
            // Empty pieces are dropped, so leading or doubled separators have no effect.
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Pushed even when empty, so parts.back() below is valid for any input.
    parts.push_back(cur);
    std::string key, canon;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        key += (key.empty() ? "" : "/") + lower(parts[i]);
        auto it = gFolders.find(key);
        if (it == gFolders.end()) {
            // The first spelling seen for a folder wins and is remembered for later calls.
            canon = (canon.empty() ? "" : canon + "/") + parts[i];
            gFolders[key] = canon;
        } else {
            // The map holds the whole canonical path down to this folder, so it replaces canon
            // instead of being appended to it.
            canon = it->second;
        }
    }
    std::string out = canon.empty() ? gRoot : gRoot + "/" + canon;
    std::filesystem::create_directories(out);
    return out + "/" + parts.back() + ext;
}

void finishSprite(Image& img, int frames) {
    // 1-px fully transparent rim around every frame (texture pages repeat edges)
    int fw = img.w / std::max(1, frames);
    for (int f = 0; f < frames; ++f) {
        // In a strip 5400 wide with 90 frames, fw is 60 and frame 1 clears columns 60 and 119.
        int x0 = f * fw, x1 = x0 + fw - 1;
        for (int y = 0; y < img.h; ++y) {
            img.at(x0, y)[3] = 0;
            img.at(x1, y)[3] = 0;
        }
        for (int x = x0; x <= x1; ++x) {
            img.at(x, 0)[3] = 0;
            img.at(x, img.h - 1)[3] = 0;
        }
    }
    // Must follow the clearing: bleed then sees the rim as transparent and gives it the colour of
    // the pixels just inside.
    bleed(img);
}

// The rim and bleed are applied to a copy, so the caller's picture and the thumbnail keep their
// original edges. A failed write ends the program.
void savePicture(const std::string& gamePath, const Image& src, bool opaque, int frames) {
    Image img = src;
    if (!opaque) finishSprite(img, frames);
    std::string path = diskPath(gamePath, ".png");
    if (!writePng(path, img, opaque)) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    // contact sheet thumbnail: a few frames of a strip, whole pictures otherwise
    Image show = src;
    if (frames > 1) {
        int fw = src.w / frames;
        int n = std::min(frames, 3);
        show = Image(fw * n, src.h);
        for (int i = 0; i < n; ++i) {
            // Spreads the samples over the strip: 90 frames with n = 3 show frames 0, 30 and 60.
            int f = (frames * i) / n;
            Image one(fw, src.h);
            for (int y = 0; y < src.h; ++y)
                std::copy(src.at(f * fw, y), src.at(f * fw, y) + size_t(fw) * 4, one.at(0, y));
            copyInto(show, one, i * fw, 0);
        }
    }
    const int tw = 176, th = 124;
    // The cap of 1 keeps small pictures at their own size. An 800 x 600 picture takes the smaller
    // of 0.22 and about 0.207, giving a width of 165.
    double s = std::min({1.0, double(tw) / show.w, double(th) / show.h});
    int w = std::max(1, int(show.w * s)), h = std::max(1, int(show.h * s));
    std::string label = gamePath;
    if (frames > 1) label += " (" + std::to_string(frames) + ")";
    gSheet.push_back({label, s < 1 ? scaled(show, w, h) : show});
}

// Returns an empty Image when the file cannot be opened or libpng fails, so callers must check for
// that.
Image loadPicture(const std::string& gamePath) {
    Image img;
    std::string path = diskPath(gamePath, ".png");
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return img;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return Image();
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_expand(png);
    // Files saved as opaque hold no alpha; this appends 255 to each pixel to match the four-byte
    // layout of Image.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    img = Image(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)));
    std::vector<png_bytep> rows(size_t(img.h));
    // The row pointers lead straight into img, so libpng decodes in place and img must not be
    // reallocated before the read ends.
    for (int y = 0; y < img.h; ++y) rows[size_t(y)] = img.at(0, y);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return img;
}

void savePictureTo(const std::string& path, const Image& img) { writePng(path, img, true); }

// The path is used as given, without diskPath, and the pixels are written without the rim or bleed
// of savePicture.
void savePictureWithAlphaTo(const std::string& path, const Image& img) {
    if (!writePng(path, img, false)) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void saveText(const std::string& gamePath, const std::string& ext, const std::string& text) {
    std::ofstream f(diskPath(gamePath, ext), std::ios::binary);
    f << text;
}

void saveBytes(const std::string& gamePath, const std::string& ext, const std::vector<uint8_t>& bytes) {
    std::ofstream f(diskPath(gamePath, ext), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The thumbnail is not scaled here or later; to stay inside its checkerboard it must fit 176 x
// 124.
void addToContactSheet(const std::string& label, const Image& thumb) { gSheet.push_back({label, thumb}); }

void writeContactSheet(const std::string& path) {
    const int tw = 190, th = 150, cols = 10;
    // Rounds up, so 23 entries take 3 rows; an empty sheet has 0 rows and keeps just the 40-pixel
    // heading strip.
    int rows = int((gSheet.size() + cols - 1) / cols);
    Canvas c(cols * tw, rows * th + 40);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.22);
    cairo_paint(cr);
    TextStyle head;
    head.face = Face::SansBold;
    head.size = 18;
    drawText(cr, "Glorb Bursters - generated pictures", 12, 20, Align::Left, head);
    for (size_t i = 0; i < gSheet.size(); ++i) {
        // Entry 12 falls in column 2 of row 1, at x = 380, y = 190.
        int x = int(i % cols) * tw, y = 40 + int(i / cols) * th;
        // checkerboard so transparency is visible
        for (int yy = 0; yy < 124; yy += 8)
            for (int xx = 0; xx < 176; xx += 8) {
                bool dark = ((xx + yy) / 8) % 2;
                cairo_set_source_rgb(cr, dark ? 0.42 : 0.5, dark ? 0.42 : 0.5, dark ? 0.46 : 0.54);
                cairo_rectangle(cr, x + 7 + xx, y + 4 + yy, 8, 8);
                cairo_fill(cr);
            }
        const Image& t = gSheet[i].thumb;
        c.put(t, x + 7 + (176 - t.w) / 2, y + 4 + (124 - t.h) / 2);
        std::string label = gSheet[i].label;
        // Keeps the end of the path, where the file name and frame count are; 3 dots and 27
        // characters make 30.
        if (label.size() > 30) label = "..." + label.substr(label.size() - 27);
        TextStyle st;
        st.face = Face::SansBold;
        st.size = 10;
        drawText(cr, label, x + 95, y + 138, Align::Centre, st);
    }
    Image sheet = c.image();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writePng(path, sheet, true);
}

}  // namespace gen
