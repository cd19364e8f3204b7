// The controller path headless: SDL's virtual controller plugged in, pressed,
// leant on and pulled out, read back through the translator as the game's
// event records.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/EventTranslator.h"
#include "platform/GamePads.h"
#include "platform/WindowMessages.h"

namespace Msg = WindowMessages;

namespace {

// Every record the waiting events give.
std::vector<EventRecord> Pump(EventTranslator& translator) {
    // The queue is drained to empty, so a call returns just the records of events that arrived
    // since the previous Pump. The test relies on this to tie records to the step before.
    std::vector<EventRecord> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) translator.Translate(e, out);
    return out;
}

// Compares message and p1 only. A caller that cares about p2 or the window has to look through the
// records itself, as the axis and window checks below do.
bool Has(const std::vector<EventRecord>& records, uint32_t message, uint32_t p1) {
    for (const EventRecord& r : records)
        if (r.message == message && r.p1 == p1) return true;
    return false;
}

}  // namespace

TEST(GamePads, AVirtualControllerIsOpenedPressedLeantOnAndPulledOut) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    GamePads pads;
    if (!pads.Init("")) GTEST_SKIP() << "no controller subsystem here";
    EventTranslator translator;
    translator.SetWindowId(5);
    translator.SetPads(&pads);

    ASSERT_TRUE(pads.AttachVirtual());
    std::vector<EventRecord> got = Pump(translator);
    // p1 is 1 here and 0 for the removal below, matching Count() after each change.
    EXPECT_TRUE(Has(got, Msg::PadAdded, 1));
    EXPECT_EQ(pads.Count(), 1);
    for (const EventRecord& r : got) EXPECT_EQ(r.window, 5u) << "records are the main window's";

    ASSERT_TRUE(pads.VirtualButton("A", true));
    // Full left, -1.0, must arrive as the lowest 16-bit value, -32768.
    ASSERT_TRUE(pads.VirtualAxis("leftx", -1.0f));
    got = Pump(translator);
    EXPECT_TRUE(Has(got, Msg::PadButtonDown, SDL_CONTROLLER_BUTTON_A));
    bool leant = false;
    // The axis position sits in the low 16 bits of p2 as a signed number: 0x8000 read as int16_t
    // is -32768. Each matching record overwrites the flag, so the last one decides.
    for (const EventRecord& r : got)
        if (r.message == Msg::PadAxisMotion && r.p1 == SDL_CONTROLLER_AXIS_LEFTX)
            leant = static_cast<int16_t>(r.p2 & 0xFFFF) == -32768;
    EXPECT_TRUE(leant);
    // Lower case releases what upper case pressed, so button names must match in either case.
    ASSERT_TRUE(pads.VirtualButton("a", false));
    EXPECT_TRUE(Has(Pump(translator), Msg::PadButtonUp, SDL_CONTROLLER_BUTTON_A));

    EXPECT_FALSE(pads.VirtualButton("nosuchbutton", true));
    EXPECT_FALSE(pads.VirtualAxis("nosuchaxis", 0.5f));

    ASSERT_TRUE(pads.RemoveVirtual());
    EXPECT_TRUE(Has(Pump(translator), Msg::PadRemoved, 0));
    EXPECT_EQ(pads.Count(), 0);
    EXPECT_FALSE(pads.RemoveVirtual()) << "nothing left to pull out";
    pads.Shutdown();
    SDL_Quit();
}
