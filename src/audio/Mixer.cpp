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

namespace {

// Mixes frames of one buffer into acc (interleaved stereo, 32-bit sums):
// linear interpolation between source frames, the buffer's gain, a fade-out
// when one is under way. A looping buffer wraps from its end to its start
// (interpolating across the seam); any other stops at its end. Answers true
// when the buffer has stopped (its end, or the fade's last frame).
template <int Channels>
bool MixFrames(const int16_t* s, uint64_t total, bool loop, uint64_t step, int64_t gain, uint32_t& fadeTotal,
               uint32_t& fadeLeft, uint64_t& pos, int32_t* acc, int frames) {
    const uint64_t end = total << 32;
    const uint64_t last = total - 1;
    for (int i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!loop) return true;
            pos %= end;
        }
        int64_t g = gain;
        bool fadeEnds = false;
        if (fadeTotal != 0) {
            g = gain * fadeLeft / fadeTotal;
            fadeEnds = --fadeLeft == 0;
        }
        const uint64_t idx = pos >> 32;
        const int32_t frac = static_cast<int32_t>((pos >> 17) & 0x7FFF);
        const uint64_t next = idx < last ? idx + 1 : (loop ? 0 : idx);
        for (int c = 0; c < 2; ++c) {
            const int ch = Channels == 1 ? 0 : c;
            const int32_t v0 = s[Channels * idx + ch], v1 = s[Channels * next + ch];
            const int32_t v = v0 + (((v1 - v0) * frac) >> 15);
            acc[2 * i + c] += static_cast<int32_t>((v * g) >> 16);
        }
        pos += step;
        if (fadeEnds) return true;
    }
    if (pos >= end) {
        if (!loop) return true;
        pos %= end;
    }
    return false;
}

}  // namespace

void Mixer::MixBuffer(SoundBuffer& b, int32_t* acc, int frames) {
    const SampleData& data = *b.mData;
    const uint64_t total = data.Frames();
    const uint64_t end = total << 32;
    bool stopped = false;
    if (b.mGain == 0 && b.mFadeTotal == 0) {
        // Silent but sounding: only the position moves on.
        b.mPos += b.mStep * static_cast<uint64_t>(frames);
        if (b.mPos >= end) {
            if (b.mLooping) b.mPos %= end;
            else stopped = true;
        }
    } else if (data.mChannels == 1) {
        stopped = MixFrames<1>(data.mSamples.data(), total, b.mLooping, b.mStep, b.mGain, b.mFadeTotal, b.mFadeLeft,
                               b.mPos, acc, frames);
    } else {
        stopped = MixFrames<2>(data.mSamples.data(), total, b.mLooping, b.mStep, b.mGain, b.mFadeTotal, b.mFadeLeft,
                               b.mPos, acc, frames);
    }
    // A voice that ran off its end (or faded out) rewinds now, so IsPlaying
    // turns false as soon as its final sample has been mixed.
    if (stopped) {
        if (b.mFadeTotal != 0) b.mLooping = false;
        b.mPlaying = false;
        b.mPos = 0;
        b.mFadeTotal = b.mFadeLeft = 0;
    }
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
