#pragma once

class Mixer;

// The sound output behind Audio: something that, once open, keeps asking the
// mixer for 44100 Hz 16-bit stereo frames. The real one lives in the platform
// layer; tests use a device that opens but never pulls, and render by hand.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False when there is no usable output; Audio then stays silent.
    virtual bool Open(Mixer& mixer) = 0;
    virtual void Close() = 0;
};
