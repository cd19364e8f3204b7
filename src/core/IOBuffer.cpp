/*
 * Writers turn values into bytes and hand them to Put, which stores them at the shared position
 * and moves it on; readers take bytes from that same position. A failed read sets an error flag
 * that makes later counted reads fail too, until Clear or LoadFile resets it. ReadLine and
 * ReadStatement scan text and do not look at that flag. To read back what was just written, call
 * SetPosition(0) first.
 */
#include "core/IOBuffer.h"

#include <cstring>

#include "core/FileHelpers.h"

bool IOBuffer::LoadFile(const String& path) {
    Clear();
    return ReadWholeFile(path, mBytes);
}

bool IOBuffer::LoadFile(const String& path, size_t maxBytes) {
    Clear();
    return ReadFileUpTo(path, mBytes, maxBytes);
}

bool IOBuffer::SaveFile(const String& path) const { return SaveWholeFile(path, mBytes.data(), mBytes.size()); }

void IOBuffer::Clear() {
    mBytes.clear();
    mPosition = 0;
    mError = false;
}

void IOBuffer::SetPosition(int position) {
    if (position < 0) position = 0;
    if (position > Size()) position = Size();
    mPosition = position;
}

// Bytes already at the position are overwritten, and the buffer grows only by what passes its end:
// 4 bytes at position 2 of a 3-byte buffer make it 6 bytes long.
void IOBuffer::Put(const void* data, int count) {
    if (count <= 0) return;
    size_t end = static_cast<size_t>(mPosition) + static_cast<size_t>(count);
    if (end > mBytes.size()) mBytes.resize(end);
    std::memcpy(mBytes.data() + mPosition, data, static_cast<size_t>(count));
    mPosition += count;
}

void IOBuffer::WriteInt(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
    Put(bytes, 4);
}

void IOBuffer::WriteFloat(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteInt(bits);
}

void IOBuffer::WriteBool(bool value) { WriteByte(value ? 1 : 0); }

void IOBuffer::WriteByte(uint8_t value) { Put(&value, 1); }

void IOBuffer::WriteString(const String& text) {
    // The count covers the zero, so "ab" takes 7 bytes: the int 3, two characters and 0.
    WriteInt(text.Length() + 1);
    Put(text.c_str(), text.Length());
    WriteByte(0);
}

void IOBuffer::WriteBytes(const void* data, int count) { Put(data, count); }

bool IOBuffer::CanRead(int count) {
    // Starting exactly at the end fails without setting the error; only a value cut short sets it.
    // A failed check leaves the position where it was.
    if (mError || mPosition >= Size()) return false;
    if (Size() - mPosition < count) {
        mError = true;
        return false;
    }
    return true;
}

int32_t IOBuffer::ReadInt() {
    if (!CanRead(4)) return 0;
    const uint8_t* p = mBytes.data() + mPosition;
    mPosition += 4;
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

float IOBuffer::ReadFloat() {
    if (!CanRead(4)) return 0.0f;
    int32_t bits = ReadInt();
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

bool IOBuffer::ReadBool() { return ReadByte() == 1; }

uint8_t IOBuffer::ReadByte() {
    if (!CanRead(1)) return 0;
    return mBytes[static_cast<size_t>(mPosition++)];
}

void IOBuffer::ReadBytes(void* out, int count) {
    if (count <= 0) return;
    // Unlike CanRead, this also treats a read at the very end as an error.
    if (mError || Size() - mPosition < count) {
        std::memset(out, 0, static_cast<size_t>(count));
        mError = true;
        return;
    }
    std::memcpy(out, mBytes.data() + mPosition, static_cast<size_t>(count));
    mPosition += count;
}

String IOBuffer::ReadString() {
    if (mError || mPosition >= Size()) return String("");
    int32_t n = ReadInt();
    if (mError) return String("");
    // Even an empty text is stored with count 1, so 0 is as wrong as a count past the end.
    if (n < 1 || n > Size() - mPosition) {
        // The count cannot be right: give up on the rest of the buffer.
        mError = true;
        mPosition = Size();
        return String("");
    }
    const char* start = reinterpret_cast<const char*>(mBytes.data() + mPosition);
    const void* zero = std::memchr(start, 0, static_cast<size_t>(n));
    int length = zero ? static_cast<int>(static_cast<const char*>(zero) - start) : n;
    // The whole count is skipped even when the text stops earlier, so the next value is read from
    // its own start.
    mPosition += n;
    return String(start, length);
}

String IOBuffer::ReadLine() {
    String line("");
    // Stopping at the CR of a CR LF pair leaves the LF for the next call, which drops it. An LF
    // alone ends nothing: "a\nb" gives "ab".
    while (mPosition < Size()) {
        char c = static_cast<char>(mBytes[static_cast<size_t>(mPosition++)]);
        if (c == '\r') break;
        if (c != '\n') line.Append(c);
    }
    return line;
}

String IOBuffer::ReadStatement() {
    String out("");
    while (mPosition < Size() && mBytes[static_cast<size_t>(mPosition)] < '!') ++mPosition;
    bool inSingle = false;
    bool inDouble = false;
    while (mPosition < Size()) {
        unsigned char c = mBytes[static_cast<size_t>(mPosition++)];
        bool quoted = inSingle || inDouble;
        if (c == ';' && !quoted) break;
        if (c == '\'' && !inDouble) inSingle = !inSingle;
        if (c == '"' && !inSingle) inDouble = !inDouble;
        if (c == '\t' || c == ' ') {
            // Outside quotes a run of blanks becomes one space; inside them each blank is kept, a
            // tab as a space.
            if (!quoted && out.Length() > 0 && out.At(out.Length() - 1) == ' ') continue;
            out.Append(' ');
            continue;
        }
        if (c < 32 || c > 127) continue;
        out.Append(static_cast<char>(c));
    }
    return out;
}
