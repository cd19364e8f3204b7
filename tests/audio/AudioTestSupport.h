#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "audio/Audio.h"
#include "platform/AudioDevice.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace audiotest {

// Opens without pulling: the test renders the mixer by hand.
class FakeDevice : public AudioDevice {
public:
    explicit FakeDevice(bool works = true) : mWorks(works) {}
    bool Open(AudioSource&) override { return mWorks; }
    void Close() override {}

private:
    bool mWorks;
};

inline Audio::DeviceFactory FakeFactory(bool works = true) {
    return [works] { return std::make_unique<FakeDevice>(works); };
}

// Collects every message box shown while it lives.
class MessageCapture {
public:
    const std::vector<std::pair<std::string, std::string>>& Messages() const { return mHost.Boxes(); }

private:
    RecordingHost mHost;
};

// A fresh folder of its own (mkdtemp, so that test processes running side
// by side never share one), removed again at the end.
class TempDir {
public:
    std::string File(const std::string& name) const { return mFolder / name; }
    const std::filesystem::path& Path() const { return mFolder.Path(); }

private:
    TempFolder mFolder;
};

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::string& path) {
    auto b = ReadFile(path);
    return std::string(b.begin(), b.end());
}

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}

inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

struct WavSpec {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int blockAlign = -1;              // -1: channels x bits / 8
    std::vector<uint8_t> beforeFmt;   // whole chunks placed before "fmt "
    std::vector<uint8_t> beforeData;  // whole chunks placed before "data"
    int64_t claimedDataSize = -1;     // -1: the real size
};

// A RIFF WAVE image around raw sample bytes.
inline std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& samples, const WavSpec& s = {}) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    b.insert(b.end(), s.beforeFmt.begin(), s.beforeFmt.end());
    const uint16_t align =
        s.blockAlign >= 0 ? static_cast<uint16_t>(s.blockAlign) : static_cast<uint16_t>(s.channels * s.bits / 8);
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, s.tag);
    Put16(b, s.channels);
    Put32(b, s.rate);
    Put32(b, s.rate * align);
    Put16(b, align);
    Put16(b, s.bits);
    b.insert(b.end(), s.beforeData.begin(), s.beforeData.end());
    PutTag(b, "data");
    Put32(b, s.claimedDataSize >= 0 ? static_cast<uint32_t>(s.claimedDataSize) : static_cast<uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b;
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

inline std::vector<int16_t> Sine(int frames, double hz, double rate, double amplitude = 16000.0) {
    std::vector<int16_t> s(frames);
    for (int i = 0; i < frames; ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / rate)));
    return s;
}

// Relative power of one frequency in a signal (Goertzel), normalised so a
// full-length sine of amplitude A gives about A.
inline double ToneLevel(const std::vector<double>& x, double hz, double rate) {
    const double w = 2.0 * M_PI * hz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(x.size());
}

inline double Rms(const std::vector<double>& x) {
    double sum = 0;
    for (double v : x) sum += v * v;
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// One channel (0 left, 1 right) of interleaved stereo.
inline std::vector<double> Channel(const std::vector<int16_t>& stereo, int ch) {
    std::vector<double> out;
    for (size_t i = static_cast<size_t>(ch); i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

}  // namespace audiotest
