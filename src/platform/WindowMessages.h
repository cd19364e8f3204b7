#pragma once
#include <cstdint>

// Message numbers of the event records the window procedure handles. They keep
// the classic desktop numbering so saved traces and the dispatch tables read the
// same as on the original platform; nothing outside the program sees them.
namespace WindowMessages {
constexpr uint32_t Size = 0x0005;      // p1: SizeRestored or SizeMinimized
constexpr uint32_t Activate = 0x0006;  // p1: 1 active, 0 inactive
constexpr uint32_t Paint = 0x000F;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t EndSession = 0x0016;
constexpr uint32_t ActivateApp = 0x001C;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t SysKeyDown = 0x0104;
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t SysCommand = 0x0112;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDblClk = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDblClk = 0x0209;
constexpr uint32_t MouseWheel = 0x020A;
// Another start of the program asked this one to come to the front.
constexpr uint32_t InstanceNotify = 0xC000;
// The gadget layer's request to drop the mouse capture and any drag.
constexpr uint32_t CancelMouse = 0xC001;
// Game controllers (GamePads): p1 the button or axis in the controller layout's
// numbering; an axis value travels in p2 as a signed 16-bit number.
constexpr uint32_t PadButtonDown = 0xC010;
constexpr uint32_t PadButtonUp = 0xC011;
constexpr uint32_t PadAxisMotion = 0xC012;
// p1: how many controllers are open after the change.
constexpr uint32_t PadAdded = 0xC013;
constexpr uint32_t PadRemoved = 0xC014;

constexpr uint32_t SizeRestored = 0;
constexpr uint32_t SizeMinimized = 1;
constexpr uint32_t CommandMaximize = 0xF030;

// Button state bits of a pointer move's p1.
constexpr uint32_t MouseLeftHeld = 0x0001;
constexpr uint32_t MouseRightHeld = 0x0002;
constexpr uint32_t MouseMiddleHeld = 0x0010;

// Virtual-key codes the program reacts to itself.
constexpr uint32_t VkReturn = 0x0D;
constexpr uint32_t VkMenu = 0x12;
constexpr uint32_t VkSnapshot = 0x2C;
}  // namespace WindowMessages
