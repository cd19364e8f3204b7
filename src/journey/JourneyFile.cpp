/*
 * Saves and restores the journey up to the board's block, with Describe as the one field list for
 * both directions. Write puts the version text first; Read takes the format from that text, fills
 * a fresh JourneyFile, checks the rules that span fields and only then replaces this one. The two
 * static probes rewind the buffer themselves, whereas Read starts where its reader stands.
 */
#include "journey/JourneyFile.h"

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "core/String.h"
#include "journey/SaveFields.h"

int JourneyFile::FormatOf(const std::string& text) {
    for (const FormatText& f : kFormats)
        if (SameTextNoCase(text, f.text)) return f.format;
    return 0;
}

void JourneyFile::Write(IOBuffer& out) const {
    for (const FormatText& f : kFormats)
        if (f.format == mFormat) out.WriteString(String(f.text));
    JourneyFile copy = *this;
    copy.mInLevel = mInLevel && mGamePresent;
    SaveWriter w(out, mFormat);
    Describe(copy, w);
}

int JourneyFile::SavedFormat(IOBuffer& in) {
    in.SetPosition(0);
    const std::string saved = in.ReadString().c_str();
    return in.Error() ? 0 : FormatOf(saved);
}

bool JourneyFile::Read(CheckedReader& in) {
    JourneyFile f;
    f.mFormat = FormatOf(in.Text());
    if (f.mFormat == 0) in.Fail("the version names no known format");
    if (!in.Ok()) return false;
    SaveReader r(in, f.mFormat);
    Describe(f, r);
    if (!in.Ok()) return false;
    // Describe has already held each entry to 0..7, and a failed read has returned, so the entries
    // can index this array.
    std::array<bool, 8> seen{};
    for (int32_t entry : f.mShuffle) {
        if (seen[static_cast<size_t>(entry)]) in.Fail("the colour shuffle repeats an entry");
        seen[static_cast<size_t>(entry)] = true;
    }
    if (f.mWorld != f.mTemple.mWorld) in.Fail("the journey's world is not the temple's");
    f.mTemple.CheckRules(in);
    if (f.mTemple.mFireworkAngle < 0.0f || f.mTemple.mFireworkAngle > 360.0f) f.mTemple.mFireworkAngle = 0.0f;
    if (f.mGamePresent && f.mInLevel != f.mBoardPresent) in.Fail("the in-level flag and the board disagree");
    f.mInLevel = f.mInLevel && f.mGamePresent;
    if (!in.Ok()) return false;
    *this = f;
    return true;
}

int JourneyFile::SavedDifficulty(IOBuffer& buffer) {
    // The fields before it have fixed sizes but for the door group's text.
    buffer.SetPosition(0);
    CheckedReader in(buffer);
    if (FormatOf(in.Text()) == 0) return -1;
    in.Text();
    // Skips the eight shuffle entries, then score, lives and world, so the next int is the
    // difficulty.
    for (int i = 0; i < 8 + 3; ++i) in.Int();
    const int32_t difficulty = in.Int();
    return in.Ok() && difficulty >= 0 && difficulty <= 2 ? difficulty : -1;
}
