#pragma once

#include <cstdint>
#include <vector>

#include "core/String.h"

// The byte buffer behind every saved file. Encodings (little-endian, no
// header, nothing between values):
//   int    4 bytes two's complement      float 4 bytes IEEE single
//   bool   1 byte, 1 = true (only 1 reads as true)   byte 1 byte
//   string int count including the terminating zero, the characters, 0
//   bytes  as they are, no count
// A buffer is written by appending at the position, or read from 0.
// Reads past the end never fail hard: they give 0/false/empty and set the
// error flag, which loaders check once at the end.
class IOBuffer {
public:
    IOBuffer() = default;

    // Drops the content and reads the whole file (empty when it cannot be
    // read); position 0, error cleared. Answers whether the file was read.
    bool LoadFile(const String& path);
    // The same for a file of at most maxBytes; a longer one is not read
    // (empty, false).
    bool LoadFile(const String& path, size_t maxBytes);
    // Replaces the file with all bytes, atomically. Answers success.
    bool SaveFile(const String& path) const;

    void WriteInt(int32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    void WriteByte(uint8_t value);
    void WriteString(const String& text);
    void WriteBytes(const void* data, int count);

    int32_t ReadInt();
    float ReadFloat();
    bool ReadBool();
    uint8_t ReadByte();
    // Fills out with count bytes; zeros and error when fewer remain.
    void ReadBytes(void* out, int count);
    // A counted string. A count below 1 or beyond the bytes left sets the
    // error, moves to the end and gives an empty text; the text stops at the
    // first zero within the count.
    String ReadString();
    // Up to the next CR (consumed) or the end; LF dropped.
    String ReadLine();
    // Up to the next ';' outside quotes (consumed), with blanks tidied.
    String ReadStatement();

    const uint8_t* Data() const { return mBytes.data(); }
    int Size() const { return static_cast<int>(mBytes.size()); }
    int Position() const { return mPosition; }
    void SetPosition(int position);
    bool Error() const { return mError; }
    bool AtEnd() const { return mPosition >= Size(); }
    void Clear();

private:
    // True when count bytes can be read; sets the error flag otherwise (but
    // not when already at the end).
    bool CanRead(int count);
    void Put(const void* data, int count);

    std::vector<uint8_t> mBytes;
    int mPosition = 0;
    bool mError = false;
};
