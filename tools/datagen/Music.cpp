// The soundtrack: every piece is composed here from a small table (key, mode,
// tempo, chord progressions, instruments and a style for each part), played
// on the General MIDI sound font through FluidSynth, and stored as Ogg Vorbis
// 44.1 kHz stereo under Music/.
//
// A loop is 32 bars in four 8-bar sections (A, A', B, A''): a two-bar motif
// answered and varied over the chords, a bridge with its own motif a little
// higher, and the drums building from the first section to the last. It is
// rendered once with a few seconds of tail; the tail (reverb and note
// releases running past the loop's end) is then added onto the loop's start,
// which is exactly what the start sounds like when the loop comes round, so
// the file repeats without a seam. The cues are played once and end on their
// own release.
//
// Every piece is brought to one loudness (an RMS level, with the peaks kept
// below full scale) so the game can mix them all at one music volume, well
// under the effects.
#include "Gen.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace gen {

namespace {

// Frames per second for the synth, the beat-to-frame conversion, the tail and fade lengths and the
// spectrogram. store() does not pass the rate to encodeVorbis, so a change here has to be matched
// with the encoder as well.
const int kRate = 44100;
// Every piece ends up at this RMS level (dBFS, both channels), peaks at most -1 dBFS.
const double kTargetRmsDb = -20.0;
// Linear form of the -1 dBFS ceiling: 20 * log10(0.89) is about -1.01.
const double kPeakLimit = 0.89;
// libvorbisenc's quality scale: 0.2 (about 80 kbit/s for this material)
// keeps the whole soundtrack far below its 12 MB budget.
const float kQuality = 0.2f;
// Must stay shorter than the shortest loop, because genMusic folds the tail onto the start just
// once. The fastest piece, at 126 bpm, still lasts about 61 s.
const double kTailSeconds = 5.0;

enum class Harmony { Pad, Arp, Strum, Ostinato };
enum class Bass { Half, RootFifth, Pump, Walk };
enum class Drums { Pop, Outdoor, Hand, Drive, Orchestral };
// Double copies the melody an octave higher, Pad holds chord tones; either one enters with the
// second section.
enum class Counter { None, Double, Pad };

// Semitones above the tonic for each scale degree. Degrees are 0-based everywhere, so degree 4 is
// the fifth of the key.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};

// The whole recipe of a piece. Together with the seed it fixes every note, so the same entry
// composes the same music on each run.
struct PieceDesign {
    const char* file;   // under Music/
    const char* about;  // for the generator's log
    int bpm;
    int key;            // pitch class of the tonic, 0 = C
    const int* scale;
    // With key 0 and kMajor, {0, 3, 4, 0, 5, 3, 1, 4} reads C, F, G, C, Am, F, Dm, G. The triads
    // come from the scale itself, so their major or minor quality follows the mode.
    int progA[8];       // chord roots (scale degrees) bar by bar
    int progB[8];
    int melodyProgram, harmonyProgram, bassProgram, counterProgram;
    Harmony harmony;
    Bass bass;
    Drums drums;
    Counter counter;
    int melodyShift;    // melody register, in scale degrees above the tonic of octave 4
    uint64_t seed;
};

// General MIDI programs (0-based) used below.
enum {
    kPiano = 0, kEPiano = 4, kGlock = 9, kVibes = 11, kMarimba = 12, kNylon = 24, kSteel = 25, kOverdrive = 29,
    kAcBass = 32, kFingerBass = 33, kSynthBass = 38, kSynthBass2 = 39, kContrabass = 43, kPizz = 45, kHarp = 46,
    kTimpani = 47, kStrings = 48, kChoir = 52, kTrumpet = 56, kHorn = 60, kBrass = 61, kOboe = 68, kClarinet = 71,
    kFlute = 73, kPanFlute = 75, kSquare = 80, kWarmPad = 89,
};

// Each progression ends on degree 4, whose chord pulls on into the next section, and each progA
// starts on the tonic, so the last bar leads back to the first when the loop repeats. The first
// entry is also the template genMusic copies for the cues.
const PieceDesign kLoops[] = {
    {"Title", "menu theme: marimba and glockenspiel over strings", 108, 0, kMajor, {0, 3, 4, 0, 5, 3, 1, 4},
     {5, 3, 0, 4, 5, 3, 1, 4}, kMarimba, kStrings, kFingerBass, kGlock, Harmony::Pad, Bass::RootFifth, Drums::Pop,
     Counter::Double, 2, 11},
    {"Temple", "temple: pan flute, harp and choir, hand drums", 84, 2, kDorian, {0, 6, 0, 6, 3, 4, 0, 4},
     {2, 3, 6, 0, 2, 3, 4, 4}, kPanFlute, kHarp, kAcBass, kChoir, Harmony::Arp, Bass::Half, Drums::Hand, Counter::Pad,
     0, 23},
    {"World1", "world 1: flute and strummed guitar, outdoors", 120, 7, kMajor, {0, 3, 4, 0, 0, 3, 4, 4},
     {3, 4, 2, 5, 3, 4, 1, 4}, kFlute, kSteel, kAcBass, kStrings, Harmony::Strum, Bass::RootFifth, Drums::Outdoor,
     Counter::Pad, 0, 37},
    {"World2", "world 2: oboe over pizzicato, desert and caves", 112, 2, kMinor, {0, 5, 6, 0, 3, 0, 4, 4},
     {5, 2, 6, 3, 5, 2, 4, 4}, kOboe, kPizz, kFingerBass, kMarimba, Harmony::Arp, Bass::Walk, Drums::Hand,
     Counter::Double, 0, 41},
    {"World3", "world 3: square lead and electric piano, machines and space", 122, 4, kDorian, {0, 0, 3, 3, 5, 6, 0, 4},
     {5, 3, 6, 0, 5, 3, 4, 4}, kSquare, kEPiano, kSynthBass, kWarmPad, Harmony::Ostinato, Bass::Pump, Drums::Drive,
     Counter::Pad, 0, 53},
    {"World4", "world 4: brass over driving strings, fire and dreams", 126, 10, kMinor, {0, 5, 3, 4, 0, 5, 6, 4},
     {3, 6, 2, 5, 3, 6, 4, 4}, kBrass, kStrings, kSynthBass2, kOverdrive, Harmony::Ostinato, Bass::Pump, Drums::Drive,
     Counter::Pad, 0, 67},
    {"World5", "world 5: horns, choir, full orchestra and timpani", 100, 0, kMinor, {0, 5, 2, 6, 0, 3, 4, 4},
     {5, 6, 2, 0, 3, 6, 4, 4}, kHorn, kStrings, kContrabass, kChoir, Harmony::Ostinato, Bass::Half, Drums::Orchestral,
     Counter::Pad, 0, 79},
};

// ---------------------------------------------------------------- notes

struct Note {
    double beat, len;
    int ch, key, vel;
};

// Channels 0 to 5 are also the indices of the programs, pans and vols arrays in render(), so their
// order must agree with those. Channel 9 is the General MIDI percussion channel, where the key
// picks a drum instead of a pitch.
enum { kChMelody = 0, kChHarmony = 1, kChBass = 2, kChCounter = 3, kChTimpani = 4, kChBrass2 = 5, kChDrums = 9 };

// Division rounding down for a positive b. Plain C++ division would take -1 / 7 to 0 and leave
// degreeKey with a scale index of -1; this gives -1, so degree -1 becomes index 6 one octave
// lower.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Turns a scale degree into a MIDI key; base is the C of the wanted octave, and degrees outside 0
// to 6 move by whole octaves. In G major (key 7) with base 60, degree 9 gives 60 + 7 + 12 + 4 = 83
// and degree -1 gives 60 + 7 - 12 + 11 = 66.
int degreeKey(const PieceDesign& p, int base, int degree) {
    const int o = floorDiv(degree, 7);
    return base + p.key + 12 * o + p.scale[degree - 7 * o];
}

// A triad is the root plus the degrees two and four above it, in any octave. The second modulo
// keeps the distance positive when degree lies below the root.
bool inChord(int degree, int chordRoot) {
    const int d = ((degree - chordRoot) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// Tries the nearest offsets first and the lower one before the higher, so ties fall downwards:
// over root 0, degree 3 becomes 2, while degree 6 becomes 7. Chord tones are two or three degrees
// apart, so a note moves by at most one.
int nearestChordTone(int degree, int chordRoot) {
    for (int k : {0, -1, 1, -2, 2, -3, 3})
        if (inChord(degree + k, chordRoot)) return degree + k;
    return degree;
}

// rhythm and steps have the same length and are read by one index. The steps are relative, so the
// same motif can start from any anchor and follow any chord.
struct Motif {
    std::vector<std::pair<double, double>> rhythm;  // start, length in beats, within two bars
    std::vector<int> steps;                         // scale steps from the note before
};

// Each pattern fills two bars: starts stay below 8 and the last note ends at beat 8. Starts are
// multiples of a quarter beat, which floating point holds exactly, and melodyPhrase relies on that
// when it tests for strong beats.
const std::vector<std::vector<std::pair<double, double>>> kRhythms = {
    {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}, {4, 1.5}, {5.5, 0.5}, {6, 2}},
    {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 1.5}, {4, 0.5}, {4.5, 0.5}, {5, 0.5}, {5.5, 0.5}, {6, 1}, {7, 1}},
    {{0, 1.5}, {1.5, 0.5}, {2, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}},
    {{0, 0.75}, {0.75, 0.75}, {1.5, 1}, {2.5, 1.5}, {4, 0.75}, {4.75, 0.75}, {5.5, 2.5}},
    {{0.5, 0.5}, {1, 0.5}, {1.5, 1}, {2.5, 0.5}, {3, 1}, {4.5, 0.5}, {5, 1}, {6, 0.5}, {6.5, 1.5}},
};

// Picks a rhythm and then walks up and down the scale. Adding, dropping or reordering a draw from
// rng shifts all later draws, so it changes the tunes of the existing seeds.
Motif makeMotif(Rng& rng) {
    Motif m;
    m.rhythm = kRhythms[size_t(rng.below(int(kRhythms.size())))];
    int dir = rng.below(2) ? 1 : -1;
    for (size_t i = 0; i < m.rhythm.size(); ++i) {
        // Mostly steps, now and then a leap, turning round every few notes.
        if (rng.below(3) == 0) dir = -dir;
        // About one move in five is a leap of two or three degrees.
        const int size = rng.below(5) == 0 ? 2 + rng.below(2) : 1;
        // The first step is 0 because melodyPhrase places that note itself; after it, about one
        // note in six repeats the one before.
        m.steps.push_back(i == 0 ? 0 : (rng.below(6) == 0 ? 0 : dir * size));
    }
    return m;
}

// Writes a piece as notes. The part methods append to mNotes through add(), and compose() or cue()
// moves the list out at the end, so a Composer is good for one such call.
class Composer {
public:
    explicit Composer(const PieceDesign& p) : mP(p), mRng(p.seed) {}

    // Runs through the four sections, laying the accompaniment bar by bar and then the melody in
    // two-bar phrases. Only the motifs and the melody's velocities use random numbers; the other
    // parts follow from the design alone.
    std::vector<Note> compose() {
        // The bridge's motif is drawn again until its rhythm differs, so the bridge stands apart
        // by more than its pitch.
        Motif a = makeMotif(mRng), b = makeMotif(mRng);
        while (b.rhythm == a.rhythm) b = makeMotif(mRng);
        // A, A' (counter-melody joins), B (bridge), A'' (everything).
        for (int section = 0; section < 4; ++section) {
            const bool bridge = section == 2;
            // The first section plays the thin version of each part, the other three the full one.
            const int intensity = section == 0 ? 1 : 2;
            const int first = section * 8;
            for (int bar = first; bar < first + 8; ++bar) {
                harmonyBar(bar, bridge, intensity);
                bassBar(bar, bridge, intensity);
                drumBar(bar, intensity, bar == first, bar == first + 7);
                if (section > 0 && mP.counter == Counter::Pad) counterPadBar(bar, bridge);
            }
            // The degree each phrase starts near, before it is moved to a chord tone: a third
            // above the piece's register, or two degrees higher still in the bridge.
            int anchor = mP.melodyShift + (bridge ? 4 : 2);
            for (int phrase = 0; phrase < 4; ++phrase) {
                // A copy for each phrase, so turning the ending round for an answer does not carry
                // over into the next phrase.
                Motif m = bridge ? b : a;
                if (phrase == 1 || phrase == 3) {
                    // The answer: the motif's ending turned the other way.
                    for (size_t i = m.steps.size() / 2; i < m.steps.size(); ++i) m.steps[i] = -m.steps[i];
                }
                // In the last section the third phrase climbs by a third, and since anchor keeps
                // the change the closing phrase stays up there too.
                if (section == 3 && phrase == 2) anchor += 2;
                melodyPhrase(first + phrase * 2, m, anchor, bridge, phrase == 3, section > 0);
            }
        }
        // mNotes is a member, so a plain return would copy it; the move hands over the buffer.
        return std::move(mNotes);
    }

    // A short fanfare over I-IV-V-I (or just the tonic), `bars` bars long.
    std::vector<Note> cue(int bars, bool grand) {
        const int prog[4] = {0, 3, 4, 0};
        for (int bar = 0; bar < bars; ++bar) {
            // A one-bar cue stays on the tonic, and bars past the fourth keep the table's last
            // chord.
            const int chord = bars == 1 ? 0 : prog[std::min(bar, 3)];
            const double len = 4.0;
            for (int i : {0, 2, 4, 7}) add(bar * 4.0, len, kChHarmony, degreeKey(mP, 48, chord + i), 70);
            add(bar * 4.0, len, kChBass, degreeKey(mP, 36, chord), 90);
            if (grand) {
                for (int i : {0, 2, 4}) add(bar * 4.0, len, kChCounter, degreeKey(mP, 60, chord + i), 60);
            }
            add(bar * 4.0, 1.0, kChTimpani, degreeKey(mP, 36, chord), 100);
        }
        // Pickup triplet into a rising arpeggio that lands on the tonic.
        const double t = 1.0 / 3.0;
        // Degree 7 is the tonic one octave up, 14 two octaves up: keys 72 and 84 in C.
        const int top = grand ? 14 : 7;
        // Three triplet notes on the fifth below, then the tonic, third and fifth above it. In C
        // that is G4 three times, then C5, E5 and G5.
        add(0, t, kChMelody, degreeKey(mP, 60, 4), 95);
        add(t, t, kChMelody, degreeKey(mP, 60, 4), 90);
        add(2 * t, t, kChMelody, degreeKey(mP, 60, 4), 95);
        add(1, 1, kChMelody, degreeKey(mP, 60, 7), 110);
        add(2, 0.5, kChMelody, degreeKey(mP, 60, 9), 100);
        add(2.5, 0.5, kChMelody, degreeKey(mP, 60, 11), 100);
        if (bars == 1) {
            add(3, 3, kChMelody, degreeKey(mP, 60, top), 115);
        } else {
            add(3, 1, kChMelody, degreeKey(mP, 60, 10), 105);
            // Middle bars walk from the chord's root to its third, an octave up. With four bars in
            // C this gives keys 77, 79, 81 and then 79, 81, 83, one step below the final 84. A
            // two-bar cue has no middle bars and skips this.
            for (int bar = 1; bar < bars - 1; ++bar) {
                const int chord = prog[std::min(bar, 3)];
                add(bar * 4.0, 1.5, kChMelody, degreeKey(mP, 60, chord + 7), 105);
                add(bar * 4.0 + 1.5, 0.5, kChMelody, degreeKey(mP, 60, chord + 8), 100);
                add(bar * 4.0 + 2, 2, kChMelody, degreeKey(mP, 60, chord + 9), 108);
            }
            add((bars - 1) * 4.0, 4, kChMelody, degreeKey(mP, 60, top), 120);
            // a timpani roll into the last chord
            for (double r = (bars - 2) * 4.0 + 2; r < (bars - 1) * 4.0; r += 0.125)
                add(r, 0.125, kChTimpani, degreeKey(mP, 36, 4), 50 + int(40 * (r - (bars - 2) * 4.0 - 2) / 2));
        }
        // Two crash cymbals of the General MIDI drum map, struck together on the last chord.
        add((bars - 1) * 4.0, 1, kChDrums, 49, 110);
        add((bars - 1) * 4.0, 1, kChDrums, 57, 90);
        return std::move(mNotes);
    }

private:
    // Bars 16 to 23 are the bridge and read progB, the others progA. Bar 17, for example, takes
    // progB[1].
    int chordAt(int bar) const { return (bar / 8 == 2 ? mP.progB : mP.progA)[bar % 8]; }

    // The lower clamp matters most: MIDI treats a note-on with velocity 0 as a note-off, so such a
    // note would not sound.
    void add(double beat, double len, int ch, int key, int vel) {
        mNotes.push_back({beat, len, ch, key, std::clamp(vel, 1, 127)});
    }

    // Sets a motif over the two bars from bar. The first note is the chord tone nearest to anchor,
    // each later one adds its step, and notes on strong beats are pulled onto the current chord.
    // The adjusted degree is kept, so the next step starts from what was really played.
    void melodyPhrase(int bar, const Motif& m, int anchor, bool bridge, bool cadence, bool doubled) {
        int deg = nearestChordTone(anchor, chordAt(bar));
        const int lo = mP.melodyShift - 1, hi = mP.melodyShift + 11;
        for (size_t i = 0; i < m.rhythm.size(); ++i) {
            const double start = m.rhythm[i].first;
            double len = m.rhythm[i].second;
            // start is below 8, so this is the phrase's first or second bar and the note follows
            // that bar's own chord.
            const int here = bar + int(start / 4);
            if (i > 0) deg += m.steps[i];
            // A note past the range is folded back by three degrees instead of being pinned to the
            // edge, which would repeat one pitch. The chord snap comes later and can still carry a
            // note past the bound.
            if (deg > hi) deg -= 3;
            if (deg < lo) deg += 3;
            // Strong means exactly on the first or third beat of a bar; passing notes between may
            // clash briefly with the chord.
            const bool strong = std::fmod(start, 2.0) == 0.0;
            if (strong) deg = nearestChordTone(deg, chordAt(here));
            if (cadence && i + 1 == m.rhythm.size()) {
                // The section closes on a chord tone held to the phrase's end.
                deg = nearestChordTone(deg, chordAt(here));
                len = 8.0 - start;
            }
            // Outside the bridge strong notes come to 92 to 99 and weak ones to 80 to 87; the
            // bridge is 4 louder.
            const int vel = (strong ? 96 : 84) + mRng.below(8) - (bridge ? 0 : 4);
            const double beat = bar * 4.0 + start;
            // Slightly short of the written length, so that a repeated key is released before it
            // is struck again.
            add(beat, len * 0.92, kChMelody, degreeKey(mP, 60, deg), vel);
            if (doubled && mP.counter == Counter::Double)
                add(beat, len * 0.9, kChCounter, degreeKey(mP, 72, deg), vel - 30);
        }
    }

    void harmonyBar(int bar, bool bridge, int intensity) {
        const int c = chordAt(bar);
        const double b0 = bar * 4.0;
        // Root, third, fifth and the root an octave up. With base 48 they start an octave below
        // the melody's base.
        const int tones[4] = {c, c + 2, c + 4, c + 7};
        switch (mP.harmony) {
            case Harmony::Pad:
                for (int i = 0; i < 3; ++i) add(b0, 3.95, kChHarmony, degreeKey(mP, 48, tones[i]), 56);
                break;
            case Harmony::Arp: {
                // Indices into tones, climbing and then rocking back. Notes ring 0.9 beats but
                // start every 0.5, so neighbours overlap; within the bar a tone returns after a
                // full beat at the soonest, so its note-off does not cut the new stroke.
                const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
                for (int i = 0; i < 8; ++i)
                    add(b0 + i * 0.5, 0.9, kChHarmony, degreeKey(mP, 48, tones[order[i]]), 62 + (i % 2 ? 0 : 8));
                break;
            }
            case Harmony::Strum: {
                // Start and length of each stroke, in beats. The four strings follow each other by
                // 0.02 beats, which is 10 ms at 120 bpm, so the chord sounds strummed from low to
                // high.
                const double hits[4][2] = {{0, 1.4}, {1.5, 0.5}, {2.5, 0.9}, {3.5, 0.45}};
                for (const auto& h : hits)
                    for (int i = 0; i < 4; ++i)
                        add(b0 + h[0] + 0.02 * i, h[1], kChHarmony, degreeKey(mP, 48, tones[i]),
                            (h[0] == 0 ? 74 : 60) + (intensity - 1) * 6);
                break;
            }
            case Harmony::Ostinato: {
                const int order[8] = {0, 2, 1, 2, 0, 2, 1, 2};
                // Sixteenths in the full sections, eighths in the first section and the bridge.
                // The accent falls on every fourth note, so it comes once a beat in sixteenths and
                // once every two beats in eighths.
                const double step = intensity >= 2 && !bridge ? 0.25 : 0.5;
                for (int i = 0; i < int(4 / step); ++i)
                    add(b0 + i * step, step * 0.8, kChHarmony, degreeKey(mP, 48, tones[order[i % 8]]),
                        60 + (i % 4 == 0 ? 12 : 0));
                break;
            }
        }
    }

    void counterPadBar(int bar, bool bridge) {
        const int c = chordAt(bar);
        const int vel = bridge ? 58 : 50;
        // Third, fifth and upper root, one octave above the harmony's base; the low root is left
        // to the other parts.
        for (int i : {2, 4, 7}) add(bar * 4.0, 3.98, kChCounter, degreeKey(mP, 60, c + i), vel);
    }

    void bassBar(int bar, bool bridge, int intensity) {
        // The wrap makes bar 31 look ahead to bar 0, so a walking bass leads correctly across the
        // loop point.
        const int c = chordAt(bar), next = chordAt((bar + 1) % 32);
        const double b0 = bar * 4.0;
        const int root = degreeKey(mP, 36, c);
        switch (mP.bass) {
            case Bass::Half:
                add(b0, 1.9, kChBass, root, 92);
                add(b0 + 2, 1.9, kChBass, intensity > 1 ? degreeKey(mP, 36, c + 4) : root, 84);
                break;
            case Bass::RootFifth:
                add(b0, 0.9, kChBass, root, 96);
                add(b0 + 1.5, 0.45, kChBass, root, 78);
                add(b0 + 2, 0.9, kChBass, degreeKey(mP, 36, c + 4), 88);
                // The last beat jumps to the octave, or plays the chord's third in the bridge.
                add(b0 + 3, 0.9, kChBass, bridge ? degreeKey(mP, 36, c + 2) : root + 12, 82);
                break;
            case Bass::Pump:
                for (int i = 0; i < 8; ++i)
                    add(b0 + i * 0.5, 0.42, kChBass, i == 6 && intensity > 1 ? root + 12 : root, i % 2 ? 78 : 96);
                break;
            case Bass::Walk: {
                // The fourth note sits one degree above the next bar's root and steps down into
                // it. From chord 0 to chord 5 the line is 0, 2, 4, 6 and then 5.
                const int line[4] = {c, c + 2, c + 4, next + 1};
                for (int i = 0; i < 4; ++i) add(b0 + i, 0.9, kChBass, degreeKey(mP, 36, line[i]), i == 0 ? 96 : 82);
                break;
            }
        }
    }

    void drum(double beat, int key, int vel) { add(beat, 0.25, kChDrums, key, vel); }

    // Lays the bar's basic groove, thickened when full, with a crash at the start of a full
    // section and a run at its end. The run is added on top of the groove, not in place of it.
    void drumBar(int bar, int intensity, bool sectionStart, bool fill) {
        const double b0 = bar * 4.0;
        const bool full = intensity >= 2;
        if (sectionStart && full && mP.drums != Drums::Hand) drum(b0, 49, 96);  // crash
        switch (mP.drums) {
            case Drums::Pop:
                drum(b0, 36, 100);
                drum(b0 + 2, 36, 92);
                if (full) drum(b0 + 2.5, 36, 70);
                // Side stick (37) on the backbeat in the first section, acoustic snare (38) once
                // the drums are full.
                drum(b0 + 1, full ? 38 : 37, 88);
                drum(b0 + 3, full ? 38 : 37, 88);
                for (int i = 0; i < 8; ++i) drum(b0 + i * 0.5, 42, i % 2 ? 52 : 68);
                break;
            case Drums::Outdoor:
                drum(b0, 36, 96);
                drum(b0 + 2, 36, 88);
                drum(b0 + 1, full ? 38 : 37, 80);
                drum(b0 + 3, full ? 38 : 37, 84);
                for (int i = 0; i < 8; ++i) drum(b0 + i * 0.5, 70, i % 2 ? 50 : 64);
                if (full)
                    for (int i = 0; i < 4; ++i) drum(b0 + i + 0.5, 54, 60);
                break;
            case Drums::Hand:
                drum(b0, 64, 96);
                drum(b0 + 1, 62, 78);
                drum(b0 + 1.5, 63, 84);
                drum(b0 + 2.5, 64, 88);
                drum(b0 + 3, 62, 74);
                drum(b0 + 3.5, 63, 82);
                for (int i = 0; i < 8; ++i) drum(b0 + i * 0.5, 70, i % 2 ? 44 : 58);
                if (full) {
                    drum(b0 + 0.75, 61, 60);
                    drum(b0 + 2.75, 60, 64);
                }
                break;
            case Drums::Drive:
                for (int i = 0; i < 4; ++i) drum(b0 + i, 36, i % 2 ? 88 : 104);
                drum(b0 + 1, 38, 96);
                drum(b0 + 3, 38, 100);
                // The off-beat hi-hat opens (46) in the full sections, with a quiet closed hat on
                // every eighth beneath it.
                for (int i = 0; i < 4; ++i) drum(b0 + i + 0.5, full ? 46 : 42, full ? 64 : 58);
                if (full)
                    for (int i = 0; i < 8; ++i) drum(b0 + i * 0.5, 42, 40);
                break;
            case Drums::Orchestral:
                drum(b0, 35, 96);
                if (full) drum(b0 + 2, 35, 80);
                // Timpani are pitched, so they play on their own melodic channel through add():
                // the chord's root, then its fifth.
                add(b0, 0.9, kChTimpani, degreeKey(mP, 36, chordAt(bar)), 92);
                add(b0 + 2, 0.9, kChTimpani, degreeKey(mP, 36, chordAt(bar) + 4), full ? 82 : 70);
                if (full) {
                    drum(b0 + 1, 38, 60);
                    drum(b0 + 3, 38, 66);
                }
                break;
        }
        if (fill && full) {
            // A tom or snare run over the last two beats leads into the next section.
            const int toms[8] = {50, 50, 48, 48, 47, 45, 43, 41};
            // Eight sixteenths from beat 2 to beat 3.75 of the bar, each louder than the last. In
            // bar 31 they lead back into the loop's start.
            for (int i = 0; i < 8; ++i) {
                const double t = b0 + 2 + i * 0.25;
                if (mP.drums == Drums::Hand) drum(t, i < 4 ? 63 : 64, 70 + i * 4);
                else if (mP.drums == Drums::Orchestral) drum(t, 38, 56 + i * 8);
                else drum(t, toms[i], 80 + i * 3);
            }
        }
    }

    // Held by reference, so the design must outlive the Composer.
    const PieceDesign& mP;
    Rng mRng;
    std::vector<Note> mNotes;
};

// ---------------------------------------------------------------- rendering

struct Stereo {
    std::vector<float> l, r;
    size_t frames() const { return l.size(); }
};

// One FluidSynth instance with its sound font, shared by all pieces. It owns raw handles that the
// destructor frees, so it must not be copied.
class Synth {
public:
    Synth() {
        mSettings = new_fluid_settings();
        fluid_settings_setnum(mSettings, "synth.sample-rate", kRate);
        // The absolute level matters little here, since normalise() sets the final one.
        fluid_settings_setnum(mSettings, "synth.gain", 0.4);
        // Upper limit on voices sounding at once; past it FluidSynth cuts off older ones, which
        // could be heard in dense sections with long releases.
        fluid_settings_setint(mSettings, "synth.polyphony", 128);
        fluid_settings_setint(mSettings, "synth.reverb.active", 1);
        fluid_settings_setint(mSettings, "synth.chorus.active", 0);
        mSynth = new_fluid_synth(mSettings);
        // Without the font there is nothing to play, so the whole generator stops with an error
        // code.
        if (!mSynth || fluid_synth_sfload(mSynth, DATAGEN_SOUND_FONT, 1) == FLUID_FAILED) {
            std::fprintf(stderr, "datagen: cannot load the sound font %s\n", DATAGEN_SOUND_FONT);
            std::exit(1);
        }
        // Group -1 applies the setting to all reverb groups.
        fluid_synth_set_reverb_group_roomsize(mSynth, -1, 0.55);
        fluid_synth_set_reverb_group_damp(mSynth, -1, 0.4);
        fluid_synth_set_reverb_group_width(mSynth, -1, 0.9);
        fluid_synth_set_reverb_group_level(mSynth, -1, 0.6);
    }
    ~Synth() {
        // The synth goes first because it still uses the settings object.
        delete_fluid_synth(mSynth);
        delete_fluid_settings(mSettings);
    }

    // Plays the notes at bpm into `frames` frames plus kTailSeconds of tail.
    Stereo render(const std::vector<Note>& notes, int bpm, size_t frames, const int programs[6]) {
        // Reset stops the notes and restores the default controllers, and flush() runs out what is
        // left of the previous piece. Both must come before the programs and controllers below,
        // which the reset would undo.
        fluid_synth_system_reset(mSynth);
        flush();
        for (int ch = 0; ch < 6; ++ch) {
            fluid_synth_program_change(mSynth, ch, programs[ch]);
            fluid_synth_cc(mSynth, ch, 91, ch == kChBass ? 20 : 60);  // reverb send
        }
        fluid_synth_cc(mSynth, kChDrums, 91, 40);
        // A little stereo placement: melody centre, harmony and counter apart.
        const int pans[6] = {64, 44, 64, 86, 58, 76};
        // Channel volumes (controller 7) in channel order: melody and bass in front, the counter
        // part furthest back.
        const int vols[6] = {104, 84, 100, 76, 96, 90};
        for (int ch = 0; ch < 6; ++ch) {
            fluid_synth_cc(mSynth, ch, 10, pans[ch]);
            fluid_synth_cc(mSynth, ch, 7, vols[ch]);
        }
        fluid_synth_cc(mSynth, kChDrums, 7, 92);

        struct Event {
            size_t at;
            bool on;
            int ch, key, vel;
        };
        // At 120 bpm a beat is 22050 frames, at 108 bpm 24500.
        const double framesPerBeat = kRate * 60.0 / bpm;
        std::vector<Event> events;
        for (const Note& n : notes) {
            // Rounded from the absolute beat, so rounding errors do not add up along the piece.
            const size_t on = size_t(std::llround(n.beat * framesPerBeat));
            // Note-offs are held to the end of the piece, so the tail contains only releases and
            // reverb.
            const size_t off = std::min(frames, size_t(std::llround((n.beat + n.len) * framesPerBeat)));
            // Drops notes that start at or after the end, and those too short to cover a frame.
            if (on >= frames || off <= on) continue;
            events.push_back({on, true, n.ch, n.key, n.vel});
            events.push_back({off, false, n.ch, n.key, 0});
        }
        // Offs before ons at the same frame, so a repeated note sounds again.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.at != b.at ? a.at < b.at : (!a.on && b.on);
        });
        const size_t total = frames + size_t(kTailSeconds * kRate);
        Stereo out;
        out.l.assign(total, 0.0f);
        out.r.assign(total, 0.0f);
        size_t pos = 0, next = 0;
        // Sends every event due at pos, then renders up to the next event or 4096 frames,
        // whichever is nearer. Splitting at the events is what places each note on its own frame
        // instead of on a block boundary.
        while (pos < total) {
            while (next < events.size() && events[next].at <= pos) {
                const Event& e = events[next++];
                if (e.on) fluid_synth_noteon(mSynth, e.ch, e.key, e.vel);
                else fluid_synth_noteoff(mSynth, e.ch, e.key);
            }
            size_t until = next < events.size() ? events[next].at : total;
            until = std::min({until, total, pos + 4096});
            if (until == pos) until = pos + 1;
            fluid_synth_write_float(mSynth, int(until - pos), out.l.data(), int(pos), 1, out.r.data(), int(pos), 1);
            pos = until;
        }
        fluid_synth_all_notes_off(mSynth, -1);
        return out;
    }

private:
    // Renders about two seconds into buffers that are thrown away (21 blocks of 4096 frames), so
    // the last piece's reverb does not leak into the next.
    void flush() {
        std::vector<float> l(4096), r(4096);
        for (int i = 0; i < kRate * 2 / 4096; ++i) fluid_synth_write_float(mSynth, 4096, l.data(), 0, 1, r.data(), 0, 1);
    }

    fluid_settings_t* mSettings = nullptr;
    fluid_synth_t* mSynth = nullptr;
};

// Level over both channels together. Silence is held at 1e-9, or -180 dB, to keep the logarithm
// finite, and an empty recording divides by 1 instead of 0.
double rmsDb(const Stereo& s) {
    double sum = 0;
    for (size_t i = 0; i < s.frames(); ++i) sum += double(s.l[i]) * s.l[i] + double(s.r[i]) * s.r[i];
    const double rms = std::sqrt(sum / std::max<size_t>(1, 2 * s.frames()));
    return 20 * std::log10(std::max(rms, 1e-9));
}

// One gain for both channels, so the stereo balance stays. A piece at -26 dB RMS asks for a gain
// of about 2; with a peak of 0.6 that would reach 1.2, so the gain drops to 0.89 / 0.6 = 1.48 and
// the piece stays below the target level. Silence has peak 0 and never reaches the division.
void normalise(Stereo& s) {
    float peak = 0;
    for (size_t i = 0; i < s.frames(); ++i) peak = std::max({peak, std::fabs(s.l[i]), std::fabs(s.r[i])});
    double gain = std::pow(10.0, (kTargetRmsDb - rmsDb(s)) / 20.0);
    if (peak * gain > kPeakLimit) gain = kPeakLimit / peak;
    for (size_t i = 0; i < s.frames(); ++i) {
        s.l[i] = float(s.l[i] * gain);
        s.r[i] = float(s.r[i] * gain);
    }
}

// A log-frequency spectrogram (50 Hz to 16 kHz upwards, time rightwards).
Image spectrogram(const Stereo& s, int w, int h) {
    Image img(w, h);
    // Frames per analysis window, about 46 ms. The recording must be longer than this, since the
    // start positions below subtract it from an unsigned length.
    const int win = 2048;
    std::vector<double> window(win);
    // A Hann window, fading both ends to zero so that the cut edges do not smear energy over the
    // other frequencies.
    for (int i = 0; i < win; ++i) window[size_t(i)] = 0.5 - 0.5 * std::cos(2 * M_PI * i / (win - 1));
    std::vector<double> x(win);
    for (int col = 0; col < w; ++col) {
        std::vector<double> power(size_t(h), 0.0);
        // Two windows half a column apart, averaged later by the division by 2, so short sounds
        // are less likely to fall between columns.
        for (int sub = 0; sub < 2; ++sub) {
            const size_t start = size_t((col + sub * 0.5) / w * double(s.frames() - win));
            for (int i = 0; i < win; ++i)
                x[size_t(i)] = 0.5 * (s.l[start + size_t(i)] + s.r[start + size_t(i)]) * window[size_t(i)];
            for (int row = 0; row < h; ++row) {
                // Equal steps in pitch for equal steps in height: the top row is 16 kHz, the
                // bottom row 50 Hz. h must be at least 2.
                const double hz = 50.0 * std::pow(16000.0 / 50.0, double(h - 1 - row) / (h - 1));
                // Goertzel's algorithm: a two-term recurrence that measures one frequency at a
                // time, so rows can sit at any frequency instead of on the even grid of an FFT.
                const double c = 2 * std::cos(2 * M_PI * hz / kRate);
                double s1 = 0, s2 = 0;
                for (double v : x) {
                    const double s0 = v + c * s1 - s2;
                    s2 = s1;
                    s1 = s0;
                }
                // The squared magnitude at this frequency, taken from the last two states.
                power[size_t(row)] += s1 * s1 + s2 * s2 - c * s1 * s2;
            }
        }
        for (int row = 0; row < h; ++row) {
            // A full-scale sine through the Hann window has magnitude win / 4, so dividing by win
            // * win / 16 puts it at 0 dB. The small constant keeps silence finite, at -120 dB.
            const double db = 10 * std::log10(power[size_t(row)] / 2 / (win * win / 16.0) + 1e-12);
            // Maps -80 dB to 0 and -10 dB to 1.
            const double t = std::clamp((db + 80) / 70, 0.0, 1.0);
            // black, deep blue, magenta, orange, pale yellow
            const Rgb stops[5] = {hex(0x000000), hex(0x1c1470), hex(0xa0208a), hex(0xf07a20), hex(0xfff2a0)};
            const double f = t * 4;
            // Held at 3 so that t = 1 blends fully into the last colour instead of reading past
            // the table. For t = 0.6, f is 2.4: 40 percent of the way from magenta to orange.
            const int k = std::min(3, int(f));
            const Rgb c = mix(stops[k], stops[k + 1], f - k);
            uint8_t* p = img.at(col, row);
            p[0] = uint8_t(c.r * 255);
            p[1] = uint8_t(c.g * 255);
            p[2] = uint8_t(c.b * 255);
            p[3] = 255;
        }
    }
    return img;
}

// Takes finished audio, already normalised; name has no extension and serves for both the file and
// the contact sheet label.
void store(const std::string& name, const Stereo& s, double seconds) {
    std::vector<uint8_t> bytes = encodeVorbis({&s.l, &s.r}, kQuality, name);
    saveBytes("Music\\" + name, ".ogg", bytes);
    char label[96];
    // snprintf cuts a long label at the buffer's end. The size is rounded down to whole KB.
    std::snprintf(label, sizeof label, "Music\\%s %.0f s %zu KB", name.c_str(), seconds, bytes.size() / 1024);
    addToContactSheet(label, spectrogram(s, 176, 124));
}

}  // namespace

// Composes, renders, levels and stores the loops and then the cues, all through one synth, so the
// sound font is loaded once.
void genMusic() {
    Synth synth;
    for (const PieceDesign& p : kLoops) {
        const int bars = 32;
        // For 108 bpm: 128 beats of 24500 frames make 3136000 frames, about 71 s.
        const size_t frames = size_t(std::llround(bars * 4 * 60.0 / p.bpm * kRate));
        Composer composer(p);
        // In channel order; timpani and the second brass channel have the same program in each
        // loop.
        const int programs[6] = {p.melodyProgram, p.harmonyProgram, p.bassProgram, p.counterProgram, kTimpani, kTrumpet};
        Stereo s = synth.render(composer.compose(), p.bpm, frames, programs);
        // The tail wraps onto the start; the loop is exactly `frames` long.
        for (size_t i = frames; i < s.frames(); ++i) {
            // Frame frames + n sounds together with frame n. The sum can raise the peaks, so
            // levelling has to wait until after it.
            s.l[i - frames] += s.l[i];
            s.r[i - frames] += s.r[i];
        }
        // The folded tail is cut off before normalise(), so the level is measured on exactly what
        // is stored.
        s.l.resize(frames);
        s.r.resize(frames);
        normalise(s);
        std::printf("datagen: music %s (%s), %.1f s at %d bpm\n", p.file, p.about, double(frames) / kRate, p.bpm);
        store(p.file, s, double(frames) / kRate);
    }
    struct CueDesign {
        const char* file;
        int bars, bpm;
        bool grand;
        int programs[6];
    };
    const CueDesign cues[] = {
        {"WorldComplete", 2, 112, false, {kTrumpet, kBrass, kContrabass, kStrings, kTimpani, kHorn}},
        {"YouWin", 4, 96, true, {kHorn, kStrings, kContrabass, kChoir, kTimpani, kTrumpet}},
    };
    for (const CueDesign& c : cues) {
        // cue() reads only key and scale from the design; the tempo and instruments come from the
        // CueDesign.
        PieceDesign p = kLoops[0];
        p.key = 0;
        p.scale = kMajor;
        p.seed = 5;
        Composer composer(p);
        const size_t frames = size_t(std::llround(c.bars * 4 * 60.0 / c.bpm * kRate));
        Stereo s = synth.render(composer.cue(c.bars, c.grand), c.bpm, frames, c.programs);
        // Keep the ringing out, then fade the last half second so it ends in silence.
        const size_t keep = std::min(s.frames(), frames + size_t(2.5 * kRate));
        s.l.resize(keep);
        s.r.resize(keep);
        const size_t fade = size_t(0.5 * kRate);
        for (size_t i = 0; i < fade; ++i) {
            // Falls in a straight line from 1 to 1 / 22050 at the last frame.
            const float g = float(fade - i) / float(fade);
            s.l[keep - fade + i] *= g;
            s.r[keep - fade + i] *= g;
        }
        // After the fade, so the quiet ending counts towards the measured level.
        normalise(s);
        std::printf("datagen: music cue %s, %.1f s\n", c.file, double(keep) / kRate);
        store(c.file, s, double(keep) / kRate);
    }
}

}  // namespace gen
