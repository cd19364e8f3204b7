#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Per output frame, the limiter's gain closes this share of its distance to 1
// (a time constant of 0.1 s at 44.1 kHz).
constexpr float kRelease = 1.0f / 4410.0f;
}  // namespace

Mixer::~Mixer() = default;

std::unique_ptr<SoundBuffer> Mixer::CreateBuffer(std::shared_ptr<const SampleData> data) {
    if (!data || (data->mChannels != 1 && data->mChannels != 2) || data->Frames() == 0) return nullptr;
    std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(*this, std::move(data)));
    Attach(buffer.get());
    return buffer;
}

double Mixer::UnitsToGain(int units) {
    if (units <= SoundBuffer::kMinVolume) return 0.0;
    // Hundredths of a decibel: units / 100 dB, amplitude 10^(dB / 20).
    return std::pow(10.0, std::min(units, 0) / 2000.0);
}

size_t Mixer::BufferCount() const {
    std::lock_guard lock(mLock);
    return mBuffers.size();
}

void Mixer::SetMusicBus(MixerBus* bus) {
    std::lock_guard lock(mLock);
    mMusic = bus;
}

void Mixer::Attach(SoundBuffer* buffer) {
    std::lock_guard lock(mLock);
    mBuffers.push_back(buffer);
}

void Mixer::Detach(SoundBuffer* buffer) {
    std::lock_guard lock(mLock);
    auto it = std::find(mBuffers.begin(), mBuffers.end(), buffer);
    if (it != mBuffers.end()) mBuffers.erase(it);
}

void Mixer::MixBuffer(SoundBuffer& b, int32_t* acc, int frames) {
    const SampleData& data = *b.mData;
    const int16_t* s = data.mSamples.data();
    const uint64_t total = data.Frames();
    const uint64_t end = total << 32;
    const uint64_t step = b.mStep;
    uint64_t pos = b.mPos;

    if (b.mGain == 0) {
        // Silent but sounding: only the position moves on.
        pos += step * static_cast<uint64_t>(frames);
        if (pos >= end) {
            b.mPlaying = false;
            pos = 0;
        }
        b.mPos = pos;
        return;
    }

    const int64_t gain = b.mGain;
    const uint64_t last = total - 1;
    if (data.mChannels == 1) {
        for (int i = 0; i < frames; ++i) {
            if (pos >= end) {
                b.mPlaying = false;
                pos = 0;
                break;
            }
            const uint64_t idx = pos >> 32;
            const int32_t frac = static_cast<int32_t>((pos >> 17) & 0x7FFF);
            const int32_t s0 = s[idx];
            const int32_t s1 = idx < last ? s[idx + 1] : s0;
            const int32_t v = s0 + (((s1 - s0) * frac) >> 15);
            const auto out = static_cast<int32_t>((v * gain) >> 16);
            acc[2 * i] += out;
            acc[2 * i + 1] += out;
            pos += step;
        }
    } else {
        for (int i = 0; i < frames; ++i) {
            if (pos >= end) {
                b.mPlaying = false;
                pos = 0;
                break;
            }
            const uint64_t idx = pos >> 32;
            const int32_t frac = static_cast<int32_t>((pos >> 17) & 0x7FFF);
            const uint64_t next = idx < last ? idx + 1 : idx;
            const int32_t l0 = s[2 * idx], r0 = s[2 * idx + 1];
            const int32_t l1 = s[2 * next], r1 = s[2 * next + 1];
            const int32_t l = l0 + (((l1 - l0) * frac) >> 15);
            const int32_t r = r0 + (((r1 - r0) * frac) >> 15);
            acc[2 * i] += static_cast<int32_t>((l * gain) >> 16);
            acc[2 * i + 1] += static_cast<int32_t>((r * gain) >> 16);
            pos += step;
        }
    }
    // A voice that ran off the end in the last frame of the block rewinds now,
    // so IsPlaying turns false as soon as its final sample has been mixed.
    if (pos >= end) {
        b.mPlaying = false;
        pos = 0;
    }
    b.mPos = pos;
}

void Mixer::Render(int16_t* out, int frames) {
    constexpr int kBlock = 256;
    int32_t acc[kBlock * kOutputChannels];
    std::lock_guard lock(mLock);
    while (frames > 0) {
        const int n = std::min(frames, kBlock);
        std::memset(acc, 0, sizeof(int32_t) * n * kOutputChannels);
        for (SoundBuffer* b : mBuffers)
            if (b->mPlaying) MixBuffer(*b, acc, n);
        if (mMusic != nullptr) mMusic->MixInto(acc, n);
        for (int i = 0; i < n; ++i) {
            const float l = static_cast<float>(acc[2 * i]) * kHeadroom;
            const float r = static_cast<float>(acc[2 * i + 1]) * kHeadroom;
            const float peak = std::max(std::fabs(l), std::fabs(r));
            mLimiterGain += (1.0f - mLimiterGain) * kRelease;
            if (peak * mLimiterGain > kCeiling) mLimiterGain = kCeiling / peak;
            out[2 * i] = static_cast<int16_t>(std::lround(l * mLimiterGain));
            out[2 * i + 1] = static_cast<int16_t>(std::lround(r * mLimiterGain));
        }
        out += n * kOutputChannels;
        frames -= n;
    }
}
