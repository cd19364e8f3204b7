/*
 * Crossfades pieces of music by keeping a list of voices, each a stream with its own fade, all
 * scaled by one ramped bus gain. Play and SetVolume only record what is wanted and add or retire
 * voices under mLock. The next Pump opens and fills the new streams, and MixInto moves the fades,
 * mixes, and marks voices dead. Pump then takes the dead ones off the list, so a voice passes from
 * the caller to the decoder to the device and back to the decoder.
 */
#include "audio/MusicPlayer.h"

#include <algorithm>
#include <chrono>

#include "audio/MusicStream.h"
#include "core/Console.h"
#include "core/FileHelpers.h"
#include "core/String.h"
#include "platform/Threads.h"

// Held by shared_ptr so that Pump can go on decoding a voice without mLock, even if the list
// changes meanwhile.
struct MusicPlayer::Voice {
    MusicPiece piece = MusicPiece::kNone;
    MusicStream stream;
    bool opened = false;     // decoder only
    // Under the player's lock:
    float fade = 0.0f;       // 0..1, moved by the device's thread
    // Never cleared again: a piece asked for while its old voice still fades out gets a second
    // voice, from its first frame.
    bool fadingOut = false;
    bool dead = false;       // heard to its end, faded out or failed
    bool finished = false;   // a cue that ended by itself
};

MusicPlayer::MusicPlayer() : MusicPlayer([](const std::string& name) { return LocateFile(String(name)); }) {}

MusicPlayer::MusicPlayer(Locator locator) : mLocator(std::move(locator)) {}

MusicPlayer::~MusicPlayer() { Stop(); }

void MusicPlayer::Start(bool ownThread) {
    {
        std::lock_guard lock(mLock);
        if (mRunning) return;
        mRunning = true;
        // A piece asked for before Start was only stored in mWanted; this is where it gets its
        // voice.
        if (mVolume > 0.0f && mWanted != MusicPiece::kNone) StartVoice(mWanted);
    }
    {
        std::lock_guard wake(mWakeLock);
        // Without this reset, a Start after a Stop would give a thread that leaves Run at once.
        mQuit = false;
    }
    if (ownThread) mThread = std::thread([this] { Run(); });
}

void MusicPlayer::Stop() {
    if (mThread.joinable()) {
        {
            // mQuit changes under mWakeLock, so the notification cannot fall between Run's check
            // of the flag and its sleep.
            std::lock_guard wake(mWakeLock);
            mQuit = true;
        }
        mWake.notify_all();
        mThread.join();
    }
    // Declared outside the locked block, so the files are closed after mLock is released and
    // MixInto never waits for that. The decoder is already joined, and mWanted is kept for the
    // next Start.
    std::vector<std::shared_ptr<Voice>> gone;
    {
        std::lock_guard lock(mLock);
        mRunning = false;
        gone.swap(mVoices);
    }
}

void MusicPlayer::Run() {
    Threads::SetCurrentName("music");
    Threads::LowerCurrentPriority();
    std::unique_lock wake(mWakeLock);
    while (!mQuit) {
        // Released during Pump, so that Stop can set mQuit while a file is being read.
        wake.unlock();
        Pump();
        wake.lock();
        mWake.wait_for(wake, std::chrono::milliseconds(kPumpMilliseconds), [this] { return mQuit; });
    }
}

// Only lists the voice; its file is opened in Pump. A file already reported as broken gets no
// voice, so it is not tried again.
void MusicPlayer::StartVoice(MusicPiece piece) {
    const MusicPieceInfo& info = InfoOf(piece);
    if (piece == MusicPiece::kNone || mReported.count(info.mFile) != 0) return;
    auto voice = std::make_shared<Voice>();
    voice->piece = piece;
    mVoices.push_back(std::move(voice));
}

// A voice whose stream is not open has to die here: MixInto skips it, so its fade would never come
// down to 0 there.
void MusicPlayer::FadeOutAll() {
    for (auto& v : mVoices) {
        // A piece never heard goes at once; the others fade from where they are.
        if (!v->stream.IsOpen() || v->fade == 0.0f) v->dead = true;
        v->fadingOut = true;
    }
}

void MusicPlayer::Play(MusicPiece piece) {
    {
        std::lock_guard lock(mLock);
        if (piece == mWanted) return;
        mWanted = piece;
        if (!mRunning || mVolume <= 0.0f) return;
        FadeOutAll();
        StartVoice(piece);
    }
    mWake.notify_all();
}

MusicPiece MusicPlayer::Current() const {
    std::lock_guard lock(mLock);
    return mWanted;
}

void MusicPlayer::SetVolume(float gain) {
    gain = std::clamp(gain, 0.0f, 1.0f);
    std::lock_guard lock(mLock);
    // Taken before mVolume changes, since only a step up from 0 needs a new voice; between two
    // audible volumes the ramp in MixInto does the work.
    const bool wasSilent = mVolume <= 0.0f;
    mVolume = gain;
    if (gain <= 0.0f) {
        // Nothing is decoded at volume 0: every stream is let go.
        for (auto& v : mVoices) v->dead = true;
    } else if (wasSilent && mRunning) {
        mBusGain = 0.0f;  // back in from silence, not with a jump
        StartVoice(mWanted);
    }
}

void MusicPlayer::SetDucked(bool ducked) {
    std::lock_guard lock(mLock);
    mDucked = ducked;
}

void MusicPlayer::SetActive(bool active) {
    std::lock_guard lock(mLock);
    mActive = active;
}

void MusicPlayer::Pump() {
    // A snapshot, so that opening and decoding run without mLock and the device's thread is not
    // held up by the disk.
    std::vector<std::shared_ptr<Voice>> work;
    {
        std::lock_guard lock(mLock);
        for (auto& v : mVoices)
            if (!v->dead) work.push_back(v);
    }
    for (auto& v : work) {
        const std::string file = InfoOf(v->piece).mFile;
        if (!v->opened) {
            // Set before the attempt, so a stream that failed to open is not opened a second time.
            v->opened = true;
            v->stream.Open(mLocator(file), InfoOf(v->piece).mLoops);
        }
        v->stream.Fill();
        if (v->stream.Failed()) {
            std::lock_guard lock(mLock);
            v->dead = true;
            if (mReported.insert(file).second)
                Log("Music: %s: %s, this piece stays silent", file.c_str(), v->stream.Error().c_str());
        }
    }
    bool more = false;
    {
        std::lock_guard lock(mLock);
        for (auto& v : mVoices) {
            // Kept here because a dropped voice takes its own peak with it.
            mMostBuffered = std::max(mMostBuffered, v->stream.MostBuffered());
            // A cue heard to its end hands over to the piece that follows it.
            if (v->finished && !v->fadingOut && v->piece == mWanted) {
                v->fadingOut = true;
                mWanted = InfoOf(v->piece).mThen;
                if (mVolume > 0.0f) {
                    StartVoice(mWanted);
                    more = true;
                }
            }
        }
        // The streams are closed here, on the decoder's thread (work holds the rest).
        mVoices.erase(std::remove_if(mVoices.begin(), mVoices.end(), [](const auto& v) { return v->dead; }),
                      mVoices.end());
    }
    if (more) Pump();
}

void MusicPlayer::MixInto(int32_t* acc, int frames) {
    constexpr int kChunk = 256;
    float gains[kChunk];
    float bus[kChunk];
    std::lock_guard lock(mLock);
    // Without the focus everything holds still.
    if (!mActive || mVoices.empty()) return;
    const float target = mVolume * (mDucked ? kDuckGain : 1.0f);
    // The step is for a full sweep from 0 to 1. Ducking from 1.0 to 0.316 covers 0.684 of it,
    // about 7541 frames or 171 ms.
    const float busStep = 1.0f / kDuckFrames;
    const float fadeStep = 1.0f / kFadeFrames;
    while (frames > 0) {
        const int n = std::min(frames, kChunk);
        for (int i = 0; i < n; ++i) {
            // min and max land exactly on the target, so the gain does not swing around it.
            if (mBusGain < target) mBusGain = std::min(target, mBusGain + busStep);
            else if (mBusGain > target) mBusGain = std::max(target, mBusGain - busStep);
            // Worked out once per chunk and shared, so the bus ramp runs at the same speed however
            // many voices play.
            bus[i] = mBusGain;
        }
        for (auto& v : mVoices) {
            if (v->dead || !v->stream.IsOpen()) continue;
            float fade = v->fade;
            const float step = v->fadingOut ? -fadeStep : fadeStep;
            for (int i = 0; i < n; ++i) {
                // The step comes before the gain, so a single mixed frame already lifts a new
                // voice above 0, which is how FadeOutAll tells heard from unheard.
                fade = std::clamp(fade + step, 0.0f, 1.0f);
                gains[i] = bus[i] * fade;
            }
            v->fade = fade;
            v->stream.Mix(acc, n, gains);
            if (v->fadingOut && fade == 0.0f) v->dead = true;
            if (v->stream.Ended()) {
                v->finished = true;
                v->dead = true;
            }
        }
        acc += 2 * n;
        frames -= n;
    }
}

size_t MusicPlayer::VoiceCount() const {
    std::lock_guard lock(mLock);
    return mVoices.size();
}

// During a crossfade a piece can have two voices, one going and one coming; the louder one counts.
float MusicPlayer::FadeLevel(MusicPiece piece) const {
    std::lock_guard lock(mLock);
    float level = 0.0f;
    for (const auto& v : mVoices)
        if (v->piece == piece && !v->dead) level = std::max(level, v->fade);
    return level;
}

int MusicPlayer::MostBuffered() const {
    std::lock_guard lock(mLock);
    int most = mMostBuffered;
    for (const auto& v : mVoices) most = std::max(most, v->stream.MostBuffered());
    return most;
}
