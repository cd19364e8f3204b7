#pragma once

// Frame counts of the bonus pictures: the game picks frames by them and the
// data generator draws that many, so both read them from here. Plain
// constants only: the generator includes this without the game's libraries.
namespace BonusStrips {

// "graphics\Coin": the coin turning, frame 0 face-on.
inline constexpr int kCoinFrames = 6;
// "Graphics\BonusItems": one icon for each kind besides the coin, in the
// order fire, bomb, back, slow, aim.
inline constexpr int kIconFrames = 5;

}  // namespace BonusStrips
