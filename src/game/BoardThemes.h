#pragma once

#include <string>

class Board;
class BoardHost;

// The themes the level files may name, each with the class that holds its
// behaviour (its scenery and sizes come from its "Levels\<Theme>\Layout.xml").
namespace BoardThemes {

// A new board of the named theme (any letter case) for the host, which must
// outlive it; null for a name that is no theme. The caller owns the board
// (the game hands it to its gadget tree).
Board* Make(const std::string& name, BoardHost* host);

}  // namespace BoardThemes
