#pragma once
// The drawing device on a real offscreen OpenGL context, with a private
// working folder holding the generated game data (what the device logs stays
// there), for tests that draw and look at a frame.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include "gadgets/ResourceCache.h"
#include "graphics/BmpWriter.h"
#include "graphics/Graphics.h"
#include "platform/DataPath.h"
#include "platform/Window.h"
#include "support/GameRunFolder.h"
#include "support/OffscreenDevice.h"

class OffscreenGraphics {
public:
    OffscreenGraphics() : mOld(std::filesystem::current_path().string()) {
        std::error_code error;
        std::filesystem::current_path(mRun.Folder().Path(), error);
        DataPath::Shared().ClearCache();
        if (error || !std::filesystem::exists("Fonts")) {
            mProblem = "no generated game data";
            return;
        }
        if (!OpenOffscreenDevice(*mWindow, 800, 600)) mProblem = "no OpenGL 2.1 context on this machine";
    }
    ~OffscreenGraphics() {
        ResourceCache::BuiltIn().Release();
        if (mProblem.empty()) CloseOffscreenDevice();
        mWindow.reset();
        std::filesystem::current_path(mOld);
        DataPath::Shared().ClearCache();
    }
    OffscreenGraphics(const OffscreenGraphics&) = delete;
    OffscreenGraphics& operator=(const OffscreenGraphics&) = delete;

    // Empty when drawing works; otherwise why the test should be skipped.
    const std::string& Problem() const { return mProblem; }

    // Writes the frame (bottom-up BGRA rows) as a BMP in the build folder for a person to look at.
    static void SaveForReview(const std::string& name, const std::vector<uint8_t>& frame) {
        const std::vector<uint8_t> bmp = BmpWriter::FromBottomUp(800, 600, frame.data());
        std::ofstream(std::string(GLORB_GAME_DIR) + "/../" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    }

private:
    std::string mOld;
    GameRunFolder mRun;
    std::string mProblem;
    std::unique_ptr<Window> mWindow = std::make_unique<Window>();
};
