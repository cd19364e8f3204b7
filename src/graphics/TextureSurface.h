#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

class GLRenderer;
class SurfaceInflater;

// The pixels of one device texture (a texture of its own or a whole page).
// Any thread may write the store; the main thread uploads what changed when the
// surface is bound, so GL is only ever called from the main thread.
//
// One copy of each picture: once the device holds the texture, the store is
// freed and only an 8-bit alpha plane stays for hit tests (unless pixels are
// the picture keeps changing). A write after that brings a store back for the
// written rectangles alone, which are uploaded one by one; a surface rewritten
// again and again (a picture that changes every frame) keeps its store.
// The software renderer never binds, so its surfaces keep their pixels.
//
// With a device, a surface the loader has finished but nothing has drawn yet
// can be packed: its pixels are kept deflated (losslessly) until the first
// bind, write or read brings the store back. Pictures of screens not shown yet
// then cost a fraction of their size. What the loader writes into a surface
// nothing has drawn yet is deflated as it is written, rectangle by rectangle
// (see Packet), so not even a page being filled holds a whole store.
//
// Once such a surface is on the device its packed bytes stay (a tenth of the
// texture's size or less), so the texture can leave the device again when no
// frame has drawn it for a while (DropIdle): the screens a player has left do
// not keep their pictures on the device for the rest of the run. A surface
// drawn on almost every screen is marked resident and keeps no packed copy.
class TextureSurface {
public:
    TextureSurface(int width, int height);
    ~TextureSurface();
    TextureSurface(const TextureSurface&) = delete;
    TextureSurface& operator=(const TextureSurface&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool IsValid() const { return mWidth > 0; }

    // Copies w x h pixels (rows of srcStride pixels) to (x, y), clipped to the surface.
    // Answers whether any copied alpha byte is not 255.
    bool Write(int x, int y, const uint32_t* source, int srcStride, int w, int h);
    // The alpha bytes of the w x h block at (x, y); outside the surface they are 0.
    void ReadAlpha(int x, int y, int w, int h, std::vector<uint8_t>& out) const;
    // The pixel at (x, y); once the store is freed only its alpha is known (white).
    uint32_t PixelAt(int x, int y) const;
    // The whole store, rows of Width() pixels (the software renderer samples it
    // directly); null once the device holds the pixels or while they are packed.
    const uint32_t* Data() const { return mStore.get(); }
    // Whether the surface still holds its pixels in memory (packed or not).
    bool HoldsPixels() const;
    // Deflates the store of a surface the device has not taken yet; only with
    // a device (safe mode samples the store). Answers whether it was packed.
    bool Pack();
    bool IsPacked() const;

    // Resident: once on the device, no packed copy is kept and the texture
    // never leaves the device (pages drawn on nearly every screen).
    void SetResident(bool resident);
    // On the device with a packed copy to come back from (see DropIdle).
    bool CanLeaveDevice() const;

    // A frame was drawn: surfaces bound since the last call were in use in it.
    static void CountFrame();
    // Main thread, between frames: every texture with a packed copy that no
    // frame of the last idleFrames drawn has bound leaves the device and is
    // made again from the copy when next bound. Answers the texels freed.
    static size_t DropIdle(GLRenderer& renderer, uint64_t idleFrames);

    // Main thread: makes the device texture on first use and uploads the changed area.
    // Answers the GL name, or 0 when it could not be made (error tells why).
    unsigned Bind(GLRenderer& renderer, int& error);
    // Whether the next Bind with this renderer generation would make or change the device texture.
    bool NeedsUpload(int generation) const;
    // Forgets the device texture (the context that held it is gone).
    void DropDevice();

    // The renderer that frees device textures; set by the drawing device.
    static void SetRenderer(GLRenderer* renderer);
    // While the loader runs it fills pages that are drawn meanwhile: those
    // rewrites do not mark a surface as one that keeps changing.
    static void SetLoading(bool on);
    static bool IsLoading();

private:
    struct FreeDeleter {
        void operator()(void* p) const { std::free(p); }
    };
    // Large buffers get memory of their own (see NewBuffer); the deleter knows the size.
    struct BufferDeleter {
        BufferDeleter() : bytes(0) {}
        explicit BufferDeleter(size_t size) : bytes(size) {}
        void operator()(void* p) const;
        size_t bytes;
    };
    template <class T>
    using Buffer = std::unique_ptr<T[], BufferDeleter>;
    struct Area {
        int x0, y0, x1, y1;
    };
    // A rectangle written while the loader fills a surface nothing has drawn
    // yet, kept deflated: such a surface never holds a whole store, so a large
    // page costs only what its pictures pack to while it is filled.
    struct Packet {
        Area area;
        std::unique_ptr<uint8_t[], FreeDeleter> bytes;
        size_t size = 0;
    };
    // Lock held: keeps a written rectangle as a packet (see Packet); false
    // when memory ran out (the caller then writes a store).
    bool WritePacket(int x, int y, const uint32_t* source, int srcStride, const Area& a, bool& alpha);
    // A rectangle the loader wrote into a surface already on the device, kept
    // on its own until the next bind uploads it: a page drawn while it fills
    // never needs a whole store for the few pictures written between frames.
    struct Pending {
        Area area;
        std::vector<uint32_t> pixels;
    };
    // Lock held: keeps a rectangle written into a page on the device apart
    // until the next bind (see Pending); answers whether any texel is translucent.
    bool WritePending(int x, int y, const uint32_t* source, int srcStride, const Area& a);
    // Lock held: the alpha plane takes the written rectangle's alpha (rows of
    // `stride` texels from `texels`, the rectangle's first).
    void WriteAlpha(const Area& a, const uint32_t* texels, size_t stride, bool translucent);
    // Lock held: widens the area to upload at the next bind.
    void MarkDirty(const Area& a);
    // Lock held: pixels are only in packets (or nowhere yet).
    bool HasPackets() const { return !mPackets.empty(); }
    // Zeroed memory of count elements; a large buffer is a mapping of its own,
    // so its pages stay unmapped until written and go back to the system when
    // freed (calloc would zero a reused heap block, making all of it resident).
    template <class T>
    static Buffer<T> NewBuffer(size_t count);
    void ReleaseStore();
    // Inflates a packed store back (lock held); false when memory ran out.
    bool Unpack() const;
    // Lock held: deflate the store of a surface not drawn yet, or the alpha
    // plane of a drawn one; inflate the alpha plane for a write.
    bool PackStore();
    // Inflates the written parts of rows y0..y1 of a packed store to `to`
    // (rows of Width() texels, the first being row y0).
    bool InflateRows(SurfaceInflater& inflater, uint32_t* to, int y0, int y1) const;
    bool PackAlpha();
    bool UnpackAlpha();
    void Upload(GLRenderer& renderer, const Area& area);
    unsigned BindPacked(GLRenderer& renderer, int& error);
    // Lock held: the device's texture is gone (or is being let go): the packed
    // copy, if any, holds the pixels again until the next bind.
    void BackToPackedCopy();

    mutable std::mutex mLock;
    int mWidth = 0, mHeight = 0;
    // Mutable: a read of a packed surface unpacks it first.
    mutable Buffer<uint32_t> mStore;
    // The store deflated while nothing has drawn the surface yet (see Pack).
    mutable std::unique_ptr<uint8_t[], FreeDeleter> mPacked;
    mutable size_t mPackedSize = 0;
    // Or the written rectangles deflated one by one, in the order written.
    mutable std::vector<Packet> mPackets;
    // Once the store was freed: the alpha plane (null when every pixel is opaque).
    Buffer<uint8_t> mAlpha;
    // The alpha plane deflated once nothing writes the surface any more; hit
    // tests inflate the rows they read.
    std::unique_ptr<uint8_t[], FreeDeleter> mAlphaPacked;
    size_t mAlphaPackedSize = 0;
    bool mReleased = false;
    // The written part of each row of a store not yet released (empty when
    // nothing was written); the rest of the row is still zero.
    struct Span {
        int x0, x1;
    };
    mutable std::vector<Span> mSpans;
    // Rectangles written since the store came back after a release.
    std::vector<Area> mWritten;
    // Or, while loading, kept apart without a store (see Pending).
    std::vector<Pending> mPending;
    int mRefills = 0;
    bool mKeep = false;
    int mDirtyX0 = 0, mDirtyY0 = 0, mDirtyX1 = 0, mDirtyY1 = 0;  // empty when x0 >= x1
    // What the device holds, packed (with the spans it was packed from), so
    // the texture can leave the device; dropped by any write.
    std::unique_ptr<uint8_t[], FreeDeleter> mDeviceCopy;
    size_t mDeviceCopySize = 0;
    std::vector<Span> mDeviceCopySpans;
    std::vector<Packet> mDevicePackets;
    // Lock held: forgets the copy (the device's pixels change, or the surface is resident).
    void DropDeviceCopy();
    bool mResident = false;
    // The frame count when the surface was last bound.
    uint64_t mLastBound = 0;
    unsigned mName = 0;
    int mGeneration = -1;
    int mFailures = 0;
};
