#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "core/String.h"

// One list of fields per saved block drives both directions. A block names
// its fields once, in file order, in a template member
//
//     template <class Self, class Fields> static void Describe(Self& s, Fields& f);
//
// and is written by describing a const block to a SaveWriter and read by
// describing a copy to a SaveReader. Each field carries what the reader
// checks: a range that fails the read, a range the value is clamped into, a
// longest text. A field added later is guarded by `f.Format() >= n`, so a
// file of an earlier format still reads (the field keeps its default).
//
// The byte layout is the IOBuffer's: bools one byte, ints and floats four
// little-endian bytes, texts a four-byte length and the bytes.

// Writes a block's fields; never fails.
class SaveWriter {
public:
    SaveWriter(IOBuffer& out, int format) : mOut(out), mFormat(format) {}
    int Format() const { return mFormat; }
    bool Reading() const { return false; }
    IOBuffer& Buffer() { return mOut; }

    void Bool(const bool& v) { mOut.WriteBool(v); }
    void Int(const int32_t& v, int32_t, int32_t, const char*) { mOut.WriteInt(v); }
    void ClampedInt(const int32_t& v, int32_t, int32_t) { mOut.WriteInt(v); }
    void Float(const float& v, float, float, const char*) { mOut.WriteFloat(v); }
    void ClampedFloat(const float& v, float, float) { mOut.WriteFloat(v); }
    void Text(const std::string& v, size_t, const char*) { mOut.WriteString(String(v.c_str())); }
    // A value the block no longer keeps (or one derived from others):
    // written as given, skipped on reading.
    void Unused(int32_t v) { mOut.WriteInt(v); }
    void UnusedBool(bool v) { mOut.WriteBool(v); }
    void UnusedFloat(float v) { mOut.WriteFloat(v); }
    // A flag kept in an int (1 or 0).
    void IntBool(const bool& v) { mOut.WriteInt(v ? 1 : 0); }
    // A float kept as the int of its bits.
    void FloatBits(const float& v, float) {
        int32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        mOut.WriteInt(bits);
    }

private:
    IOBuffer& mOut;
    int mFormat;
};

// Reads a block's fields through a CheckedReader: a value outside a failing
// range, a float that is not finite, a text longer than allowed or the file
// ending early fail the read (the reader keeps the first reason).
class SaveReader {
public:
    SaveReader(CheckedReader& in, int format) : mIn(in), mFormat(format) {}
    int Format() const { return mFormat; }
    bool Reading() const { return true; }
    CheckedReader& In() { return mIn; }

    void Bool(bool& v) { v = mIn.Bool(); }
    void Int(int32_t& v, int32_t lo, int32_t hi, const char* what) { v = mIn.IntIn(lo, hi, what); }
    void ClampedInt(int32_t& v, int32_t lo, int32_t hi) { v = std::clamp(mIn.Int(), lo, hi); }
    void Float(float& v, float lo, float hi, const char* what) {
        v = mIn.Float();
        if (v < lo || v > hi) {
            mIn.Fail(std::string(what) + " out of range");
            v = lo;
        }
    }
    void ClampedFloat(float& v, float lo, float hi) { v = std::clamp(mIn.Float(), lo, hi); }
    void Text(std::string& v, size_t longest, const char* what) {
        v = mIn.Text();
        if (v.size() > longest) {
            mIn.Fail(std::string(what) + " too long");
            v.clear();
        }
    }
    void Unused(int32_t) { mIn.Int(); }
    void UnusedBool(bool) { mIn.Bool(); }
    void UnusedFloat(float) { mIn.Float(); }
    // Any int but 0 is set.
    void IntBool(bool& v) { v = mIn.Int() != 0; }
    // A value that is no finite float reads as `otherwise`.
    void FloatBits(float& v, float otherwise) {
        const int32_t bits = mIn.Int();
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) v = otherwise;
    }

private:
    CheckedReader& mIn;
    int mFormat;
};
