// HUD, message box, profile screen, options panel, high-score, level-up and
// game-over pictures. Rectangles the game draws into are kept dark and calm.
#include "Gen.h"

#include <cmath>
#include <functional>
#include <utility>

namespace gen {

namespace {

// Draws the pictures of the game's interface with Cairo and saves each under its inventory path.
// The colours and the two text styles here are shared by the builders, each of which draws on a
// local Canvas, takes its Image and saves it. Buttons come as three states, either in separate
// numbered pictures or side by side in one strip. Many coordinates mirror places where the game
// puts text, bars or controls, so a panel's layout can't be shifted on its own.
const Rgb kPanel = hex(0x1e2c7a);
const Rgb kRim = hex(0xffb830);
const Rgb kGold = hex(0xffa41c);
const Rgb kGreen = hex(0x36c24a);
const Rgb kRed = hex(0xe6403a);
const Rgb kBlue = hex(0x3a86ff);

// The outline grows with the text but never drops below 3: size 20 gives 3, size 44 gives 5.5.
// Callers get a copy and may override single fields, as the game-over lettering does.
TextStyle titleStyle(double size) {
    TextStyle st;
    st.face = Face::Black;
    st.size = size;
    st.top = hex(0xfffbd0);
    st.bottom = hex(0xffb428);
    st.outline = std::max(3.0, size / 8);
    st.outlineColour = hex(0x2a1200);
    st.shadow = 3;
    st.shine = 0.3;
    return st;
}

// Plainer than the title style, with a fixed 3-wide outline, no shadow and no shine, for small
// text on dark panels.
TextStyle labelStyle(double size) {
    TextStyle st;
    st.face = Face::Black;
    st.size = size;
    st.top = hex(0xffffff);
    st.bottom = hex(0xd8e4ff);
    st.outline = 3;
    st.outlineColour = hex(0x0a1030);
    return st;
}

// A dark recessed well (where the game writes text or draws controls).
void well(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The translucent white shape is 2 px larger on each side and the well covers its middle, so
    // just a thin light edge remains. It lies outside the given rectangle, which callers can
    // therefore set to exactly the area the game uses.
    roundRect(cr, x - 2, y - 2, w + 4, h + 4, r + 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    roundRect(cr, x, y, w, h, r);
    linearV(cr, y, y + h, hex(0x050820), hex(0x101850));
    cairo_fill(cr);
}

void threeStates(const std::string& base, int w, int h, const std::string& label, const Rgb& c, double ts,
                 bool numbered = true) {
    for (int s = 0; s < 3; ++s) {
        // The state counts from 0 but the names from 1: base "OK" gives OK1 (normal), OK2 (hover)
        // and OK3 (pressed).
        std::string name = numbered ? base + std::to_string(s + 1) : base;
        savePicture(name, buttonImage(w, h, label, c, s, ts));
    }
}

void genHud() {
    {  // frame over the board: score plate, menu slot, progress slot, lives corner
        Canvas c(800, 600);
        cairo_t* cr = c.cr();
        // thin bevelled edge around the whole screen
        cairo_rectangle(cr, 0, 0, 800, 600);
        // The negative width makes this span x 4 to 796. Together with the outer rectangle and the
        // even-odd rule it cuts out the middle, so only a 4 px edge is filled and the board stays
        // visible through the frame.
        cairo_rectangle(cr, 800 - 4, 4, -792, 592);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        linearV(cr, 0, 600, hex(0x6a7cd8), hex(0x1a2468));
        cairo_fill(cr);
        // The fill rule stays set on the context, so it is put back before the plates are drawn.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // score plate (score text centred on x 96 from y 2)
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 206, 0);
        cairo_curve_to(cr, 196, 18, 190, 34, 170, 36);
        cairo_line_to(cr, 0, 36);
        cairo_close_path(cr);
        linearV(cr, 0, 36, hex(0x3a4cb0), hex(0x121a58));
        // Keeps the path so that the rim can be stroked along the same plate outline.
        cairo_fill_preserve(cr);
        setColour(cr, kRim);
        // This width also holds for the rims of the progress plate and the lives corner, which set
        // none of their own; the wells in between only fill.
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Spans x 14 to 178, so its middle is x = 96, where the score text is centred.
        well(cr, 14, 3, 164, 28, 9);
        // progress plate with the bar slot at (597, 8) 190 x 16
        cairo_move_to(cr, 800, 0);
        cairo_line_to(cr, 572, 0);
        cairo_curve_to(cr, 580, 16, 584, 30, 606, 32);
        cairo_line_to(cr, 800, 32);
        cairo_close_path(cr);
        linearV(cr, 0, 32, hex(0x3a4cb0), hex(0x121a58));
        cairo_fill_preserve(cr);
        setColour(cr, kRim);
        cairo_stroke(cr);
        // Has the size of the ProgressFill picture, 190 x 16; change both together.
        well(cr, 597, 8, 190, 16, 8);
        // lives corner: number above (y 550), icon at (769, 590)
        cairo_move_to(cr, 800, 600);
        cairo_line_to(cr, 800, 540);
        cairo_curve_to(cr, 760, 538, 742, 552, 738, 600);
        cairo_close_path(cr);
        linearV(cr, 540, 600, hex(0x3a4cb0), hex(0x121a58));
        cairo_fill_preserve(cr);
        setColour(cr, kRim);
        cairo_stroke(cr);
        savePicture("graphics\\UIBorder", c.image());
    }
    {
        Canvas c(190, 16);
        cairo_t* cr = c.cr();
        roundRect(cr, 1, 1, 188, 14, 7);
        // The colours run over the full bar length, from green through yellow-green at 60% to
        // amber, so each spot of the bar has a fixed colour.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 190, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.2, 0.85, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 0.6, 0.75, 0.95, 0.2);
        cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.85, 0.15);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        roundRect(cr, 3, 2, 184, 5, 2.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_fill(cr);
        savePicture("graphics\\ProgressFill", c.image());
    }
    {
        Canvas c(300, 150);
        cairo_t* cr = c.cr();
        panel(cr, 4, 4, 292, 142, 26, kPanel, kRim);
        drawText(cr, "PAUSED", 150, 62, Align::Centre, titleStyle(44));
        drawText(cr, "Click to resume", 150, 110, Align::Centre, labelStyle(18));
        savePicture("graphics\\PauseBox", c.image());
    }
    {  // in-game menu button strip (normal, hover, pressed)
        const int w = 76, h = 28;
        Image strip(w * 3, h);
        // Places the states at x = 0, 76 and 152. The raw copy carries each button's alpha over
        // unchanged into the empty strip.
        for (int s = 0; s < 3; ++s) copyInto(strip, buttonImage(w, h, "MENU", kBlue, s, 15), s * w, 0);
        // The frame count of 3 has the transparent rim treated per button and not just round the
        // whole strip.
        savePicture("graphics\\PopupMenu\\InGameMenuButton", strip, false, 3);
    }
    {
        Canvas c(560, 180);
        cairo_t* cr = c.cr();
        // A nearly black glow works as a soft shadow that lifts the letters off whatever lies
        // behind them.
        glow(cr, 280, 90, 200, hex(0x000010), 0.6);
        TextStyle st = titleStyle(96);
        st.top = hex(0xffd8d0);
        st.bottom = hex(0xe02818);
        st.outlineColour = hex(0x200000);
        // The title style would give 96 / 8 = 12 here; 8 keeps more of the letters' fill visible.
        st.outline = 8;
        drawText(cr, "GAME OVER", 280, 92, Align::Centre, st);
        savePicture("Graphics\\GameOver\\GameOver", c.image());
    }
}

void genDialogs() {
    {  // message box panel (400 x 360 centred at (400, 350))
        Canvas c(400, 360);
        cairo_t* cr = c.cr();
        panel(cr, 4, 4, 392, 352, 30, kPanel, kRim);
        // decorative header band and a calm dark area for the text
        roundRect(cr, 24, 20, 352, 70, 18);
        linearV(cr, 20, 90, hex(0x4a62d8), hex(0x24348c));
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i) {
            // Takes every second ball colour and wraps within the eight: 0, 2, 4, 6, 0. At y 40 to
            // 70 the balls sit in the middle of the header band, which runs from 20 to 90.
            Image b = renderBall(i * 2 % 8, 0, 30, 13.5);
            c.put(b, 98 + i * 42, 40);
        }
        roundRect(cr, 22, 106, 356, 190, 14);
        cairo_set_source_rgba(cr, 0.02, 0.04, 0.16, 0.55);
        cairo_fill(cr);
        savePicture("Graphics\\DialogBox\\INFOBOX", c.image());
    }
    threeStates("Graphics\\DialogBox\\OK", 84, 40, "OK", kGreen, 20);
    threeStates("Graphics\\DialogBox\\YES", 84, 40, "YES", kGreen, 20);
    threeStates("Graphics\\DialogBox\\NO", 84, 40, "NO", kRed, 20);
}

void genProfiles() {
    {  // select panel 510 x 410 centred (400, 300); list box at (55, 55) 400 x 200
        Canvas c(510, 410);
        cairo_t* cr = c.cr();
        panel(cr, 4, 4, 502, 402, 30, kPanel, kRim);
        drawText(cr, "SELECT A PROFILE", 255, 30, Align::Centre, titleStyle(26));
        // The list box area exactly as the game uses it; the well's light edge falls outside it.
        well(cr, 55, 55, 400, 200, 6);
        savePicture("Graphics\\usermenu\\userscreen", c.image());
    }
    {  // create panel 410 x 160; name field at (45, 42) 320 x ~36
        Canvas c(410, 160);
        cairo_t* cr = c.cr();
        panel(cr, 3, 3, 404, 154, 24, kPanel, kRim);
        drawText(cr, "CREATE A NEW PROFILE!", 205, 22, Align::Centre, titleStyle(20));
        well(cr, 45, 42, 320, 36, 4);
        savePicture("Graphics\\usermenu\\newuser", c.image());
    }
    threeStates("Graphics\\usermenu\\createuser", 120, 40, "CREATE", kGreen, 18);
    threeStates("Graphics\\usermenu\\Deleteuser", 120, 40, "DELETE", kRed, 18);
    threeStates("Graphics\\usermenu\\Selectuser", 120, 40, "SELECT", kBlue, 18);
    threeStates("Graphics\\usermenu\\Cancel", 120, 40, "CANCEL", kGold, 18);
    // Deducing std::pair turns both literals into const char*, so the two entries share one type
    // despite their different lengths, as the braced list requires.
    for (auto [name, text] : {std::pair{"currentuser", "CURRENT USER"}, std::pair{"changeuser", "CHANGE USER"}}) {
        Canvas c(180, 32);
        drawText(c.cr(), text, 90, 16, Align::Centre, labelStyle(18));
        savePicture(std::string("Graphics\\usermenu\\") + name, c.image());
    }
}

// Builds one large picture with the radio boxes, slider wells and normal Done button painted in,
// then saves the pieces that go on top of it separately: the two other Done states, the slider
// fill and the knobs. Those pieces repeat the sizes used here, so they must change together.
void genOptions() {
    // panel top-left at (134.5, 40); every rectangle below is screen - (134.5, 40)
    const double ox = 134.5, oy = 40;
    Canvas c(531, 515);
    cairo_t* cr = c.cr();
    panel(cr, 3, 3, 525, 509, 34, kPanel, kRim);
    drawText(cr, "OPTIONS", 265.5, 52, Align::Centre, titleStyle(48));
    // Eight 48 px slots are centred on x = 265.5, and each 40 px ball gets 4 px of space on both
    // sides. The frame number i * 11 turns every ball differently, so the symbols don't line up.
    for (int i = 0; i < 8; ++i) c.put(renderBall(i, i * 11, 40, 18.5), 265.5 - 4 * 48 + i * 48 + 4, 110);
    roundRect(cr, 40, 164, 451, 3, 1.5);
    cairo_set_source_rgba(cr, 1, 0.8, 0.4, 0.5);
    cairo_fill(cr);
    // the music and sound sliders' tracks (the game draws the fill and knob itself)
    for (auto [label, y] : {std::pair{"MUSIC", 224.0}, std::pair{"SOUND", 260.0}}) {
        drawText(cr, label, 130 - ox + 70 + 30, y + 12.5 - oy, Align::Centre, labelStyle(20));
        // In screen terms the well starts at x 320, giving 185.5 in the panel. The label's y adds
        // 12.5, half the well's 25 px height, to sit level with it.
        well(cr, 320 - ox, y - oy, 292, 25, 4);
    }
    drawText(cr, "DISPLAY", 265.5, 302 - oy, Align::Centre, labelStyle(14));
    drawText(cr, "RENDERER", 265.5, 378.5 - oy, Align::Centre, labelStyle(14));
    struct Radio {
        double x, y, w;
        const char* label;
    };
    const Radio radios[4] = {{200, 315, 209, "Full screen"},
                             {200, 343, 209, "Window"},
                             {200, 390, 287, "Hardware"},
                             {200, 418, 287, "Software"}};
    for (const Radio& r : radios) {
        // For the first entry this gives bx = 200 - 134.5 + 5 = 70.5 and by = 315 - 40 + 5 = 280.
        double bx = r.x - ox + 5, by = r.y - oy + 5;  // box from (205, y+5), 16 x 16
        roundRect(cr, bx - 1, by - 1, 18, 18, 3);
        cairo_set_source_rgb(cr, 0.85, 0.9, 1);
        cairo_fill(cr);
        // Leaves 2 px of the lighter 18 px square showing as the box's border.
        cairo_rectangle(cr, bx + 1, by + 1, 14, 14);
        cairo_set_source_rgb(cr, 0.03, 0.05, 0.18);
        cairo_fill(cr);
        // The offset of 13 is the box's 5 px inset plus half its 16 px, so the text lines up with
        // the box's middle.
        drawText(cr, r.label, r.x - ox + 32, r.y - oy + 13, Align::Left, labelStyle(19));
    }
    // plain Done button (hover and pressed pictures are drawn over it)
    Image done = buttonImage(336, 75, "DONE", kGold, 0, 34, 30);
    // Uses the same size, text and radius as the hover and pressed pictures below, so that those
    // cover it exactly when drawn at this place.
    c.put(done, 231 - ox, 468 - oy);
    savePicture("graphics\\optionsmenu\\OptionsMenu", c.image());
    savePicture("graphics\\optionsmenu\\DONEHILITE", buttonImage(336, 75, "DONE", kGold, 1, 34, 30));
    savePicture("graphics\\optionsmenu\\DONEDOWN", buttonImage(336, 75, "DONE", kGold, 2, 34, 30));
    {  // the volume slider's fill (the game clips it at the knob) and knob
        // Same size as the slider wells in the panel, 292 x 25, with the bar inset by 3 px so the
        // well's dark edge stays visible round it.
        Canvas f(292, 25);
        cairo_t* cr = f.cr();
        roundRect(cr, 3, 3, 286, 19, 9.5);
        cairo_pattern_t* p = cairo_pattern_create_linear(3, 0, 289, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.15, 0.65, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 0.6, 0.45, 0.85, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.85, 0.25);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_source_rgba(cr, 0.02, 0.1, 0.05, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        roundRect(cr, 8, 5, 276, 6, 3);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
        cairo_fill(cr);
        savePicture("graphics\\optionsmenu\\SliderFill", f.image());
        // The flag doubles as the button state: 0 is normal and 1 is hover, which also gets a glow
        // and a gold mixed 25% towards white.
        for (int lit = 0; lit < 2; ++lit) {
            Canvas k(38, 38);
            cairo_t* kr = k.cr();
            if (lit) glow(kr, 19, 19, 19, hex(0xfff0a0), 0.7);
            // A 30 px square with radius 15 makes a round knob. The 4 px left on each side of the
            // 38 px canvas gives the glow room, and both knobs share that size so the centre
            // doesn't move when one replaces the other.
            jellyButton(kr, 4, 4, 30, 30, 15, lit ? mix(kGold, hex(0xffffff), 0.25) : kGold, lit);
            for (int i = -1; i <= 1; ++i) {  // grip
                cairo_move_to(kr, 19 + i * 5, 13);
                cairo_line_to(kr, 19 + i * 5, 25);
            }
            cairo_set_source_rgba(kr, 0.35, 0.18, 0, 0.75);
            cairo_set_line_width(kr, 2);
            cairo_set_line_cap(kr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(kr);
            savePicture(lit ? "graphics\\optionsmenu\\SliderKnobHilite" : "graphics\\optionsmenu\\SliderKnob",
                        k.image());
        }
    }
}

void genHighScores() {
    {
        Canvas c(800, 600);
        cairo_t* cr = c.cr();
        linearV(cr, 0, 600, hex(0x2a58d8), hex(0x10144a));
        // Paint ignores paths and covers the whole surface with the gradient, which is why this
        // picture can be saved as opaque.
        cairo_paint(cr);
        // The fixed seed gives the same spots of light on every run.
        Rng rng(5);
        for (int i = 0; i < 40; ++i) {
            double x = rng.range(0, 800), y = rng.range(0, 600), r = rng.range(20, 70);
            glow(cr, x, y, r, hex(0x80b0ff), 0.12);
        }
        // rolling balls along the bottom as decoration
        for (int i = 0; i < 14; ++i) c.put(renderBall(i % 8, i * 7, 56, 26.4), 8 + i * 56, 530);
        panel(cr, 120, 140, 560, 318, 28, hex(0x141c5a), kRim);
        for (int r = 0; r < 10; ++r) {
            // Only even rows get a light band, at y = 162, 216, 270, 324 and 378, to guide the eye
            // along ten lines of 27 px.
            if (r % 2) continue;
            roundRect(cr, 140, 162 + 27 * r, 520, 27, 6);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
            cairo_fill(cr);
        }
        savePicture("Graphics\\HighScore\\InfoBackground", c.image(), true);
    }
    for (auto [name, text] :
         {std::pair{"MasterBursters", "MASTER BURSTERS"}, std::pair{"BursterStats", "BURSTER STATS"}}) {
        Canvas c(600, 110);
        drawText(c.cr(), text, 300, 55, Align::Centre, titleStyle(58));
        savePicture(std::string("Graphics\\HighScore\\") + name, c.image());
    }
    savePicture("Graphics\\HighScore\\ViewStats", buttonImage(150, 48, "VIEW STATS", kBlue, 0, 18));
    savePicture("Graphics\\HighScore\\ViewScores", buttonImage(150, 48, "VIEW SCORES", kBlue, 0, 18));
}

void genLevelUp() {
    // panel 520 x 420 centred (400, 300): values at (425, 88 + 29 i) in it
    auto statsPanel = [](const std::string& title, const Rgb& rim) {
        // Shared by the level-complete and final statistics panels, so both keep the same row
        // positions and differ just in title and rim colour.
        Canvas c(520, 420);
        cairo_t* cr = c.cr();
        panel(cr, 4, 4, 512, 412, 32, kPanel, rim);
        drawText(cr, title, 260, 46, Align::Centre, titleStyle(40));
        roundRect(cr, 24, 82, 472, 240, 14);
        cairo_set_source_rgba(cr, 0.02, 0.04, 0.16, 0.55);
        cairo_fill(cr);
        for (int i = 0; i < 8; i += 2) {
            // Bands lie behind rows 0, 2, 4 and 6. Their 29 px height is the same pitch as the row
            // labels in LevelupStats, which must stay equal for labels and bands to run in step.
            cairo_rectangle(cr, 30, 85 + 29 * i, 460, 29);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
            cairo_fill(cr);
        }
        return c.image();
    };
    savePicture("Graphics\\Levelup\\LevelupBackground", statsPanel("LEVEL COMPLETE!", kRim));
    savePicture("Graphics\\GameOver\\FinalStats", statsPanel("FINAL STATS", hex(0xe05a40)));
    {  // row labels: 8 rows at a 29-px pitch from the top, ending left of x 560
        Canvas c(420, 244);
        const char* rows[8] = {"Glorbs Launched", "Glorbs Popped", "Switches Made",  "Robots Cleared",
                               "Combos",          "Largest Combo", "Bonuses Caught", "Missed Shots"};
        // The text is placed by its middle, so row i sits at 14.5 + 29 i: 14.5 for the first and
        // 217.5 for the last, within the 244 px height.
        for (int i = 0; i < 8; ++i) drawText(c.cr(), rows[i], 20, 14.5 + 29 * i, Align::Left, labelStyle(19));
        savePicture("Graphics\\Levelup\\LevelupStats", c.image());
    }
    {
        const int w = 200, h = 45;
        Image strip(w * 3, h);
        // The states land at x = 0, 200 and 400, in the order normal, hover, pressed.
        for (int s = 0; s < 3; ++s) copyInto(strip, buttonImage(w, h, "CONTINUE", kGreen, s, 22), s * w, 0);
        savePicture("Graphics\\Levelup\\ContinueButton", strip, false, 3);
    }
    {  // name entry: 420 x 320 centred (400, 300), edit box at (60, 260) 300 x 45
        Canvas c(420, 320);
        cairo_t* cr = c.cr();
        panel(cr, 4, 4, 412, 312, 30, kPanel, kRim);
        drawText(cr, "NEW HIGH SCORE!", 210, 50, Align::Centre, titleStyle(34));
        drawText(cr, "Enter your name:", 210, 228, Align::Centre, labelStyle(20));
        // Reaches 6 px beyond the edit box on every side, which leaves a gold frame once the box
        // is filled over it.
        roundRect(cr, 54, 254, 312, 57, 10);
        setColour(cr, kRim);
        cairo_fill(cr);
        cairo_rectangle(cr, 60, 260, 300, 45);
        cairo_set_source_rgb(cr, 0.25, 0, 0.25);
        cairo_fill(cr);
        // Ball colours 2 to 6, all within the valid 0..7.
        for (int i = 0; i < 5; ++i) c.put(renderBall(i + 2, 0, 44, 20.5), 100 + i * 46, 110);
        savePicture("Graphics\\GameOver\\EnterYourName", c.image());
    }
    {
        Canvas c(300, 120);
        cairo_t* cr = c.cr();
        // Sixteen points between radii 58 and 40 make a burst. With its centre at y = 60 it stays
        // 2 px clear of the 120 px canvas, enough for the outer half of the 2 px stroke.
        starPath(cr, 150, 60, 58, 40, 16, 0);
        linearV(cr, 0, 120, hex(0xfff080), hex(0xff9010));
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.4, 0.15, 0);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The ribbon goes over the burst, and its middle, 38 + 23 = 61, is the text's y. Its
        // outline reuses the line width set for the burst.
        roundRect(cr, 10, 38, 280, 46, 18);
        linearV(cr, 38, 84, hex(0xff5a6a), hex(0xb01028));
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.35, 0, 0.05);
        cairo_stroke(cr);
        TextStyle st = labelStyle(26);
        st.outlineColour = hex(0x400008);
        drawText(cr, "HIGH SCORE!", 150, 61, Align::Centre, st);
        savePicture("Graphics\\GameOver\\YouGotAHighScore", c.image());
    }
}

}  // namespace

// The five custom cursor frames, 64 x 64 each, in the order arrow, wait,
// hand, text beam, open hand; each shape sits around the frame's centre
// (the arrow's tip at (31, 28)), white with a black outline over a soft
// black shadow to the lower right.
void genCursors() {
    // Five frames of 64 px side by side. Each shape is drawn twice, first shifted as a shadow and
    // then in place, so the shapes are stored as functions that can rebuild their path on demand.
    Canvas c(320, 64);
    cairo_t* cr = c.cr();
    using Pts = std::vector<std::pair<double, double>>;
    // Expects at least one point, since the first is read without a check.
    auto poly = [&](double ox, const Pts& pts) {
        cairo_move_to(cr, ox + pts[0].first, pts[0].second);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, ox + pts[i].first, pts[i].second);
        cairo_close_path(cr);
    };
    // Takes two opposite corners, not a width and height, in coordinates of the frame.
    auto box = [&](double ox, double x0, double y0, double x1, double y1, double r) {
        roundRect(cr, ox + x0, y0, x1 - x0, y1 - y0, r);
    };
    // Each frame's path is built by a function of the frame's left edge.
    std::vector<std::function<void(double)>> shapes = {
        [&](double ox) {
            poly(ox, {{31, 28}, {31, 55}, {37, 49.5}, {42, 60}, {46.5, 58}, {41.5, 48}, {49, 48}});
        },
        [&](double ox) {
            poly(ox, {{22, 18}, {42, 18}, {34, 31}, {42, 44}, {22, 44}, {30, 31}});
            box(ox, 19, 15, 45, 19, 1.5);
            box(ox, 19, 43, 45, 47, 1.5);
        },
        [&](double ox) {
            // The hands are assembled from overlapping rounded boxes; neighbouring fingers overlap
            // by 1 px here so that no gap opens between them.
            box(ox, 30, 20, 36, 42, 3);
            box(ox, 35, 30, 41, 42, 3);
            box(ox, 40, 31, 46, 42, 3);
            box(ox, 45, 33, 50, 43, 2.5);
            box(ox, 23, 37, 30, 46, 3);
            box(ox, 28, 37, 50, 51, 5);
            box(ox, 31, 49, 47, 56, 2);
        },
        [&](double ox) {
            box(ox, 30, 17, 35, 45, 1);
            box(ox, 25, 15, 40, 19, 1.5);
            box(ox, 25, 43, 40, 47, 1.5);
        },
        [&](double ox) {
            box(ox, 23, 16, 28, 38, 2.5);
            box(ox, 28, 13, 33, 38, 2.5);
            box(ox, 33, 14, 38, 38, 2.5);
            box(ox, 38, 17, 43, 38, 2.5);
            box(ox, 16, 31, 24, 38, 3);
            box(ox, 19, 34, 26, 43, 3);
            box(ox, 23, 33, 43, 51, 6);
            box(ox, 26, 48, 40, 55, 3);
        },
    };
    // Overlapping pieces must merge into one shape; under the even-odd rule, areas covered twice
    // would become holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const double ox = 64.0 * double(i);
        cairo_save(cr);
        // Moves just the shadow, 2 px right and down; the restore below puts the real shape back
        // at its own place.
        cairo_translate(cr, 2, 2);
        shapes[i](ox);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        // Filling uses up the path, so the shape has to be built again for the outline.
        cairo_fill(cr);
        cairo_restore(cr);
        // The outline of the pieces' union: a wide black stroke under the
        // white fill, so joins between pieces show no seams.
        shapes[i](ox);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Half of the 3 px stroke lies inside the shape and is hidden by the white fill that
        // follows, leaving about 1.5 px of black outside. The path is kept for that fill.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    // Lines between the fingers of the two hands.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    // Frame 2 starts at x = 128. The half-pixel positions lie in the middle of the 1 px finger
    // overlaps, and there a 1 px line covers a single pixel column instead of blurring over two.
    for (double x : {128 + 35.5, 128 + 40.5, 128 + 45.5}) {
        cairo_move_to(cr, x, 34);
        cairo_line_to(cr, x, 40);
    }
    // Frame 4 starts at x = 256, and its fingers meet at 28, 33 and 38 without overlapping. These
    // lines join the same path as the other hand's, and one stroke draws them all.
    for (double x : {256 + 28.0, 256 + 33.0, 256 + 38.0}) {
        cairo_move_to(cr, x, 19);
        cairo_line_to(cr, x, 35);
    }
    cairo_stroke(cr);
    savePicture("Textures\\customcursors", c.image(), false, 5);
}

// The steps pass nothing to one another: each builds and saves its own pictures, so one can be
// changed without touching the rest, as long as the shared colours and styles stay put.
void genInterface() {
    genHud();
    genDialogs();
    genProfiles();
    genOptions();
    genHighScores();
    genLevelUp();
    genCursors();
}

}  // namespace gen
