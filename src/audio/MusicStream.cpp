#include "audio/MusicStream.h"

#include <algorithm>
#include <cstring>

#include <tremor/ivorbisfile.h>

namespace {

size_t ReadFile(void* ptr, size_t size, size_t nmemb, void* source) {
    return std::fread(ptr, size, nmemb, static_cast<std::FILE*>(source));
}

int SeekFile(void* source, ogg_int64_t offset, int whence) {
    return std::fseek(static_cast<std::FILE*>(source), static_cast<long>(offset), whence);
}

int CloseNothing(void*) { return 0; }  // the stream closes its file itself

long TellFile(void* source) { return std::ftell(static_cast<std::FILE*>(source)); }

// The "FRAMES=<n>" comment: the piece's true length, so a cut file shows.
bool ClaimedFrames(OggVorbis_File& vf, uint64_t& frames) {
    const vorbis_comment* vc = ov_comment(&vf, -1);
    if (vc == nullptr) return false;
    for (int i = 0; i < vc->comments; ++i) {
        const char* c = vc->user_comments[i];
        const int n = vc->comment_lengths[i];
        if (c == nullptr || n <= 7 || n > 30 || std::strncmp(c, "FRAMES=", 7) != 0) continue;
        uint64_t v = 0;
        for (int k = 7; k < n; ++k) {
            if (c[k] < '0' || c[k] > '9') return false;
            v = v * 10 + static_cast<uint64_t>(c[k] - '0');
        }
        frames = v;
        return true;
    }
    return false;
}

}  // namespace

struct MusicStream::Decoder {
    OggVorbis_File vf{};
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&vf);
    }
};

MusicStream::MusicStream() = default;

MusicStream::~MusicStream() { Close(); }

void MusicStream::Close() {
    mDecoder.reset();
    if (mFile != nullptr) {
        std::fclose(mFile);
        mFile = nullptr;
    }
}

void MusicStream::Fail(const std::string& why) {
    mError = why;
    Close();
    mFailed.store(true, std::memory_order_release);
}

bool MusicStream::Open(const std::string& path, bool loop) {
    mLoop = loop;
    mFile = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (mFile == nullptr) {
        Fail("missing");
        return false;
    }
    mDecoder = std::make_unique<Decoder>();
    ov_callbacks callbacks{ReadFile, SeekFile, CloseNothing, TellFile};
    if (ov_open_callbacks(mFile, &mDecoder->vf, nullptr, 0, callbacks) != 0) {
        Fail("not an Ogg Vorbis stream");
        return false;
    }
    mDecoder->open = true;
    OggVorbis_File& vf = mDecoder->vf;
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    uint64_t claimed = 0;
    if (info == nullptr || info->rate != kRate || info->channels < 1 || info->channels > 2 || ov_seekable(&vf) == 0 ||
        ov_streams(&vf) != 1) {
        Fail("not a single 44100 Hz stream of one or two channels");
        return false;
    }
    if (total <= 0 || !ClaimedFrames(vf, claimed) || claimed != static_cast<uint64_t>(total)) {
        Fail("cut short or damaged (its length does not match)");
        return false;
    }
    // Tremor may leave a freshly opened stream anywhere; start at the start.
    if (ov_pcm_seek(&vf, 0) != 0) {
        Fail("cannot be read from its start");
        return false;
    }
    mChannels = info->channels;
    mLength = static_cast<uint64_t>(total);
    mRing.assign(static_cast<size_t>(kLookAheadFrames) * 2, 0);
    mOpen.store(true, std::memory_order_release);
    return true;
}

int MusicStream::Fill() {
    if (!IsOpen() || Failed() || mAtEnd.load(std::memory_order_relaxed)) return 0;
    OggVorbis_File& vf = mDecoder->vf;
    int added = 0;
    char bytes[4096];
    for (;;) {
        const uint64_t written = mWritten.load(std::memory_order_relaxed);
        const uint64_t free =
            static_cast<uint64_t>(kLookAheadFrames) - (written - mRead.load(std::memory_order_acquire));
        if (free == 0) break;
        if (mPlace >= mLength) {
            if (!mLoop) {
                mAtEnd.store(true, std::memory_order_release);
                break;
            }
            if (ov_pcm_seek(&vf, 0) != 0) {
                Fail("cannot go back to its start");
                break;
            }
            mPlace = 0;
        }
        const int frameBytes = 2 * mChannels;
        // Never more than the ring has room for, nor past the piece's end.
        const uint64_t want = std::min<uint64_t>({free, mLength - mPlace, sizeof bytes / frameBytes});
        int bitstream = 0;
        const long got = ov_read(&vf, bytes, static_cast<int>(want) * frameBytes, &bitstream);
        // Our pieces have no holes: a hole, like any error or an early end,
        // is damage, and the piece stops where it is.
        if (got < 0 || (got == 0 && mPlace < mLength)) {
            Fail("damaged");
            break;
        }
        const int frames = static_cast<int>(got / frameBytes);
        const auto* in = reinterpret_cast<const int16_t*>(bytes);
        for (int i = 0; i < frames; ++i) {
            const size_t at = static_cast<size_t>((written + static_cast<uint64_t>(i)) % kLookAheadFrames) * 2;
            mRing[at] = in[i * mChannels];
            mRing[at + 1] = in[i * mChannels + mChannels - 1];
        }
        mPlace += static_cast<uint64_t>(frames);
        mWritten.store(written + static_cast<uint64_t>(frames), std::memory_order_release);
        added += frames;
        const int waiting = Buffered();
        if (waiting > mMostBuffered.load(std::memory_order_relaxed))
            mMostBuffered.store(waiting, std::memory_order_relaxed);
    }
    return added;
}

int MusicStream::Buffered() const {
    return static_cast<int>(mWritten.load(std::memory_order_acquire) - mRead.load(std::memory_order_acquire));
}

bool MusicStream::Ended() const { return mAtEnd.load(std::memory_order_acquire) && Buffered() == 0; }

int MusicStream::Mix(int32_t* acc, int frames, const float* gains) {
    const uint64_t read = mRead.load(std::memory_order_relaxed);
    const int n = std::min(frames, static_cast<int>(mWritten.load(std::memory_order_acquire) - read));
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>((read + static_cast<uint64_t>(i)) % kLookAheadFrames) * 2;
        acc[2 * i] += static_cast<int32_t>(static_cast<float>(mRing[at]) * gains[i]);
        acc[2 * i + 1] += static_cast<int32_t>(static_cast<float>(mRing[at + 1]) * gains[i]);
    }
    mRead.store(read + static_cast<uint64_t>(n), std::memory_order_release);
    return n;
}

int MusicStream::Skip(int frames) {
    const uint64_t read = mRead.load(std::memory_order_relaxed);
    const int n = std::min(frames, static_cast<int>(mWritten.load(std::memory_order_acquire) - read));
    mRead.store(read + static_cast<uint64_t>(n), std::memory_order_release);
    return n;
}
