#pragma once

#include <cstdint>
#include <string>

class IOBuffer;

// Reads a saved file from an IOBuffer and refuses what cannot be right:
// values past the end (even one that starts exactly at the end), floats that are not finite, values outside the range
// a field allows, counts that the bytes left cannot hold. The first refusal
// is kept (with its reason) and every later read still answers a harmless
// value, so a loader reads on and checks Ok() once at the end of a block.
class CheckedReader {
public:
    explicit CheckedReader(IOBuffer& buffer) : mBuffer(buffer) {}

    int32_t Int();
    // An int in lo..hi; outside it the read fails and answers lo.
    int32_t IntIn(int32_t lo, int32_t hi, const char* what);
    // A finite float; NaN or infinity fails and answers 0.
    float Float();
    bool Bool();
    std::string Text();
    // A count of records of at least minRecordBytes each: fails when negative,
    // above max or more than the bytes left can hold; answers 0 then.
    int32_t Count(int32_t max, int minRecordBytes, const char* what);
    // A list index that is -1 or below size.
    int32_t Index(int32_t size, const char* what);

    void Fail(const std::string& why);
    bool Ok() const;
    // Why the first refusal happened ("" while Ok).
    std::string Why() const;
    int BytesLeft() const;
    IOBuffer& Buffer() { return mBuffer; }

private:
    // True when that many bytes are left; fails the read otherwise.
    bool Need(int bytes);

    IOBuffer& mBuffer;
    bool mFailed = false;
    std::string mWhy;
};
