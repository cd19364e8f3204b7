/*
 * Turns a board's layout XML into plain lists that the board reads. Load fetches the bytes and
 * hands them to Parse, which empties the object, checks the document and its root, and lets Read
 * walk the children once. Read appends in file order, and that order carries meaning: a piece's
 * place in its list is the number PassOf returns. The small helpers at the top turn attributes
 * into values with a fallback, so a missing attribute is never an error.
 */
#include "game/BoardLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/XMLDocument.h"
#include "core/XMLTag.h"
#include "platform/DataPath.h"

namespace {

// Both strings must end together to match: "Track" against "Tracks" leaves the loop with '\0'
// against 's' and gives false. The casts keep std::tolower defined for bytes above 127.
bool Named(const XMLTag& tag, const char* name) {
    const char* own = tag.Name();
    if (own == nullptr) return false;
    for (; *own != '\0' && *name != '\0'; ++own, ++name)
        if (std::tolower(static_cast<unsigned char>(*own)) != std::tolower(static_cast<unsigned char>(*name)))
            return false;
    return *own == *name;
}

// The fallback serves only an absent attribute. One that is present but holds no number gives 0
// through strtof, so speed="fast" reads as 0 and not 0.5.
float Number(const XMLTag& tag, const char* name, float fallback = 0.0f) {
    const char* value = tag.FindParameterValue(name);
    return value != nullptr ? std::strtof(value, nullptr) : fallback;
}

std::string Text(const XMLTag& tag, const char* name) {
    const char* value = tag.FindParameterValue(name);
    return value != nullptr ? value : "";
}

BoardLayout::Picture ReadPicture(const XMLTag& tag) {
    return {Text(tag, "picture"), Number(tag, "x"), Number(tag, "y")};
}

std::pair<int, int> ReadRange(const XMLTag& tag) {
    return {static_cast<int>(Number(tag, "from")), static_cast<int>(Number(tag, "to"))};
}

}  // namespace

bool BoardLayout::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A failed read also clears the object, so a reused layout cannot keep the previous board's
    // tracks.
    if (!DataPath::Shared().Read(path, bytes)) {
        *this = BoardLayout();
        return false;
    }
    return Parse(std::string(bytes.begin(), bytes.end()));
}

bool BoardLayout::Parse(const std::string& text) {
    *this = BoardLayout();
    XMLDocument doc;
    doc.Parse(text.c_str());
    const XMLTag* root = doc.FirstRoot();
    if (doc.errorCode != 0 || root == nullptr || !Named(*root, "BoardLayout")) return false;
    Read(*root);
    return true;
}

void BoardLayout::Read(const XMLTag& root) {
    // Presence is tested first so that an absent attribute leaves the optional unset, which
    // differs from a written 0.
    if (root.FindParameterValue("sizeClass") != nullptr)
        mSizeClass = std::clamp(static_cast<int>(Number(root, "sizeClass")), 0, 2);
    if (root.FindParameterValue("layered") != nullptr) mLayered = Number(root, "layered") != 0.0f;
    for (const auto& child : root.children) {
        if (Named(*child, "Background")) {
            mBackground = Text(*child, "picture");
        } else if (Named(*child, "Track")) {
            TrackLayout track;
            track.path = Text(*child, "path");
            track.knots = Text(*child, "knots");
            // A board has at most two creatures and fuse offsets (0 and 1);
            // a negative index means the track's place in the file.
            track.index = std::clamp(static_cast<int>(Number(*child, "index", -1.0f)), -1, 1);
            if (child->FindParameterValue("fuseOffset") != nullptr) {
                const float offset = Number(*child, "fuseOffset");
                // The finite test comes first because std::clamp would let a NaN through. A value
                // of 720 is stored as 360.
                if (std::isfinite(offset)) track.fuseOffset = std::clamp(offset, -360.0f, 360.0f);
            }
            // Repeated ranges add up, while a second Creature replaces the first.
            for (const auto& part : child->children) {
                if (Named(*part, "Covered")) track.covered.push_back(ReadRange(*part));
                if (Named(*part, "Preferred")) track.preferred.push_back(ReadRange(*part));
                if (Named(*part, "Creature")) track.creature = ReadPicture(*part);
            }
            mTracks.push_back(std::move(track));
        } else if (Named(*child, "Piece")) {
            Piece piece;
            piece.picture = ReadPicture(*child);
            for (const auto& part : child->children)
                if (Named(*part, "Above"))
                    piece.above.push_back(
                        {static_cast<int>(Number(*part, "track")), Number(*part, "from"), Number(*part, "to")});
            mPieces.push_back(std::move(piece));
        } else if (Named(*child, "Life")) {
            Life life;
            life.picture = ReadPicture(*child);
            life.motion = Text(*child, "motion");
            life.count = static_cast<int>(Number(*child, "count", 1.0f));
            life.w = Number(*child, "w");
            life.h = Number(*child, "h");
            life.speed = Number(*child, "speed", 0.5f);
            mLife.push_back(std::move(life));
        } else if (Named(*child, "Overlay")) {
            mOverlays.push_back(ReadPicture(*child));
        }
    }
}

// The scan does not stop at the first match, which is what lets a later piece win. If piece 0
// claims 1200 to 1600 and piece 2 claims 1500 to 1800, distance 1550 gives 2, 1300 gives 0 and
// 1900 gives -1.
int BoardLayout::PassOf(int track, float distance) const {
    int pass = -1;
    for (size_t i = 0; i < mPieces.size(); ++i)
        for (const Span& span : mPieces[i].above)
            if (span.track == track && distance >= span.from && distance <= span.to) pass = static_cast<int>(i);
    return pass;
}
