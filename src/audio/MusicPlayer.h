#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio/Mixer.h"
#include "audio/MusicPiece.h"

class MusicStream;

// The music bus of our mixer: the piece the screen asked for, streamed from
// its file and faded in over a second while the piece before fades out.
//
// Threads:
//   the game's thread  Play, SetVolume, SetDucked, SetActive, Start, Stop
//   the decoder        Pump, on a thread of our own (Start) or by hand in tests
//   the device         MixInto, called by the mixer under its lock
// The voice list is guarded by a lock of our own, held only briefly (never
// while a file is read or decoded); the samples pass through each stream's
// lock-free ring. Only the decoder opens, closes and drops streams, so the
// device's thread never touches a file or frees one.
//
// Nothing is decoded while the volume is 0 or before Start (no device): the
// piece asked for is only remembered, and starts once it can be heard.
// A file that is missing or damaged is logged once, naming it; that piece
// stays silent and the others play on.
class MusicPlayer : public MixerBus {
public:
    // A data name ("Music\Title.ogg") to a native path; empty when missing.
    using Locator = std::function<std::string(const std::string&)>;

    static constexpr int kFadeFrames = 44100;       // the crossfade, 1 s
    static constexpr int kDuckFrames = 44100 / 4;   // lowering and raising, 250 ms
    static constexpr float kDuckGain = 0.316f;      // -10 dB
    static constexpr int kPumpMilliseconds = 40;    // the decoder's pace

    MusicPlayer();  // finds files as game data
    explicit MusicPlayer(Locator locator);
    ~MusicPlayer() override;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // From Start on, pieces are decoded: on a thread of our own, or (false)
    // only when the owner calls Pump. Stop ends that and drops every voice.
    void Start(bool ownThread = true);
    void Stop();
    bool Running() const { return mThread.joinable(); }

    // The screen's piece. Asking for the piece already playing changes
    // nothing; another one crossfades; kNone fades out.
    void Play(MusicPiece piece);
    MusicPiece Current() const;
    // The music volume as an amplitude factor (0 stops decoding).
    void SetVolume(float gain);
    // About -10 dB (paused, the in-game menu), ramped.
    void SetDucked(bool ducked);
    // Without the focus the music holds where it is, silent, like the sounds.
    void SetActive(bool active);

    // One decoder round: opens the streams that are new, tops up every
    // ring, hands a finished cue over to its follower, drops what has
    // faded out. The thread runs it every kPumpMilliseconds.
    void Pump();

    void MixInto(int32_t* acc, int frames) override;

    // For tests and the benchmark: voices alive, and a voice's fade level
    // (0 when the piece has no voice).
    size_t VoiceCount() const;
    float FadeLevel(MusicPiece piece) const;
    // The most frames any stream ever held decoded ahead.
    int MostBuffered() const;

private:
    struct Voice;
    void StartVoice(MusicPiece piece);  // lock held
    void FadeOutAll();                  // lock held
    void Run();

    Locator mLocator;
    mutable std::mutex mLock;
    std::vector<std::shared_ptr<Voice>> mVoices;
    MusicPiece mWanted = MusicPiece::kNone;
    bool mRunning = false;
    float mVolume = 1.0f;
    bool mDucked = false;
    bool mActive = true;
    float mBusGain = 1.0f;       // the device thread's ramped volume x duck
    std::set<std::string> mReported;  // files already logged as broken
    int mMostBuffered = 0;

    std::thread mThread;
    std::mutex mWakeLock;
    std::condition_variable mWake;
    bool mQuit = false;
};
