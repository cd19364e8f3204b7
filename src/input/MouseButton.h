#pragma once

// The button numbers the pointer handlers receive (App::MouseDown, the
// gadgets' OnMouseDown and friends). The values are part of the event
// routing and the automation script: left -1, middle 0, right 1.
enum MouseButton : int { kMouseLeft = -1, kMouseMiddle = 0, kMouseRight = 1 };
