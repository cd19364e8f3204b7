// Main menu, difficulty screen and the in-game (popup) menu.
#include "Gen.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace gen {

namespace {

// Draws the main menu, the difficulty screen and the pause menu as separate pictures: backgrounds
// with their titles painted in, and buttons or emblems. Buttons share menuButton, which sizes
// badge and label from the picture's height and width and is called twice per button, for the
// plain and the highlighted state. Difficulty emblems come from diffEmblem, and bigLabel supplies
// the lettering for both. genMenus runs the three screens in turn, then, if DATAGEN_PREVIEW is
// set, loads saved pictures again and composes them into 800 x 600 mock-ups.
const Rgb kPanel = hex(0x1e2c7a);
const Rgb kRim = hex(0xffb830);

// The outline grows with the text but never drops below 3: size 30 gives about 4.3, while size 19
// would give 2.7 and so gets 3. Screen titles replace the white and cream fill with gold after the
// call.
TextStyle bigLabel(double size, const Rgb& outline) {
    TextStyle st;
    st.face = Face::Black;
    st.size = size;
    st.top = hex(0xffffff);
    st.bottom = hex(0xfff0b0);
    st.outline = std::max(3.0, size / 7);
    st.outlineColour = outline;
    st.shadow = 2;
    return st;
}

// Round-ended glossy menu button with a ball emblem at its left.
// The marble temple of the main menu: dark outlines like the buttons'
// rims, cylinder shading on the columns, a gloss on the roof, gold trim and a
// glowing ball in the pediment. (cx, y) is the top of the column row.
void glossyTemple(Canvas& c, double cx, double y) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // From here to the matching restore, x = 0 is the temple's middle and y = 0 the top of the
    // column row, so the roof has negative y values.
    cairo_translate(cr, cx, y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Rgb outline = hex(0x3a2410), marbleHi = hex(0xfffaf0), marbleLo = hex(0xc8b488);
    // Strokes the current path and uses it up. Callers therefore fill with cairo_fill_preserve
    // first, as a plain fill would leave nothing to outline.
    auto outlined = [&](double width) {
        setColour(cr, outline);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    // shadow on the hill
    cairo_save(cr);
    cairo_translate(cr, 4, 63);
    // The squashed scale is in force only while the arc is added. The path survives the restore,
    // so the fill paints an ellipse 110 wide and about 15 high each side of its centre.
    cairo_scale(cr, 1, 0.14);
    cairo_arc(cr, 0, 0, 110, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0.15, 0, 0.3);
    cairo_fill(cr);
    // steps
    for (int i = 0; i < 2; ++i) {
        // The lower step comes first: i = 0 is 206 wide at y = 57, and i = 1 is 190 wide at y =
        // 50. The upper step's outline then covers the seam.
        double w = 206 - i * 16, top = 50 + (1 - i) * 7;
        roundRect(cr, -w / 2, top, w, 8, 2);
        linearV(cr, top, top + 8, marbleHi, marbleLo);
        cairo_fill_preserve(cr);
        outlined(2);
    }
    // columns between a base beam and an architrave
    for (int i = -3; i <= 3; ++i) {
        // Seven columns, centred from -78 to 78 and 26 apart, each 14 wide, which leaves gaps of
        // 12.
        double x = i * 26;
        cairo_rectangle(cr, x - 7, 8, 14, 42);
        cairo_pattern_t* col = cairo_pattern_create_linear(x - 7, 0, x + 7, 0);
        cairo_pattern_add_color_stop_rgb(col, 0, marbleLo.r * 0.85, marbleLo.g * 0.85, marbleLo.b * 0.85);
        // The brightest stop sits left of the middle and both edges are darkened, which makes the
        // flat rectangle look round and lit from the left.
        cairo_pattern_add_color_stop_rgb(col, 0.35, marbleHi.r, marbleHi.g, marbleHi.b);
        cairo_pattern_add_color_stop_rgb(col, 1, marbleLo.r * 0.8, marbleLo.g * 0.8, marbleLo.b * 0.8);
        cairo_set_source(cr, col);
        cairo_fill_preserve(cr);
        // The context keeps its own reference to its source pattern, so the pattern can be
        // released here while it is still set.
        cairo_pattern_destroy(col);
        outlined(1.8);
        for (double fx : {-2.5, 2.5}) {  // flutes
            cairo_move_to(cr, x + fx, 11);
            cairo_line_to(cr, x + fx, 47);
        }
        cairo_set_source_rgba(cr, 0.45, 0.35, 0.2, 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        roundRect(cr, x - 9, 45, 18, 6, 2);  // base
        linearV(cr, 45, 51, marbleHi, marbleLo);
        cairo_fill_preserve(cr);
        outlined(1.5);
    }
    // The beam reaches down to y = 9 and the columns start at 8, so drawing it after them hides
    // their top edges.
    roundRect(cr, -100, -2, 200, 11, 3);
    linearV(cr, -2, 9, marbleHi, marbleLo);
    cairo_fill_preserve(cr);
    outlined(2);
    // gold band along the architrave
    cairo_rectangle(cr, -98, 5, 196, 2.5);
    linearV(cr, 5, 7.5, hex(0xffe070), hex(0xd08a10));
    cairo_fill(cr);
    // pediment
    cairo_move_to(cr, -106, -2);
    cairo_line_to(cr, 0, -56);
    cairo_line_to(cr, 106, -2);
    cairo_close_path(cr);
    linearV(cr, -56, -2, hex(0xfff4dc), hex(0xd9c59a));
    cairo_fill_preserve(cr);
    outlined(2.5);
    cairo_move_to(cr, -84, -8);
    cairo_line_to(cr, 0, -47);
    cairo_line_to(cr, 84, -8);
    cairo_close_path(cr);
    setColour(cr, hex(0xb89a66), 0.45);
    cairo_fill(cr);
    // the roof's gloss, like the top of a jelly button
    cairo_move_to(cr, -88, -8);
    cairo_line_to(cr, 0, -51);
    cairo_line_to(cr, 30, -36);
    cairo_line_to(cr, -56, -8);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    // a glowing ball set in the pediment
    glow(cr, 0, -22, 20, hex(0xfff0a0), 0.7);
    cairo_restore(cr);
    // The translation is undone by now, so the position is in picture coordinates again. Half of
    // the 26-pixel ball is 13, which puts its centre at (cx, y - 22), the middle of the glow.
    c.put(renderBall(2, 0, 26, 12), cx - 13, y - 22 - 13);
}

// A button's badge that is not a ball: a glossy disc with a "play" arrow.
constexpr int kPlayBadge = -2;

// Every shade is derived from base, so the badge matches its button: a lightened spot at the upper
// left fading to a dark edge, a darker rim, then the arrow and the gloss on top.
void playBadge(cairo_t* cr, double cx, double cy, double r, const Rgb& base) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    Rgb hi = mix(base, hex(0xffffff), 0.45), lo = scale(base, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, scale(base, 0.25));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // the arrow, white with a dark edge, nudged right to look centred
    cairo_move_to(cr, cx - r * 0.32, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.52, cy);
    cairo_line_to(cr, cx - r * 0.32, cy + r * 0.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The 4-pixel stroke goes down before the white fill. The fill covers the inner half of it and
    // leaves a dark edge about 2 pixels wide around the arrow.
    setColour(cr, scale(base, 0.18));
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // gloss
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.1, cy - r * 0.5);
    cairo_scale(cr, r * 0.6, r * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

// Works inwards from the picture size. For a plain 200 x 72 button the margin is 6, the body 188 x
// 60 and the badge 54 at (9, 9); the label is centred on x = 130 with 122 pixels to fit in. A ball
// of 0 or more picks a ball badge, kPlayBadge picks the arrow disc, and any other negative value
// leaves the badge out and centres the label on the whole button.
Image menuButton(int w, int h, const std::string& label, const Rgb& base, int ball, bool hilite, double ts) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The pale halo fills nearly the whole picture and is painted first, so that only a rim of it
    // shows around the button body.
    if (hilite) {
        roundRect(cr, 1, 1, w - 2, h - 2, h / 2.0);
        cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.45);
        cairo_fill(cr);
    }
    // The highlighted body is 2 pixels larger on each side, while the picture keeps its size.
    // Either state can be put at the same position without the button shifting.
    double m = hilite ? 4 : 6;
    jellyButton(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2.0, hilite ? mix(base, hex(0xffffff), 0.2) : base,
                hilite ? 1 : 0);
    int bs = int(h - 2 * m - 6);
    if (ball == kPlayBadge) playBadge(cr, m + 3 + bs / 2.0, m + 3 + bs / 2.0, bs / 2.0 - 1, base);
    else if (ball >= 0) c.put(renderBall(ball, 0, bs, bs / 2.0 - 1), m + 3, m + 3);
    const bool badge = ball >= 0 || ball == kPlayBadge;
    // With a badge, the label is centred between the badge's right side plus a 6-pixel gap and the
    // right edge of the body.
    double tx = badge ? (m + bs + 6 + (w - m)) / 2.0 : w / 2.0;
    TextStyle st = bigLabel(ts, scale(base, 0.25));
    // The loop below lowers the size one step at a time until the label fits, and gives up once it
    // is down to 8. The outline keeps the width worked out for the starting size.
    double avail = badge ? w - m - bs - 18 : w - 2 * m - 12;
    while (textWidth(cr, st.face, st.size, label) > avail && st.size > 8) st.size -= 1;
    drawText(cr, label, tx, h / 2.0, Align::Centre, st);
    return c.image();
}

void genMainMenu() {
    {
        Canvas c(800, 600);
        cairo_t* cr = c.cr();
        // sky
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 600);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.5, 0.95);
        cairo_pattern_add_color_stop_rgb(p, 0.55, 0.5, 0.8, 1.0);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.45, 0.85);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        // sun rays from the upper left
        cairo_save(cr);
        for (int i = 0; i < 14; ++i) {
            // Each ray is a wedge 0.06 radians wide, with the next one starting about 0.22 radians
            // later. A length of 1200 takes them past the farthest corner, some 980 pixels from
            // the sun's position.
            double a0 = i * M_PI / 14 * 1.0 - 0.1, a1 = a0 + 0.06;
            cairo_move_to(cr, 60, -40);
            cairo_line_to(cr, 60 + std::cos(a0) * 1200, -40 + std::sin(a0) * 1200);
            cairo_line_to(cr, 60 + std::cos(a1) * 1200, -40 + std::sin(a1) * 1200);
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.1);
        cairo_fill(cr);
        cairo_restore(cr);
        // rolling hills
        Rng rng(3);
        const uint32_t hills[3] = {0x58c060, 0x3aa048, 0x2a8038};
        for (int l = 0; l < 3; ++l) {
            // Hills go from far to near, with base heights 330, 390 and 450, so each one covers
            // the foot of the hill behind it.
            double base = 330 + l * 60;
            cairo_move_to(cr, 0, 600);
            for (int x = 0; x <= 800; x += 10)
                cairo_line_to(cr, x, base + std::sin(x * 0.008 + l * 2.1) * 28 + std::sin(x * 0.021 + l) * 10);
            cairo_line_to(cr, 800, 600);
            cairo_close_path(cr);
            Rgb hc = hex(hills[l]);
            // The two waves together rise at most 38 above base, so a gradient starting at base -
            // 40 takes in the highest crest.
            linearV(cr, base - 40, 600, mix(hc, hex(0xffffff), 0.2), scale(hc, 0.6));
            cairo_fill(cr);
        }
        // a temple on the far hill, glossy like the buttons
        glossyTemple(c, 400, 300);
        // logo
        TextStyle st;
        st.face = Face::Black;
        st.size = 76;
        st.top = hex(0xfff6a0);
        st.bottom = hex(0xff7a10);
        st.outline = 10;
        st.outlineColour = hex(0x2a0a40);
        st.shadow = 5;
        st.shine = 0.35;
        drawText(cr, "GLORB", 400, 70, Align::Centre, st);
        // The second line reuses the style: outline, shadow and shine carry over from the first,
        // and only the size and the two fill colours change.
        st.size = 56;
        st.top = hex(0xc8f4ff);
        st.bottom = hex(0x2a8cff);
        drawText(cr, "BURSTERS", 400, 142, Align::Centre, st);
        for (int i = 0; i < 8; ++i) {
            Image b = renderBall(i, i * 11, 40, 18.5);
            c.put(b, 222 + i * 45, 180);
        }
        // calm plate for the welcome texts (user button area 250..550, 458..573)
        roundRect(cr, 240, 455, 320, 122, 26);
        cairo_set_source_rgba(cr, 0.04, 0.06, 0.22, 0.72);
        cairo_fill_preserve(cr);
        setColour(cr, kRim, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        savePicture("graphics\\mainmenu\\Background", c.image(), true);
    }
    // One row per button. The name becomes part of the file name, w and h are the picture size in
    // pixels, ball is passed to menuButton as its badge choice, and ts is the label size to start
    // from before any shrinking.
    struct B {
        const char* name;
        int w, h;
        const char* label;
        uint32_t colour;
        int ball;
        double ts;
    };
    const B buttons[] = {
        {"NewGame", 200, 72, "NEW GAME", 0x32b846, kPlayBadge, 26},
        {"ResumeGame", 200, 72, "RESUME", 0x2f7cf0, 5, 26},
        {"Options", 150, 58, "OPTIONS", 0x9b45f5, 6, 20},
        {"HighScores", 170, 58, "SCORES", 0xf08a18, 1, 20},
    };
    for (const B& b : buttons) {
        std::string base = std::string("graphics\\mainmenu\\") + b.name;
        savePicture(base + "Normal", menuButton(b.w, b.h, b.label, hex(b.colour), b.ball, false, b.ts));
        savePicture(base + "Hilite", menuButton(b.w, b.h, b.label, hex(b.colour), b.ball, true, b.ts));
    }
    // exit: small hanging tag at (720, -15), top edge off-screen
    for (int s = 0; s < 2; ++s) {
        Canvas c(72, 62);
        cairo_t* cr = c.cr();
        if (s) glow(cr, 36, 36, 34, hex(0xfff0a0), 0.6);
        // The body starts 20 pixels above the picture, so its rounded top corners are cut away and
        // it seems to hang from the edge. Its lower end is at y = 56, inside the 62-pixel height.
        jellyButton(cr, 5, -20, 62, 76, 18, s ? hex(0xff6a5a) : hex(0xe0383a), s);
        drawText(cr, "EXIT", 36, 38, Align::Centre, bigLabel(19, hex(0x3a0000)));
        savePicture(std::string("graphics\\mainmenu\\ExitGame") + (s ? "Hilite" : "Normal"), c.image());
    }
}

// Kind 2 draws the flaming plate and returns early without using c. Kinds 0 and 1 draw a ball with
// the label across it, and c only tints the label's outline.
Image diffEmblem(int w, int h, const std::string& label, const Rgb& c, int kind) {
    Canvas cv(w, h);
    cairo_t* cr = cv.cr();
    // The ball hangs near the top rather than in the exact middle. At 120 x 120, r is 56 and the
    // centre is (60, 59), so the 114-pixel ball picture goes at (3, 2).
    double cx = w / 2.0, r = std::min(w, h) / 2.0 - 4;
    double cy = r + 3;
    if (kind == 2) {  // apocalypse: wide flaming plate
        roundRect(cr, 3, 3, w - 6, h - 6, 22);
        cairo_set_source_rgb(cr, 0.25, 0.02, 0.02);
        cairo_fill(cr);
        roundRect(cr, 6, 6, w - 12, h - 12, 19);
        linearV(cr, 6, h - 6, hex(0xff7a30), hex(0x901008));
        cairo_fill(cr);
        // The seed is fixed and the flames draw from the generator in sequence, so an extra draw
        // inside the loop would reshape every flame after it.
        Rng rng(66);
        cairo_save(cr);
        roundRect(cr, 6, 6, w - 12, h - 12, 19);
        // The flames rise from the picture's bottom edge, below the plate. Clipping to the inner
        // shape keeps them off the dark 3-pixel rim.
        cairo_clip(cr);
        for (int i = 0; i < 9; ++i) {
            // Nine flames spread evenly from 14 pixels inside the left edge to 14 inside the
            // right; at a width of 220 they stand 24 apart.
            double x = 14 + i * (w - 28) / 8.0, fh = rng.range(26, 46), fw = rng.range(9, 14);
            cairo_move_to(cr, x - fw, h);
            cairo_curve_to(cr, x - fw * 1.1, h - fh * 0.5, x - 2, h - fh * 0.7, x + rng.range(-3, 3), h - fh);
            cairo_curve_to(cr, x + 2, h - fh * 0.7, x + fw * 1.1, h - fh * 0.5, x + fw, h);
            cairo_close_path(cr);
        }
        // All the flames are one path and share this gradient. It starts at h - 46 because 46 is
        // the upper limit of their height.
        linearV(cr, h - 46, h, hex(0xfff080), hex(0xffa020), 0.0, 0.7);
        cairo_fill(cr);
        cairo_restore(cr);
        roundRect(cr, 10, 8, w - 20, (h - 16) * 0.42, 16);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_fill(cr);
        drawText(cr, label, cx, h / 2.0, Align::Centre, bigLabel(30, hex(0x300000)));
        return cv.image();
    }
    Image ball = renderBall(kind == 0 ? 3 : 5, 0, int(2 * r + 2), r);
    cv.put(ball, cx - r - 1, cy - r - 1);
    TextStyle st = bigLabel(kind == 0 ? 24 : 28, scale(c, 0.2));
    drawText(cr, label, cx, cy + r * 0.05, Align::Centre, st);
    return cv.image();
}

// The panel holds only the title and the notes. The three emblems are saved as pictures of their
// own, to be laid over the empty middle part of it.
void genDifficulty() {
    {  // panel 460 x 360 centred (405, 305): spans x 175..635, y 125..485
        Canvas c(460, 360);
        cairo_t* cr = c.cr();
        panel(cr, 3, 3, 454, 354, 34, kPanel, kRim);
        TextStyle st = bigLabel(26, hex(0x2a1200));
        st.top = hex(0xfffbd0);
        st.bottom = hex(0xffb428);
        drawText(cr, "CHOOSE DIFFICULTY", 230, 28, Align::Centre, st);
        TextStyle note;
        note.face = Face::SansBold;
        note.size = 15;
        note.top = note.bottom = hex(0xd8e4ff);
        drawText(cr, "Child: gentle, slower chains", 230, 296, Align::Centre, note);
        drawText(cr, "Apocalypse: fast chains, many colours", 230, 320, Align::Centre, note);
        savePicture("graphics\\diff\\ChooseDifficultyBackground", c.image());
    }
    savePicture("graphics\\diff\\Child", diffEmblem(120, 120, "CHILD", hex(0x34c440), 0));
    savePicture("graphics\\diff\\Normal", diffEmblem(140, 140, "NORMAL", hex(0x2f5ff0), 1));
    savePicture("graphics\\diff\\Apocaplypse", diffEmblem(220, 80, "APOCALYPSE", hex(0xe02818), 2));
}

void genPopup() {
    {  // 600 x 450 centred (400, 300): spans x 100..700, y 75..525
        Canvas c(600, 450);
        cairo_t* cr = c.cr();
        panel(cr, 3, 3, 594, 444, 40, kPanel, kRim);
        TextStyle st = bigLabel(30, hex(0x2a1200));
        st.top = hex(0xfffbd0);
        st.bottom = hex(0xffb428);
        drawText(cr, "GAME PAUSED", 300, 26, Align::Centre, st);
        savePicture("graphics\\PopupMenu\\PopupBackground", c.image());
    }
    struct B {
        const char* name;
        int w, h;
        const char* label;
        uint32_t colour;
        int ball;
    };
    const B buttons[] = {
        {"BackToGame", 250, 64, "BACK TO GAME", 0x32b846, 3},
        {"BackToTemple", 184, 64, "TEMPLE", 0xf08a18, 1},
        {"BackToMainMenu", 184, 64, "MAIN MENU", 0x2f7cf0, 5},
    };
    for (const B& b : buttons) {
        // The plain state is saved under the bare name here, unlike the main menu's buttons, which
        // add Normal to it.
        std::string base = std::string("graphics\\PopupMenu\\") + b.name;
        savePicture(base, menuButton(b.w, b.h, b.label, hex(b.colour), b.ball, false, 22));
        savePicture(base + "Hilite", menuButton(b.w, b.h, b.label, hex(b.colour), b.ball, true, 22));
    }
}

}  // namespace

// The screens don't depend on one another, but the preview does need all of its pictures saved
// first, since it loads them by name.
void genMenus() {
    genMainMenu();
    genDifficulty();
    genPopup();
    if (const char* dir = std::getenv("DATAGEN_PREVIEW")) {
        // main menu as composed by the game, read back from the data tree
        Canvas c(800, 600);
        auto put = [&](const char* path, double x, double y) { c.put(loadPicture(path), x, y); };
        put("graphics\\mainmenu\\Background", 0, 0);
        put("graphics\\mainmenu\\NewGameNormal", 87, 256);
        // Resume is shown highlighted beside plain buttons, so one preview lets both states be
        // compared.
        put("graphics\\mainmenu\\ResumeGameHilite", 525, 250);
        put("graphics\\mainmenu\\OptionsNormal", 640, 440);
        put("graphics\\mainmenu\\HighScoresNormal", 10, 441);
        put("graphics\\mainmenu\\ExitGameNormal", 720, -15);
        TextStyle st;
        st.size = 22;
        st.outline = 4;
        st.outlineColour = hex(0x000000);
        drawText(c.cr(), "Welcome Back", 400, 480, Align::Centre, st);
        drawText(c.cr(), "Player One", 400, 515, Align::Centre, st);
        st.size = 16;
        drawText(c.cr(), "(Click to change user)", 400, 550, Align::Centre, st);
        savePictureTo(std::string(dir) + "/mainmenu-preview.png", c.image());
        Canvas d(800, 600);
        auto putd = [&](const char* path, double x, double y) { d.put(loadPicture(path), x, y); };
        putd("graphics\\mainmenu\\Background", 0, 0);
        // A wash of 75 per cent dark blue dims the menu before the difficulty panel goes on top.
        cairo_set_source_rgba(d.cr(), 0, 0, 0.15, 0.75);
        cairo_paint(d.cr());
        Image bg = loadPicture("graphics\\diff\\ChooseDifficultyBackground");
        // Half the picture's size is subtracted to centre it on (405, 305); the 460 x 360 panel
        // lands at (175, 125).
        d.put(bg, 405 - bg.w / 2.0, 305 - bg.h / 2.0);
        putd("graphics\\diff\\Child", 270, 184);
        putd("graphics\\diff\\Normal", 400, 174);
        putd("graphics\\diff\\Apocaplypse", 320, 320);
        savePictureTo(std::string(dir) + "/diff-preview.png", d.image());
        Canvas e(800, 600);
        // None of the three screens above writes this picture, so it has to be in the data tree
        // before genMenus is called.
        e.put(loadPicture("graphics\\optionsmenu\\OptionsMenu"), 134.5, 40);
        cairo_t* cr = e.cr();
        cairo_set_source_rgba(cr, 1, 0, 0, 0.8);
        cairo_set_line_width(cr, 1);
        // Each row is x, y, width and height of a red frame drawn over the options picture, to
        // show how these areas line up with the artwork.
        const double rects[][4] = {{320, 260, 292, 25}, {200, 315, 209, 26}, {200, 343, 209, 26},
                                   {200, 390, 287, 26}, {200, 418, 287, 26}, {231, 468, 336, 75}};
        for (auto& r : rects) {
            // The half-pixel offset centres the 1-pixel line on a row or column of pixels; on
            // whole coordinates it would blur across two.
            cairo_rectangle(cr, r[0] + 0.5, r[1] + 0.5, r[2], r[3]);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 207, 322, 11, 11);
        cairo_fill(cr);
        savePictureTo(std::string(dir) + "/options-preview.png", e.image());
    }
}

}  // namespace gen
