// Fuzz target: the two font files, a font script (first byte even) or a
// compiled font description (first byte odd), with the rest of the input as
// the file. The glyph pictures are fixed, small and valid.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/GfxMessages.h"
#include "graphics/PngEncoder.h"
#include "platform/DataPath.h"
#include "platform/Host.h"

namespace {

void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

class QuietHost : public Host {
public:
    int MessageBox(const std::string&, const std::string&, bool yesNo) override { return yesNo ? 7 : 1; }
    void Log(const char*) override {}
};

// A private data root, made once: Fonts/layer.png and Fonts/C/data0.png.
const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "glorbfuzz-XXXXXX").string();
        std::filesystem::path made = mkdtemp(pattern.data());
        std::filesystem::create_directories(made / "Fonts/C");
        std::vector<uint8_t> bgra(64 * 32 * 4);
        for (size_t i = 0; i < bgra.size(); ++i) bgra[i] = static_cast<uint8_t>((i * 37) ^ (i >> 5));
        const std::vector<uint8_t> png = PngEncoder::FromBottomUp(64, 32, bgra.data());
        Write(made / "Fonts/layer.png", png.data(), png.size());
        Write(made / "Fonts/C/data0.png", png.data(), png.size());
        DataPath::Shared().SetRoot(made.string());
        // Font errors would log and show message boxes: a quiet host takes them.
        static QuietHost quiet;
        SetHost(&quiet);
        // The folder goes when the fuzzer ends.
        static std::filesystem::path cleanup = made;
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(cleanup, ignored);
        });
        return made;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::filesystem::path& root = Root();
    const bool compiled = (data[0] & 1) != 0;
    Write(root / (compiled ? "Fonts/C/font.description" : "Fonts/F.txt"), data + 1, size - 1);
    Font font;
    if (font.Load(compiled ? "Fonts\\C" : "Fonts\\F")) {
        font.MeasureWidth("Hello, World 0123 !?");
        for (int c = 0; c < 256; ++c) font.CharAdvance(static_cast<unsigned char>(c));
    }
    return 0;
}
