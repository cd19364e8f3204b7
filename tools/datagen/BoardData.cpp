#include "BoardData.h"

#include <cmath>
#include <cstdio>

namespace gen {

namespace {

std::string spanText(const char* element, const BoardSpan& s, const char* track = nullptr) {
    char line[160];
    if (track != nullptr)
        std::snprintf(line, sizeof line, "    <%s track=\"%s\" from=\"%g\" to=\"%g\"/>\r\n", element, track, s.from,
                      s.to);
    else std::snprintf(line, sizeof line, "    <%s from=\"%g\" to=\"%g\"/>\r\n", element, s.from, s.to);
    return line;
}

}  // namespace

std::string boardLayoutText(const std::string& background, const std::vector<BoardTrackData>& tracks,
                            const std::vector<BoardPiece>& pieces) {
    char line[300];
    std::string text = "<BoardLayout>\r\n";
    text += "  <Background picture=\"" + background + "\"/>\r\n";
    for (const BoardTrackData& t : tracks) {
        text += std::string("  <Track ") + (t.knots ? "knots" : "path") + "=\"" + t.file + "\">\r\n";
        for (const BoardSpan& s : t.covered) text += spanText("Covered", s);
        for (const BoardSpan& s : t.preferred) text += spanText("Preferred", s);
        if (!t.creature.picture.empty()) {
            std::snprintf(line, sizeof line, "    <Creature picture=\"%s\" x=\"%g\" y=\"%g\"/>\r\n",
                          t.creature.picture.c_str(), t.creature.x, t.creature.y);
            text += line;
        }
        text += "  </Track>\r\n";
    }
    for (const BoardPiece& p : pieces) {
        std::snprintf(line, sizeof line, "  <Piece picture=\"%s\" x=\"%g\" y=\"%g\"", p.place.picture.c_str(),
                      p.place.x, p.place.y);
        text += line;
        if (p.above.empty()) {
            text += "/>\r\n";
            continue;
        }
        text += ">\r\n";
        for (const BoardSpan& s : p.above) text += spanText("Above", s, "0");
        text += "  </Piece>\r\n";
    }
    return text + "</BoardLayout>\r\n";
}

void saveBoardTrack(const BoardTrackData& data, const Track& track) {
    std::string name = data.file;
    std::string ext;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        ext = name.substr(dot);
        name.resize(dot);
    }
    saveText(name, ext, data.knots ? track.knotText() : track.pathText());
}

void grooveBands(cairo_t* cr, const Track& t, double d0, double d1, const std::vector<GrooveBand>& bands, double ox,
                 double oy, bool roundEnds) {
    cairo_save(cr);
    cairo_set_line_cap(cr, roundEnds ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const GrooveBand& b : bands) {
        t.addPath(cr, d0, d1, ox - b.dx, oy - b.dy);
        setColour(cr, b.colour, b.alpha);
        cairo_set_line_width(cr, b.width);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

bool clearOfTrack(const Track& t, double x, double y, double margin) {
    for (double d = 0; d < t.length(); d += 6) {
        Pt p = t.at(d);
        if (std::hypot(p.x - x, p.y - y) < margin) return false;
    }
    return true;
}

}  // namespace gen
