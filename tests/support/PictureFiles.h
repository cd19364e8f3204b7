#pragma once
// Pictures and files the picture tests make for themselves.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/FXImage.h"

// A w x h picture with alpha, every pixel argb.
inline FXImage Solid(int w, int h, uint32_t argb) {
    FXImage img;
    img.Create(w, h, true);
    for (int i = 0; i < w * h; ++i) img.Pixels()[i] = argb;
    return img;
}

// Writes the bytes to path, making its folders first.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}
