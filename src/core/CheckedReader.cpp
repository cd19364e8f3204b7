/*
 * Wraps the reads of an IOBuffer with checks on length, range and plausibility. Each read first
 * asks Need for its bytes, and any refusal goes through Fail, which records the first reason.
 * Reading does not stop after a failure, so values may only be trusted once Ok() has been asked.
 */
#include "core/CheckedReader.h"

#include <cmath>

#include "core/IOBuffer.h"

bool CheckedReader::Need(int bytes) {
    // The buffer itself lets a read that starts exactly at the end pass
    // quietly; a saved file that stops between two values is cut short all
    // the same.
    if (BytesLeft() >= bytes) return true;
    Fail("the file ends early");
    return false;
}

int32_t CheckedReader::Int() { return Need(4) ? mBuffer.ReadInt() : 0; }

int32_t CheckedReader::IntIn(int32_t lo, int32_t hi, const char* what) {
    // lo doubles as the answer on failure, so callers should pass a lower bound that is harmless
    // to use.
    if (!Need(4)) return lo;
    const int32_t v = mBuffer.ReadInt();
    if (v < lo || v > hi) {
        Fail(std::string(what) + " out of range: " + std::to_string(v));
        return lo;
    }
    return v;
}

float CheckedReader::Float() {
    if (!Need(4)) return 0.0f;
    const float v = mBuffer.ReadFloat();
    if (!std::isfinite(v)) {
        Fail("a float is not finite");
        return 0.0f;
    }
    return v;
}

bool CheckedReader::Bool() { return Need(1) ? mBuffer.ReadBool() : false; }

std::string CheckedReader::Text() {
    if (!Need(4)) return {};
    // Going through c_str() ends the text at its first zero byte.
    const std::string text = mBuffer.ReadString().c_str();
    if (mBuffer.Error()) Fail("a text runs past the end");
    return text;
}

int32_t CheckedReader::Count(int32_t max, int minRecordBytes, const char* what) {
    if (!Need(4)) return 0;
    const int32_t n = mBuffer.ReadInt();
    const int left = BytesLeft();
    // Bounds a loader's loop before it starts: 1000 records of at least 8 bytes with 4000 bytes
    // left are refused, as 8000 would be needed. The product is taken in 64 bits because it can
    // exceed an int. A minRecordBytes of 0 skips this test.
    if (n < 0 || n > max || (minRecordBytes > 0 && static_cast<int64_t>(n) * minRecordBytes > left)) {
        Fail(std::string(what) + " count impossible: " + std::to_string(n));
        return 0;
    }
    return n;
}

int32_t CheckedReader::Index(int32_t size, const char* what) {
    if (!Need(4)) return -1;
    const int32_t v = mBuffer.ReadInt();
    // With a size of 5, -1 to 4 pass; with an empty list only -1 does.
    if (v < -1 || v >= size) {
        Fail(std::string(what) + " index out of range: " + std::to_string(v));
        return -1;
    }
    return v;
}

void CheckedReader::Fail(const std::string& why) {
    // Later failures are often just the result of the first, so its reason is kept.
    if (mFailed) return;
    mFailed = true;
    mWhy = why;
}

// The buffer can also report an error of its own, without any call to Fail; Why covers the same
// two sources.
bool CheckedReader::Ok() const { return !mFailed && !mBuffer.Error(); }

std::string CheckedReader::Why() const {
    if (mFailed) return mWhy;
    if (mBuffer.Error()) return "the file ends early";
    return {};
}

int CheckedReader::BytesLeft() const { return mBuffer.Size() - mBuffer.Position(); }
