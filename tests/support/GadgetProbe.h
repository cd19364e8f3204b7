/*
 * Records input calls as text in a vector the test owns, so probes that share one vector leave a
 * single list in call order, with the label telling them apart. The overrides only append and do
 * not call the base handlers.
 */
#pragma once
// A gadget that writes down every pointer, wheel, drag, hover and key call
// that reaches it, one line each ("label down 10,20 -1").

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gadgets/Gadget.h"

class Probe : public Gadget {
public:
    Probe(std::vector<std::string>& log, std::string label) : mLog(log), mLabel(std::move(label)) {}
    void OnMouseDown(int x, int y, int b) override { Note("down", x, y, b); }
    void OnMouseUp(int x, int y, int b) override { Note("up", x, y, b); }
    void OnDoubleClick(int x, int y, int b) override { Note("dbl", x, y, b); }
    void OnDragStart(int x, int y) override { Note("dragstart", x, y); }
    void OnDrag(int x, int y) override { Note("drag", x, y); }
    void OnDragEnd(int x, int y) override { Note("dragend", x, y); }
    void OnWheel(int d) override { mLog.push_back(mLabel + " wheel " + std::to_string(d)); }
    void OnEnter() override { mLog.push_back(mLabel + " enter"); }
    void OnLeave() override { mLog.push_back(mLabel + " leave"); }
    void OnKeyDown(uint32_t k) override { mLog.push_back(mLabel + " key " + std::to_string(k)); }
    // The default 99 means the call has no button, so nothing follows the position: a drag to
    // 10,20 on "a" gives "a drag 10,20", while a press with button -1 gives "a down 10,20 -1".
    void Note(const char* what, int x, int y, int b = 99) {
        std::string line = mLabel + " " + what + " " + std::to_string(x) + "," + std::to_string(y);
        if (b != 99) line += " " + std::to_string(b);
        mLog.push_back(line);
    }
    // Held by reference, so the vector must outlive the probe.
    std::vector<std::string>& mLog;
    std::string mLabel;
};
