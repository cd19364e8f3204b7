/*
 * Turns a BoardSpec into the layout's XML text and paints scenery and tracks with cairo. Positions
 * on a track are distances from its start: groove strokes a range of them, while clearOfTracks and
 * hiddenStretches step along them and test the point found there. The spans from hiddenStretches
 * reach the layout only if they are put into a track's covered list before layoutText runs.
 * Nothing is kept between calls; the drawing functions work on the caller's context and take the
 * current transform as it stands.
 */
#include "BoardArt.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace gen {

namespace {

// Patterns may use fewer than three values, since printf ignores surplus arguments. Every value
// arrives as a double, even a track index, so patterns must use %g and not %d. %g keeps six
// significant digits and drops trailing zeros: 350.0 gives "350" and 1234.567 gives "1234.57".
std::string fmt(const char* pattern, double a, double b = 0, double c = 0) {
    char line[160];
    std::snprintf(line, sizeof line, pattern, a, b, c);
    return line;
}

}  // namespace

std::string layoutText(const BoardSpec& spec) {
    std::string text = fmt("<BoardLayout sizeClass=\"%g\"", spec.sizeClass);
    text += spec.layered ? " layered=\"1\">\r\n" : ">\r\n";
    text += "  <Background picture=\"" + spec.background + "\"/>\r\n";
    for (const LayoutTrack& t : spec.tracks) {
        text += std::string("  <Track ") + (t.knots ? "knots" : "path") + "=\"" + t.file + "\"";
        // Zero is a real index and is written; only a negative one is left out.
        if (t.index >= 0) text += fmt(" index=\"%g\"", t.index);
        if (t.fuseOffset != 0) text += fmt(" fuseOffset=\"%g\"", t.fuseOffset);
        text += ">\r\n";
        for (const LayoutSpan& s : t.covered) text += fmt("    <Covered from=\"%g\" to=\"%g\"/>\r\n", s.from, s.to);
        for (const LayoutSpan& s : t.preferred) text += fmt("    <Preferred from=\"%g\" to=\"%g\"/>\r\n", s.from, s.to);
        if (!t.creature.empty())
            text += "    <Creature picture=\"" + t.creature + "\"" + fmt(" x=\"%g\" y=\"%g\"/>\r\n", t.cx, t.cy);
        text += "  </Track>\r\n";
    }
    // Pieces keep their order in the vector, which is the drawing order that hiddenStretches
    // relies on.
    for (const LayoutPiece& p : spec.pieces) {
        text += "  <Piece picture=\"" + p.picture + "\"" + fmt(" x=\"%g\" y=\"%g\"", p.x, p.y);
        if (p.above.empty()) {
            text += "/>\r\n";
            continue;
        }
        text += ">\r\n";
        for (const LayoutAbove& a : p.above)
            text += fmt("    <Above track=\"%g\" from=\"%g\" to=\"%g\"/>\r\n", a.track, a.from, a.to);
        text += "  </Piece>\r\n";
    }
    for (const LayoutLife& l : spec.life) {
        text += "  <Life picture=\"" + l.picture + "\" motion=\"" + l.motion + "\" count=\"" + std::to_string(l.count) +
                "\"" + fmt(" x=\"%g\" y=\"%g\"", l.x, l.y) + fmt(" w=\"%g\" h=\"%g\" speed=\"%g\"/>\r\n", l.w, l.h, l.speed);
    }
    for (const LayoutOverlay& o : spec.overlays)
        text += "  <Overlay picture=\"" + o.picture + "\"" + fmt(" x=\"%g\" y=\"%g\"/>\r\n", o.x, o.y);
    return text + "</BoardLayout>\r\n";
}

// Builds the groove from strokes laid over each other, each narrower one leaving the edge of the
// last in view. At the default width of 54 the rim is 54 wide, its shade 47, the channel 46, the
// lighter channel 36 and the highlight 7. The insets are fixed amounts, so the width must stay
// well above 18. cairo_stroke uses up the path, which is why it is added again for each layer.
void groove(cairo_t* cr, const Track& t, double d0, double d1, const GrooveStyle& s, double ox, double oy) {
    cairo_save(cr);
    // Butt caps end the groove exactly at d0 and d1, so a cut piece does not bulge past its ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double w = s.width;
    if (s.shadow > 0) {
        // Three strokes 8, 4 and 0 wider than the rim overlap to soften the shadow's edge. At
        // strength 0.12 the outermost band has opacity 0.12, and the middle builds up to 1 -
        // 0.88^3, about 0.32.
        for (int i = 0; i < 3; ++i) {
            t.addPath(cr, d0, d1, ox - 3, oy - 4);
            cairo_set_source_rgba(cr, 0, 0, 0, s.shadow);
            cairo_set_line_width(cr, w + 8 - i * 4);
            cairo_stroke(cr);
        }
    }
    t.addPath(cr, d0, d1, ox, oy);
    setColour(cr, s.rim);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
    // On a straight run along an axis the shifted shade reaches 25 from the centre line on one
    // side and 22 on the other. The channel covers 23 on both, so the shade shows on one side
    // only.
    t.addPath(cr, d0, d1, ox + 1.5, oy + 1.5);
    setColour(cr, s.rimShade);
    cairo_set_line_width(cr, w - 7);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, ox, oy);
    setColour(cr, s.channel);
    cairo_set_line_width(cr, w - 8);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, ox - 2, oy - 2);
    setColour(cr, mix(s.channel, s.channelLight, 0.35));
    cairo_set_line_width(cr, w - 18);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, ox - 3, oy - 3);
    setColour(cr, s.channelLight, 0.25);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The last stop has zero opacity at radius r, so the pit blends into the ground without an edge.
void pit(cairo_t* cr, double x, double y, double r, const Rgb& dark) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, dark.r * 0.2, dark.g * 0.2, dark.b * 0.2, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, dark.r * 0.5, dark.g * 0.5, dark.b * 0.5, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Samples the centre line every 6 units, so a point may pass while slightly nearer than the limit:
// with r = 10 the limit is 42, and a point midway between two samples on a straight run passes
// from about 41.9. The 32 is added for tracks only; circles in avoid count with their own radius.
// A point exactly at a limit is clear.
bool clearOfTracks(const std::vector<const Track*>& tracks, double x, double y, double r,
                   const std::vector<Circle>& avoid) {
    for (const Track* t : tracks)
        for (double d = 0; d < t->length(); d += 6) {
            Pt p = t->at(d);
            if (std::hypot(p.x - x, p.y - y) < r + 32) return false;
        }
    for (const Circle& c : avoid)
        if (std::hypot(c.x - x, c.y - y) < r + c.r) return false;
    return true;
}

// Tests one point per unit of distance and joins neighbouring hidden samples, so hits at 120 to
// 134 give one span {120, 134} and a lone hit gives a span whose ends are equal. The pictures list
// needs an entry for each piece.
std::vector<LayoutSpan> hiddenStretches(const Track& t, int index, const std::vector<LayoutPiece>& pieces,
                                        const std::vector<const Image*>& pictures) {
    std::vector<LayoutSpan> spans;
    bool open = false;
    for (double d = 0; d <= t.length(); d += 1) {
        // The last piece the ball rides over, as the board's layout reads it.
        int pass = -1;
        for (size_t i = 0; i < pieces.size(); ++i)
            for (const LayoutAbove& a : pieces[i].above)
                if (a.track == index && d >= a.from && d <= a.to) pass = static_cast<int>(i);
        const Pt p = t.at(d);
        bool hidden = false;
        // Only pieces after the one ridden over can hide the ball. With pass 1 the test starts at
        // piece 2; with pass -1 it covers all pieces.
        for (size_t i = static_cast<size_t>(pass + 1); i < pieces.size() && !hidden; ++i) {
            const Image& img = *pictures[i];
            // Rounding down matters left of and above the picture: an offset of -0.4 becomes -1
            // and is rejected, where a plain cast would give 0 and test the first column.
            const int px = int(std::floor(p.x - pieces[i].x)), py = int(std::floor(p.y - pieces[i].y));
            hidden = px >= 0 && py >= 0 && px < img.w && py < img.h && img.at(px, py)[3] >= 128;
        }
        // The new span must be pushed before the next line extends it, so back() is never called
        // on an empty list.
        if (hidden && !open) spans.push_back({d, d});
        if (hidden) spans.back().to = d;
        open = hidden;
    }
    return spans;
}

// Splits the name at its last dot, so "Track0.txt" becomes "Track0" and ".txt". The name must
// contain a dot, as substr throws when rfind finds none. Only the file name and the knots flag of
// the spec are used.
void saveTrack(const LayoutTrack& spec, const Track& t) {
    const size_t dot = spec.file.rfind('.');
    const std::string base = spec.file.substr(0, dot), ext = spec.file.substr(dot);
    saveText(base, ext, spec.knots ? t.knotText() : t.pathText());
}

// The value wid places the curve's control points, so the leaf is slimmer than it suggests: about
// 0.68 * wid to each side of the vein.
void leaf(cairo_t* cr, double x, double y, double len, double wid, double a, const Rgb& c, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -wid, len * 0.75, -wid * 0.8, len, 0);
    cairo_curve_to(cr, len * 0.75, wid * 0.8, len * 0.3, wid, 0, 0);
    cairo_close_path(cr);
    // The gradient is set in the leaf's turned frame, so the light edge turns with the leaf.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -wid, 0, wid);
    Rgb hi = mix(c, hex(0xffffff), 0.25), lo = scale(c, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, len * 0.05, 0);
    cairo_line_to(cr, len * 0.9, 0);
    Rgb v = mix(c, hex(0xffffff), 0.45);
    cairo_set_source_rgba(cr, v.r, v.g, v.b, alpha * 0.6);
    cairo_set_line_width(cr, std::max(1.0, wid * 0.08));
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace gen
