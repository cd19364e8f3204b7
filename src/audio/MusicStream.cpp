/*
 * Streams a checked Ogg Vorbis file through a ring buffer between two threads. Open tests the
 * pages, then the format, then the length, and only then publishes the stream through mOpen. After
 * that Fill decodes into the ring while Mix or Skip takes frames out. mWritten and mRead only ever
 * grow: their difference is what waits, and their remainder by kLookAheadFrames is the slot. Any
 * failure goes through Fail, which closes the file but leaves the frames already in the ring to be
 * mixed.
 */
#include "audio/MusicStream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <tremor/ivorbisfile.h>

namespace {

// Tremor reads through these four callbacks; source is the FILE pointer given to
// ov_open_callbacks.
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
        // The prefix is 7 characters, so at least one digit must follow. "FRAMES=1323000" has
        // length 14 and gives 1323000 frames, 30 seconds. A character that is no digit refuses the
        // file instead of trying the next comment.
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

// Put together byte by byte, so neither alignment nor the machine's byte order matters: 01 02 00
// 00 gives 513.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The Ogg page checksum (polynomial 0x04C11DB7, unreflected, starting at 0).
uint32_t PageCrc(const std::vector<uint8_t>& page) {
    // Built on the first call and then reused; entry i is the checksum of the single byte i.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (uint8_t b : page) crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
    return crc;
}

// Reads the whole file once, page by page, without decoding: every page whole
// with its checksum right, one logical stream (its first page the only one
// that begins it, its last the only one that ends it), numbered without a gap,
// and nothing after the end. Tremor is only ever handed a file that passes,
// so a damaged file never reaches the decoder (which trusts the page layer).
bool PagesCheckOut(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_SET) != 0) return false;
    std::vector<uint8_t> page;
    uint32_t serial = 0, expected = 0;
    bool ended = false;
    for (;;) {
        uint8_t head[27 + 255];
        const size_t got = std::fread(head, 1, 27, f);
        // Running out of bytes is right only between pages, after a page flagged as the last, and
        // at the real end of the file rather than on a read error. An empty file fails here,
        // because ended is still false.
        if (got == 0) return ended && std::feof(f);
        if (got < 27 || ended || std::memcmp(head, "OggS", 4) != 0 || head[4] != 0 || (head[5] & ~7) != 0)
            return false;
        const size_t segments = head[26];
        if (std::fread(head + 27, 1, segments, f) != segments) return false;
        size_t body = 0;
        // The body is as long as the segment table adds up to: entries 255, 255 and 10 make 520
        // bytes, and the page is 27 + 3 + 520 = 550.
        for (size_t i = 0; i < segments; ++i) body += head[27 + i];
        page.assign(head, head + 27 + segments);
        page.resize(27 + segments + body);
        if (std::fread(page.data() + 27 + segments, 1, body, f) != body) return false;
        // The checksum was computed with its own four bytes at zero, so it is saved first and then
        // blanked in the copy.
        const uint32_t sum = Le32(&page[22]);
        std::memset(&page[22], 0, 4);
        if (PageCrc(page) != sum) return false;
        const bool begins = (head[5] & 2) != 0;
        // expected is 0 only for the first page, so the begin flag must be set there and nowhere
        // else.
        if (begins != (expected == 0)) return false;
        if (expected == 0) serial = Le32(&head[14]);
        else if (Le32(&head[14]) != serial) return false;
        if (Le32(&head[18]) != expected) return false;
        ++expected;
        ended = (head[5] & 4) != 0;
    }
}

}  // namespace

struct MusicStream::Decoder {
    OggVorbis_File vf{};
    bool open = false;
    // ov_clear is due only after a successful ov_open_callbacks, which is what open records.
    ~Decoder() {
        if (open) ov_clear(&vf);
    }
};

MusicStream::MusicStream() = default;

MusicStream::~MusicStream() { Close(); }

// The decoder goes first because it still refers to the file.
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
    // Stored last with release, so a thread that sees Failed() also sees the finished error text.
    mFailed.store(true, std::memory_order_release);
}

bool MusicStream::Open(const std::string& path, bool loop) {
    mLoop = loop;
    mFile = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (mFile == nullptr) {
        Fail("missing");
        return false;
    }
    // The page check leaves the file at its end, so it is rewound before Tremor gets it.
    if (!PagesCheckOut(mFile) || std::fseek(mFile, 0, SEEK_SET) != 0) {
        Fail("damaged (its pages do not check out)");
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
    // The total comes from the pages that are there, the claim from the comment; a file that lost
    // its tail has too small a total.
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
    // Publishes the ring, the channel count and the length: a thread that sees IsOpen() may use
    // them. It has to stay after they are set.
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
        // The acquire pairs with the release in Mix, so a slot counts as free only once its
        // samples have been read. With 20000 written and 10000 read, 3230 of the 13230 are free.
        const uint64_t free =
            static_cast<uint64_t>(kLookAheadFrames) - (written - mRead.load(std::memory_order_acquire));
        if (free == 0) break;
        // The decoder's place, not its end-of-stream answer, decides when the piece is over, so a
        // loop turns at exactly mLength frames.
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
        // ov_read may give less than was asked for; the loop simply comes round again for the
        // rest.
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
            // For mono, mChannels - 1 is 0, so the one sample goes to both sides; for stereo this
            // is the right channel.
            mRing[at + 1] = in[i * mChannels + mChannels - 1];
        }
        mPlace += static_cast<uint64_t>(frames);
        // Only now may Mix see the new frames; stored before the copy, it would let Mix play old
        // samples.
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

// mAtEnd has to be read first. Once it is true nothing more is written, so an empty ring is final;
// the other way round, Fill could add the last frames between the two checks.
bool MusicStream::Ended() const { return mAtEnd.load(std::memory_order_acquire) && Buffered() == 0; }

int MusicStream::Mix(int32_t* acc, int frames, const float* gains) {
    const uint64_t read = mRead.load(std::memory_order_relaxed);
    const int n = std::min(frames, static_cast<int>(mWritten.load(std::memory_order_acquire) - read));
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>((read + static_cast<uint64_t>(i)) % kLookAheadFrames) * 2;
        // Only adds to the 32-bit sum, without clipping, so several voices can share acc.
        acc[2 * i] += static_cast<int32_t>(static_cast<float>(mRing[at]) * gains[i]);
        acc[2 * i + 1] += static_cast<int32_t>(static_cast<float>(mRing[at + 1]) * gains[i]);
    }
    // Hands the slots back to Fill, and so must come after the last read from them.
    mRead.store(read + static_cast<uint64_t>(n), std::memory_order_release);
    return n;
}

int MusicStream::Skip(int frames) {
    const uint64_t read = mRead.load(std::memory_order_relaxed);
    const int n = std::min(frames, static_cast<int>(mWritten.load(std::memory_order_acquire) - read));
    mRead.store(read + static_cast<uint64_t>(n), std::memory_order_release);
    return n;
}
