#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One piece of music streamed from an Ogg Vorbis file through Tremor: never
// decoded whole, only kLookAheadFrames ahead of where it is heard, into a
// ring of its own.
//
// Threads: one decoding thread calls Open and Fill; one mixing thread calls
// Mix. The ring is single-producer single-consumer, so the two never wait for
// each other and the mixing thread never touches the file. The owner keeps
// the stream alive until neither thread uses it any more.
//
// A piece must be 44100 Hz, one or two channels, seekable, and its length
// must match the "FRAMES=" comment the data generator writes. Open first reads
// the file's Ogg pages once (checksums, one stream, no gap, nothing cut off;
// nothing is decoded), so a file cut short or damaged is refused there; a
// packet the decoder still cannot take stops it (Failed()). Either way the
// piece then stays silent and Error() says why.
class MusicStream {
public:
    static constexpr int kRate = 44100;
    // About 300 ms: enough to ride out a busy frame on a loaded machine.
    static constexpr int kLookAheadFrames = 13230;

    MusicStream();
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Decoding thread. Opens the file at a native path; a looping piece goes
    // back to its first frame at its end, sample-exactly. False (with
    // Error()) when the file is missing or not a piece we can play.
    bool Open(const std::string& path, bool loop);
    // Decoding thread. Decodes until kLookAheadFrames are waiting or the
    // piece has ended; answers the frames added.
    int Fill();

    // Mixing thread. Adds up to `frames` stereo frames, each scaled by the
    // gain of its frame (gains[i], a ramp computed by the caller), to acc.
    // Answers the frames used: fewer only when the ring ran dry.
    int Mix(int32_t* acc, int frames, const float* gains);
    // Mixing thread. Moves on by up to `frames` frames unheard.
    int Skip(int frames);

    bool IsOpen() const { return mOpen.load(std::memory_order_acquire); }
    // A cue that has been heard to its end (a loop never ends).
    bool Ended() const;
    bool Failed() const { return mFailed.load(std::memory_order_acquire); }
    const std::string& Error() const { return mError; }

    // Frames decoded and waiting; the most that ever waited; all decoded.
    int Buffered() const;
    int MostBuffered() const { return mMostBuffered.load(std::memory_order_relaxed); }
    uint64_t FramesDecoded() const { return mWritten.load(std::memory_order_relaxed); }
    // The piece's length in frames (once open).
    uint64_t Length() const { return mLength; }

private:
    struct Decoder;
    void Fail(const std::string& why);
    void Close();

    std::unique_ptr<Decoder> mDecoder;
    std::FILE* mFile = nullptr;
    bool mLoop = false;
    int mChannels = 2;
    uint64_t mLength = 0;
    uint64_t mPlace = 0;  // frame of the piece the decoder stands at
    std::string mError;
    std::vector<int16_t> mRing;            // kLookAheadFrames stereo frames
    std::atomic<uint64_t> mWritten{0};     // frames put into the ring so far
    std::atomic<uint64_t> mRead{0};        // frames taken out so far
    std::atomic<bool> mOpen{false};
    std::atomic<bool> mAtEnd{false};       // a cue decoded to its last frame
    std::atomic<bool> mFailed{false};
    std::atomic<int> mMostBuffered{0};
};
