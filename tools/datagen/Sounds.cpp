// All sound effects, synthesised from oscillators, noise, envelopes and
// filters: 44100 Hz mono 16-bit, peak-normalised, faded in and out so they
// start and end without clicks. Short effects are stored as WAV, the longer
// ones as Ogg Vorbis (so both loaders of the game serve real files).
#include "Gen.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace gen {

namespace {

const int kRate = 44100;
using Buf = std::vector<float>;

Buf silence(double seconds) { return Buf(size_t(seconds * kRate), 0.0f); }

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Adds a tone whose frequency glides from f0 to f1 (exponentially), with an
// attack / exponential decay envelope; harmonics add brightness.
void tone(Buf& b, double start, double dur, double f0, double f1, double amp, double attack, double decay,
          const std::vector<double>& harmonics = {1.0}, double vibrato = 0) {
    size_t s0 = size_t(start * kRate), n = size_t(dur * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        double t = double(i) / kRate;
        double f = f0 * std::pow(f1 / f0, t / dur);
        if (vibrato > 0) f *= 1 + vibrato * std::sin(2 * M_PI * 5.5 * t);
        phase += 2 * M_PI * f / kRate;
        double env = std::min(1.0, t / std::max(1e-4, attack)) * std::exp(-t / std::max(1e-4, decay));
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(phase * double(h + 1));
        b[s0 + i] += float(v * env * amp);
    }
}

// Filtered noise burst: a resonant band-pass swept from c0 to c1 Hz.
void noise(Buf& b, Rng& rng, double start, double dur, double c0, double c1, double q, double amp, double attack,
           double decay) {
    size_t s0 = size_t(start * kRate), n = size_t(dur * kRate);
    double low = 0, band = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        double t = double(i) / kRate;
        double fc = c0 * std::pow(c1 / c0, t / dur);
        double f = 2 * std::sin(M_PI * std::min(fc, kRate / 6.0) / kRate);
        double in = rng.range(-1, 1);
        // state-variable filter
        low += f * band;
        double high = in - low - band / q;
        band += f * high;
        double env = std::min(1.0, t / std::max(1e-4, attack)) * std::exp(-t / std::max(1e-4, decay));
        b[s0 + i] += float(band * env * amp);
    }
}

void lowpass(Buf& b, double hz) {
    double a = 1 - std::exp(-2 * M_PI * hz / kRate);
    double y = 0;
    for (float& v : b) {
        y += a * (v - y);
        v = float(y);
    }
}

// Normalises the peak and fades both ends (no clicks).
void finish(Buf& b, double fadeIn = 0.003, double fadeOut = 0.02) {
    float peak = 0;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (float& v : b) v = v / peak * 0.89f;
    size_t fi = size_t(fadeIn * kRate), fo = size_t(fadeOut * kRate);
    for (size_t i = 0; i < fi && i < b.size(); ++i) b[i] *= float(i) / fi;
    for (size_t i = 0; i < fo && i < b.size(); ++i) b[b.size() - 1 - i] *= float(i) / fo;
}

std::vector<int16_t> pcm(const Buf& b) {
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) out[i] = int16_t(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767));
    return out;
}

void writeWav(const std::string& name, const Buf& b) {
    std::vector<int16_t> s = pcm(b);
    uint32_t dataBytes = uint32_t(s.size() * 2);
    // canonical 44-byte header, 16-bit mono PCM
    std::vector<uint8_t> out(44 + size_t(dataBytes));
    size_t at = 0;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = uint8_t(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        out[at++] = uint8_t(v);
        out[at++] = uint8_t(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = uint8_t(t[i]);
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);  // bytes per second
    u16(2);          // block align
    u16(16);         // bits
    tag("data");
    u32(dataBytes);
    if (dataBytes) std::memcpy(out.data() + at, s.data(), dataBytes);
    saveBytes("Sounds\\" + name, ".wav", out);
}

void writeOgg(const std::string& name, const Buf& b) {
    saveBytes("Sounds\\" + name, ".ogg", encodeVorbis({&b}, 0.5f, name));
}

// ---------------------------------------------------------------- designs
Buf explode() {  // bright glassy burst
    Rng rng(1);
    Buf b = silence(0.32);
    noise(b, rng, 0, 0.3, 5000, 1200, 1.2, 0.9, 0.001, 0.05);
    tone(b, 0, 0.25, 1300, 420, 0.6, 0.001, 0.06, {1, 0.3});
    for (double f : {2093.0, 3136.0, 4186.0, 5274.0}) tone(b, 0.005, 0.3, f, f * 1.01, 0.18, 0.001, 0.08);
    finish(b);
    return b;
}

Buf shot() {  // launcher "thwup"
    Rng rng(2);
    Buf b = silence(0.15);
    tone(b, 0, 0.15, 170, 560, 0.9, 0.004, 0.05, {1, 0.35, 0.1});
    noise(b, rng, 0, 0.1, 800, 2500, 0.8, 0.35, 0.002, 0.03);
    finish(b);
    return b;
}

Buf bump() {  // soft ball-on-ball click
    Rng rng(3);
    Buf b = silence(0.08);
    tone(b, 0, 0.08, 950, 780, 0.8, 0.0005, 0.012, {1, 0.4});
    tone(b, 0, 0.08, 2300, 2100, 0.3, 0.0005, 0.006);
    noise(b, rng, 0, 0.03, 3000, 3000, 1, 0.3, 0.0005, 0.005);
    finish(b, 0.0005, 0.01);
    return b;
}

Buf diedSong() {  // short sad descending jingle
    Buf b = silence(2.0);
    const int notes[] = {76, 74, 72, 71, 69, 68};
    double t = 0;
    for (int i = 0; i < 6; ++i) {
        double d = i == 5 ? 0.9 : 0.2;
        tone(b, t, d + 0.25, noteHz(notes[i]), noteHz(notes[i]) * (i == 5 ? 0.97 : 1.0), 0.5, 0.01,
             i == 5 ? 0.45 : 0.16, {1, 0.45, 0.2, 0.08}, 0.006);
        tone(b, t, d + 0.25, noteHz(notes[i] - 12), noteHz(notes[i] - 12), 0.2, 0.01, 0.2, {1, 0.2});
        t += i == 4 ? 0.26 : 0.2;
    }
    finish(b, 0.003, 0.08);
    return b;
}

Buf coin() {  // two-note chime
    Buf b = silence(0.32);
    tone(b, 0, 0.08, noteHz(83), noteHz(83), 0.5, 0.001, 0.05, {1, 0.5, 0.25});
    tone(b, 0.07, 0.25, noteHz(88), noteHz(88), 0.6, 0.001, 0.09, {1, 0.5, 0.25});
    finish(b);
    return b;
}

Buf fanfare() {  // triumphant short fanfare
    Buf b = silence(1.5);
    const std::vector<double> brass = {1, 0.7, 0.5, 0.35, 0.2, 0.1};
    const int run[] = {60, 64, 67};
    for (int i = 0; i < 3; ++i)
        tone(b, i * 0.13, 0.2, noteHz(run[i] + 12), noteHz(run[i] + 12), 0.35, 0.01, 0.12, brass);
    for (int n : {72, 76, 79, 84}) tone(b, 0.42, 1.05, noteHz(n), noteHz(n), 0.22, 0.02, 0.5, brass, 0.004);
    tone(b, 0.42, 1.05, noteHz(48), noteHz(48), 0.3, 0.02, 0.45, {1, 0.5, 0.25});
    lowpass(b, 6000);
    finish(b, 0.003, 0.1);
    return b;
}

Buf blip() {  // tiny beep, well under 150 ms
    Buf b = silence(0.09);
    tone(b, 0, 0.09, 1320, 1250, 0.8, 0.002, 0.03, {1, 0.2});
    finish(b, 0.002, 0.015);
    return b;
}

Buf roboBust() {  // metallic crunch and zap
    Rng rng(4);
    Buf b = silence(0.5);
    tone(b, 0, 0.45, 900, 90, 0.6, 0.001, 0.12, {1, 0, 0.33, 0, 0.2});  // square-ish zap
    for (double f : {523.0, 1307.0, 2113.0, 3311.0}) tone(b, 0, 0.5, f, f * 0.98, 0.18, 0.001, 0.12);
    noise(b, rng, 0, 0.25, 2500, 600, 2.5, 0.7, 0.001, 0.05);
    finish(b);
    return b;
}

Buf firework() {  // whoosh, bang, crackle
    Rng rng(5);
    Buf b = silence(1.1);
    noise(b, rng, 0, 0.28, 500, 4000, 2.0, 0.35, 0.2, 1.0);
    noise(b, rng, 0.28, 0.6, 900, 120, 0.9, 1.2, 0.001, 0.12);
    tone(b, 0.28, 0.4, 90, 45, 0.7, 0.001, 0.12);
    for (int i = 0; i < 40; ++i) {
        double t = 0.4 + rng.range(0, 0.6);
        noise(b, rng, t, 0.012, 4000, 4000, 1.5, 0.35 * std::exp(-(t - 0.4) * 2), 0.0005, 0.003);
    }
    finish(b, 0.003, 0.08);
    return b;
}

Buf pop() {  // short soft pop
    Rng rng(6);
    Buf b = silence(0.1);
    tone(b, 0, 0.1, 620, 210, 0.9, 0.001, 0.03, {1, 0.2});
    noise(b, rng, 0, 0.02, 2000, 2000, 1, 0.2, 0.0005, 0.004);
    finish(b, 0.0008, 0.015);
    return b;
}

Buf glorb() {  // rising bloop while the transition ball grows
    Rng rng(7);
    Buf b = silence(0.85);
    tone(b, 0, 0.85, 160, 900, 0.6, 0.25, 0.6, {1, 0.3, 0.1}, 0.03);
    noise(b, rng, 0, 0.85, 300, 3000, 3.0, 0.25, 0.35, 0.5);
    finish(b, 0.01, 0.12);
    return b;
}

Buf glorbSkull() {  // darker, eerie variant
    Rng rng(8);
    Buf b = silence(1.05);
    tone(b, 0, 1.05, 300, 85, 0.5, 0.2, 0.7, {1, 0.5, 0.3}, 0.04);
    tone(b, 0, 1.05, 424, 120, 0.3, 0.25, 0.6, {1, 0.3}, 0.05);  // tritone above
    noise(b, rng, 0, 1.05, 1200, 150, 4.0, 0.3, 0.3, 0.6);
    lowpass(b, 3500);
    finish(b, 0.01, 0.12);
    return b;
}

Buf snap() {  // very short tick
    Rng rng(9);
    Buf b = silence(0.05);
    tone(b, 0, 0.05, 2100, 1900, 0.6, 0.0003, 0.006);
    noise(b, rng, 0, 0.02, 5000, 5000, 1, 0.4, 0.0003, 0.003);
    finish(b, 0.0005, 0.008);
    return b;
}

Buf thunder() {  // sharp crack then a long rumble
    Rng rng(10);
    Buf b = silence(1.6);
    noise(b, rng, 0, 0.12, 6000, 2000, 0.7, 1.0, 0.0005, 0.03);
    Buf rumble = silence(1.6);
    Rng r2(11);
    double y = 0;
    for (size_t i = 0; i < rumble.size(); ++i) {
        double t = double(i) / kRate;
        y = 0.995 * y + r2.range(-1, 1) * 0.05;  // brown noise
        double env =
            std::min(1.0, t / 0.05) * std::exp(-t / 0.55) * (0.7 + 0.3 * std::sin(t * 17 + std::sin(t * 5) * 3));
        rumble[i] = float(y * env);
    }
    lowpass(rumble, 400);
    float rp = 0;
    for (float v : rumble) rp = std::max(rp, std::fabs(v));
    for (size_t i = 0; i < b.size(); ++i) b[i] += rumble[i] / std::max(rp, 1e-6f) * 0.8f;
    finish(b, 0.0008, 0.15);
    return b;
}

Buf fireball() {  // fiery whoosh
    Rng rng(12);
    Buf b = silence(0.6);
    noise(b, rng, 0, 0.6, 300, 2500, 1.5, 0.9, 0.08, 0.3);
    noise(b, rng, 0, 0.6, 150, 400, 0.8, 0.6, 0.02, 0.4);
    for (int i = 0; i < 25; ++i) noise(b, rng, rng.range(0, 0.5), 0.01, 3500, 3500, 2, 0.3, 0.0005, 0.002);
    finish(b, 0.005, 0.06);
    return b;
}

// Low rolling rumble that loops seamlessly: everything is periodic in the
// buffer length, filters run around the loop twice, and the loop is rotated
// to start at a zero crossing so the first play does not click either.
Buf roll() {
    const size_t n = size_t(1.5 * kRate);
    Rng rng(13);
    Buf src(n);
    for (float& v : src) v = float(rng.range(-1, 1));
    Buf out(n);
    double a = 1 - std::exp(-2 * M_PI * 180.0 / kRate), y1 = 0, y2 = 0;
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < n; ++i) {
            y1 += a * (src[i] - y1);
            y2 += a * (y1 - y2);
            if (pass == 2) out[i] = float(y2);
        }
    // periodic hum and ball clicks (whole numbers of cycles per loop)
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / n;  // 0..1 over the loop
        out[i] += float(0.05 * std::sin(2 * M_PI * 84 * t) + 0.03 * std::sin(2 * M_PI * 126 * t));
        double beat = std::fmod(t * 12, 1.0);
        out[i] *= float(0.8 + 0.2 * std::exp(-beat * 8));
    }
    // rotate to the smallest-magnitude rising zero crossing
    size_t best = 0;
    float bestV = 1e9f;
    for (size_t i = 0; i < n; ++i) {
        float v0 = out[i], v1 = out[(i + 1) % n];
        if (v0 <= 0 && v1 > 0 && std::fabs(v0) < bestV) {
            bestV = std::fabs(v0);
            best = i + 1;
        }
    }
    std::rotate(out.begin(), out.begin() + long(best % n), out.end());
    // The rumble plays all through a level, under everything: its peak sits
    // 8 dB below the effects' so the pops, shots and chimes stand on top of it.
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    for (float& v : out) v = v / peak * 0.35f;
    return out;
}

Buf gapBonus() {  // sparkly rising chime
    Buf b = silence(0.65);
    const int notes[] = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i) {
        tone(b, i * 0.07, 0.5, noteHz(notes[i]), noteHz(notes[i]), 0.35, 0.002, 0.18, {1, 0.25, 0.1});
        tone(b, i * 0.07, 0.5, noteHz(notes[i]) * 2.01, noteHz(notes[i]) * 2.01, 0.1, 0.002, 0.1);
    }
    finish(b, 0.002, 0.08);
    return b;
}

}  // namespace

std::vector<uint8_t> encodeVorbis(const std::vector<const std::vector<float>*>& channels, float quality,
                                  const std::string& title) {
    const int count = int(channels.size());
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (count < 1 || vorbis_encode_init_vbr(&vi, count, kRate, quality)) {
        std::fprintf(stderr, "datagen: vorbis encoder setup failed\n");
        std::exit(1);
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    // The true length, so a reader can tell a file that was cut short.
    vorbis_comment_add_tag(&vc, "FRAMES", std::to_string(channels[0]->size()).c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x474c4f52);  // fixed serial: the files come out the same every run
    std::vector<uint8_t> out;
    auto put = [&](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_page pg;
    while (ogg_stream_flush(&os, &pg)) put(pg);
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &pg)) put(pg);
            }
        }
    };
    const size_t frames = channels[0]->size();
    const size_t chunk = 4096;
    for (size_t pos = 0; pos < frames; pos += chunk) {
        size_t n = std::min(chunk, frames - pos);
        float** buf = vorbis_analysis_buffer(&vd, int(n));
        for (int c = 0; c < count; ++c) std::memcpy(buf[c], channels[size_t(c)]->data() + pos, n * sizeof(float));
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &pg)) put(pg);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void genSounds() {
    writeWav("explode", explode());
    writeWav("shot_sound", shot());
    writeWav("ball_bump", bump());
    Buf died = diedSong();
    writeOgg("DiedSong", died);
    Buf rev(died.rbegin(), died.rend());
    writeOgg("DIEDSONGREVERSE", rev);
    writeWav("Coin", coin());
    writeOgg("fanfare", fanfare());
    writeWav("blip", blip());
    writeWav("ROBO_BUST", roboBust());
    writeOgg("FIREWORK", firework());
    writeWav("pop", pop());
    writeOgg("glorbsound", glorb());
    writeOgg("glorbsoundskull", glorbSkull());
    writeWav("snap", snap());
    writeOgg("THUNDER_CLAP", thunder());
    writeWav("FIREBALL", fireball());
    writeWav("ROLL", roll());
    writeWav("GapBonus", gapBonus());
}

}  // namespace gen
