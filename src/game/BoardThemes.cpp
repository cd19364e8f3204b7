/*
 * Creates the board object that belongs to a theme name. A constant table pairs each name with a
 * function that builds one board class, and Make searches it and calls the match. A new theme
 * needs its header included and a row in the table.
 */
#include "game/BoardThemes.h"

#include <utility>

#include "core/String.h"
#include "game/Board_Aqua.h"
#include "game/Board_Beach.h"
#include "game/Board_Bees.h"
#include "game/Board_Blue.h"
#include "game/Board_Bobsled.h"
#include "game/Board_Chameleon.h"
#include "game/Board_Cheeze.h"
#include "game/Board_Chrome.h"
#include "game/Board_Cosmic.h"
#include "game/Board_Egypt.h"
#include "game/Board_Forest.h"
#include "game/Board_Green.h"
#include "game/Board_Lava.h"
#include "game/Board_Movies.h"
#include "game/Board_Pretzel.h"
#include "game/Board_Snail.h"
#include "game/Board_Snake.h"
#include "game/Board_Spiral.h"
#include "game/Board_Spooky.h"
#include "game/Board_Surreality.h"
#include "game/Board_Taxman.h"
#include "game/Board_Technicolor.h"
#include "game/Board_Tooth.h"
#include "game/Board_Video.h"

namespace {

// C++ gives no pointer to a constructor, so this wraps one in a plain function. Each instance has
// the same signature whatever its theme, which lets them share one table; the class must derive
// from Board and accept a BoardHost pointer.
template <class Theme>
Board* MakeTheme(BoardHost* host) {
    return new Theme(host);
}

using Maker = Board* (*)(BoardHost*);

// Names must differ by more than letter case, because the search stops at the first match.
const std::pair<const char*, Maker> kThemes[] = {
    {"Aqua", &MakeTheme<Board_Aqua>},
    {"Snail", &MakeTheme<Board_Snail>},
    {"Forest", &MakeTheme<Board_Forest>},
    {"Beach", &MakeTheme<Board_Beach>},
    {"Green", &MakeTheme<Board_Green>},
    {"Bees", &MakeTheme<Board_Bees>},
    {"Chameleon", &MakeTheme<Board_Chameleon>},
    {"Bobsled", &MakeTheme<Board_Bobsled>},
    {"Spiral", &MakeTheme<Board_Spiral>},
    {"Cheeze", &MakeTheme<Board_Cheeze>},
    {"Egypt", &MakeTheme<Board_Egypt>},
    {"Blue", &MakeTheme<Board_Blue>},
    {"Pretzel", &MakeTheme<Board_Pretzel>},
    {"Chrome", &MakeTheme<Board_Chrome>},
    {"Spooky", &MakeTheme<Board_Spooky>},
    {"Cosmic", &MakeTheme<Board_Cosmic>},
    {"Video", &MakeTheme<Board_Video>},
    {"Taxman", &MakeTheme<Board_Taxman>},
    {"Lava", &MakeTheme<Board_Lava>},
    {"Movies", &MakeTheme<Board_Movies>},
    {"Snake", &MakeTheme<Board_Snake>},
    {"Tooth", &MakeTheme<Board_Tooth>},
    {"Surreality", &MakeTheme<Board_Surreality>},
    {"Technicolor", &MakeTheme<Board_Technicolor>},
};

}  // namespace

namespace BoardThemes {

// Nothing is constructed until a name matches, so an unknown name costs only the scan and yields
// null.
Board* Make(const std::string& name, BoardHost* host) {
    for (const auto& [theme, make] : kThemes)
        if (SameTextNoCase(name, theme)) return make(host);
    return nullptr;
}

}  // namespace BoardThemes
