#include "graphics/TextureSurface.h"

#include "platform/GLRenderer.h"
#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <unordered_set>

#include <zlib.h>

namespace {
std::atomic<GLRenderer*> gRenderer{nullptr};
std::atomic<bool> gLoading{false};
std::atomic<uint64_t> gFrames{0};
// Every live surface, for DropIdle. Lock order: this, then a surface's own lock.
std::mutex gSurfacesLock;
std::unordered_set<TextureSurface*> gSurfaces;
// A surface rewritten this often after its store was freed keeps its store.
constexpr int kRefillsBeforeKeeping = 2;
}  // namespace

void TextureSurface::SetRenderer(GLRenderer* renderer) { gRenderer = renderer; }

void TextureSurface::SetLoading(bool on) { gLoading = on; }

bool TextureSurface::IsLoading() { return gLoading; }

namespace {
// From this size on a buffer is a mapping of its own.
constexpr size_t kOwnMappingBytes = 256 * 1024;
// Texels inflated and uploaded at a time when a packed surface is first bound.
constexpr int kBandPixels = 64 * 1024;
// From this size on a store is packed before its first bind (a 2048 x 2048 page is 4M texels).
constexpr size_t kPackBeforeBindTexels = 1024 * 1024;
}  // namespace

void TextureSurface::BufferDeleter::operator()(void* p) const {
    if (bytes >= kOwnMappingBytes) Platform::FreePages(p, bytes);
    else std::free(p);
}

template <class T>
TextureSurface::Buffer<T> TextureSurface::NewBuffer(size_t count) {
    const size_t bytes = count * sizeof(T);
    void* p = bytes >= kOwnMappingBytes ? Platform::AllocateZeroedPages(bytes) : std::calloc(count, sizeof(T));
    return Buffer<T>(static_cast<T*>(p), BufferDeleter{bytes});
}

namespace {
// Deflates bytes into a buffer of just the packed size (free it with free);
// null when that would not save at least half.
uint8_t* Deflate(const void* data, size_t bytes, size_t& packedSize) {
    uLongf size = compressBound((uLong)bytes);
    // Only the bytes deflate writes are touched; the rest of the buffer is given back below.
    uint8_t* out = static_cast<uint8_t*>(std::malloc(size));
    if (!out) return nullptr;
    // The fastest level: pages are mostly empty or flat, and loading must not slow down.
    if (compress2(out, &size, static_cast<const Bytef*>(data), (uLong)bytes, 1) != Z_OK || size >= bytes / 2) {
        std::free(out);
        return nullptr;
    }
    void* fitted = std::realloc(out, size);
    packedSize = size;
    return static_cast<uint8_t*>(fitted ? fitted : out);
}

// Inflates a packed plane of rows rowBytes long, from its first row up to
// (not including) row `end`, bandRows at a time: band(firstRow, rows, bytes)
// sees each band once. False when the packed bytes do not inflate.
template <class Band>
bool InflateBands(const uint8_t* packed, size_t packedSize, size_t rowBytes, int end, int bandRows, Band&& band) {
    std::vector<uint8_t> buffer((size_t)bandRows * rowBytes);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed);
    z.avail_in = (uInt)packedSize;
    bool ok = true;
    for (int y = 0; ok && y < end; y += bandRows) {
        const int rows = std::min(bandRows, end - y);
        z.next_out = buffer.data();
        z.avail_out = (uInt)(rows * rowBytes);
        const int r = inflate(&z, Z_SYNC_FLUSH);
        ok = (r == Z_OK || r == Z_STREAM_END) && z.avail_out == 0;
        if (ok) band(y, rows, buffer.data());
    }
    inflateEnd(&z);
    return ok;
}

// Deflates bytes fed in pieces. It also tells whether every byte was 255, so
// an alpha plane that is opaque throughout is not kept at all.
class Packer {
public:
    // total: how many bytes will be fed in all.
    explicit Packer(size_t total) : mInit(deflateInit(&mZ, 1) == Z_OK) {
        // Room for the worst case in a mapping of its own: only what deflate
        // writes takes memory, and the exact result is copied out at the end.
        if (mInit) mCapacity = deflateBound(&mZ, (uLong)total);
        if (mInit) mOut = Platform::AllocateZeroedPages(mCapacity);
        mOk = mOut != nullptr;
    }
    ~Packer() {
        if (mInit) deflateEnd(&mZ);
        Platform::FreePages(mOut, mCapacity);
    }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    void Add(const uint8_t* bytes, size_t count) {
        if (!mOk) return;
        for (size_t i = 0; i < count && mOpaque; ++i) mOpaque = bytes[i] == 255;
        Run(bytes, count, Z_NO_FLUSH);
    }
    // False only when memory ran out.
    bool Finish() {
        if (!mOk) return false;
        Run(nullptr, 0, Z_FINISH);
        return mOk;
    }
    size_t Size() const { return mUsed; }
    // The packed bytes (free them with free); null for an alpha plane opaque
    // throughout when dropOpaque, or when memory ran out.
    uint8_t* Take(size_t& size, bool dropOpaque) {
        size = 0;
        if ((dropOpaque && mOpaque) || !mOk) return nullptr;
        uint8_t* out = static_cast<uint8_t*>(std::malloc(std::max<size_t>(1, mUsed)));
        if (!out) return nullptr;
        std::memcpy(out, mOut, mUsed);
        size = mUsed;
        return out;
    }

private:
    void Run(const uint8_t* bytes, size_t count, int flush) {
        mZ.next_in = const_cast<Bytef*>(bytes);
        mZ.avail_in = (uInt)count;
        mZ.next_out = static_cast<Bytef*>(mOut) + mUsed;
        mZ.avail_out = (uInt)(mCapacity - mUsed);
        const int r = deflate(&mZ, flush);
        mUsed = mCapacity - mZ.avail_out;
        // The room is the worst case, so all input is taken and a finish ends the stream.
        if (r == Z_STREAM_ERROR || mZ.avail_in != 0 || (flush == Z_FINISH && r != Z_STREAM_END)) mOk = false;
    }

    z_stream mZ{};
    bool mInit;
    bool mOk = false, mOpaque = true;
    void* mOut = nullptr;
    size_t mUsed = 0, mCapacity = 0;
};
}  // namespace

// Inflates packed bytes piece by piece, each straight to where it belongs.
class SurfaceInflater {
public:
    SurfaceInflater(const uint8_t* packed, size_t size) : mInit(inflateInit(&mZ) == Z_OK) {
        mZ.next_in = const_cast<Bytef*>(packed);
        mZ.avail_in = (uInt)size;
    }
    ~SurfaceInflater() {
        if (mInit) inflateEnd(&mZ);
    }
    SurfaceInflater(const SurfaceInflater&) = delete;
    SurfaceInflater& operator=(const SurfaceInflater&) = delete;

    // Exactly count bytes to `to`; false when the packed bytes run short or are damaged.
    bool Next(void* to, size_t count) {
        if (!mInit) return false;
        mZ.next_out = static_cast<Bytef*>(to);
        mZ.avail_out = (uInt)count;
        while (mZ.avail_out > 0) {
            const int r = inflate(&mZ, Z_SYNC_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END) return false;
            if (r == Z_STREAM_END) break;
        }
        return mZ.avail_out == 0;
    }

private:
    z_stream mZ{};
    bool mInit;
};

TextureSurface::TextureSurface(int width, int height) {
    if (width <= 0 || height <= 0) return;
    mStore = NewBuffer<uint32_t>((size_t)width * height);
    if (!mStore) return;
    mWidth = width;
    mHeight = height;
    mDirtyX1 = width;
    mDirtyY1 = height;
    std::lock_guard<std::mutex> hold(gSurfacesLock);
    gSurfaces.insert(this);
}

TextureSurface::~TextureSurface() {
    {
        std::lock_guard<std::mutex> hold(gSurfacesLock);
        gSurfaces.erase(this);
    }
    GLRenderer* r = gRenderer;
    if (mName && r && r->Generation() == mGeneration) r->QueueDelete(mName);
}

bool TextureSurface::HoldsPixels() const {
    std::lock_guard<std::mutex> hold(mLock);
    return (mStore != nullptr && !mReleased) || mPacked != nullptr || HasPackets();
}

bool TextureSurface::IsPacked() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mPacked != nullptr || HasPackets();
}

bool TextureSurface::Pack() {
    // Safe mode draws straight from the store: without a device nothing is packed.
    if (!gRenderer) return false;
    std::lock_guard<std::mutex> hold(mLock);
    if (mKeep) return false;
    // Drawn already: only the alpha plane for hit tests is left to pack.
    if (mReleased) return PackAlpha();
    return PackStore();
}

bool TextureSurface::PackStore() {
    if (mName || mReleased || mKeep || !mStore || mPacked) return false;
    // Only the written part of each row is read: reading the untouched parts
    // of a large store would bring their memory in for nothing (they are zero).
    size_t total = 0;
    for (const Span& r : mSpans) total += r.x0 < r.x1 ? (size_t)(r.x1 - r.x0) * sizeof(uint32_t) : 0;
    Packer packer(total);
    for (int y = 0; y < (int)mSpans.size(); ++y)
        if (const Span& r = mSpans[(size_t)y]; r.x0 < r.x1)
            packer.Add(reinterpret_cast<const uint8_t*>(&mStore[(size_t)y * mWidth + r.x0]),
                       (size_t)(r.x1 - r.x0) * sizeof(uint32_t));
    if (!packer.Finish() || packer.Size() >= (size_t)mWidth * mHeight * sizeof(uint32_t) / 2) return false;
    mPacked.reset(packer.Take(mPackedSize, false));
    mStore.reset();
    return true;
}

bool TextureSurface::InflateRows(SurfaceInflater& inflater, uint32_t* to, int y0, int y1) const {
    for (int y = y0; y < y1 && y < (int)mSpans.size(); ++y)
        if (const Span& r = mSpans[(size_t)y]; r.x0 < r.x1)
            if (!inflater.Next(to + (size_t)(y - y0) * mWidth + r.x0, (size_t)(r.x1 - r.x0) * sizeof(uint32_t)))
                return false;
    return true;
}

bool TextureSurface::PackAlpha() {
    if (!mAlpha || mAlphaPacked || !mReleased) return false;
    size_t size = 0;
    uint8_t* packed = Deflate(mAlpha.get(), (size_t)mWidth * mHeight, size);
    if (!packed) return false;
    mAlphaPacked.reset(packed);
    mAlphaPackedSize = size;
    mAlpha.reset();
    return true;
}

bool TextureSurface::UnpackAlpha() {
    if (!mAlphaPacked) return true;
    Buffer<uint8_t> alpha = NewBuffer<uint8_t>((size_t)mWidth * mHeight);
    if (!alpha) return false;
    uint8_t* to = alpha.get();
    const size_t rowBytes = (size_t)mWidth;
    if (!InflateBands(mAlphaPacked.get(), mAlphaPackedSize, rowBytes, mHeight, mHeight,
                      [&](int, int rows, const uint8_t* from) { std::memcpy(to, from, rows * rowBytes); }))
        return false;
    mAlpha = std::move(alpha);
    mAlphaPacked.reset();
    mAlphaPackedSize = 0;
    return true;
}

bool TextureSurface::Unpack() const {
    if (!mPacked && mPackets.empty()) return true;
    Buffer<uint32_t> store = NewBuffer<uint32_t>((size_t)mWidth * mHeight);
    if (!store) return false;
    if (!mPacked) {
        mSpans.assign((size_t)mHeight, Span{0, 0});
        for (const Packet& p : mPackets) {
            SurfaceInflater inflater(p.bytes.get(), p.size);
            for (int y = p.area.y0; y < p.area.y1; ++y) {
                if (!inflater.Next(&store[(size_t)y * mWidth + p.area.x0],
                                   (size_t)(p.area.x1 - p.area.x0) * sizeof(uint32_t)))
                    return false;
                Span& r = mSpans[(size_t)y];
                r = r.x0 < r.x1 ? Span{std::min(r.x0, p.area.x0), std::max(r.x1, p.area.x1)}
                                : Span{p.area.x0, p.area.x1};
            }
        }
        mStore = std::move(store);
        mPackets.clear();
        return true;
    }
    SurfaceInflater inflater(mPacked.get(), mPackedSize);
    if (!InflateRows(inflater, store.get(), 0, mHeight)) return false;
    mStore = std::move(store);
    mPacked.reset();
    mPackedSize = 0;
    return true;
}

bool TextureSurface::Write(int x, int y, const uint32_t* source, int srcStride, int w, int h) {
    std::lock_guard<std::mutex> hold(mLock);
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(mWidth, x + w), y1 = std::min(mHeight, y + h);
    if (x0 >= x1 || y0 >= y1) return false;
    // The device's pixels change: a copy of the old ones could not bring them back.
    DropDeviceCopy();
    // The loader fills a surface nothing has drawn (or written into whole) yet;
    // a resident one is drawn while it fills, so it takes the store at once.
    if (gLoading && gRenderer && !mName && !mReleased && !mKeep && !mResident && !mPacked && mSpans.empty()) {
        bool alpha = false;
        if (WritePacket(x, y, source, srcStride, Area{x0, y0, x1, y1}, alpha)) return alpha;
    }
    if (gLoading && mName && mReleased && !mKeep && !mStore)
        return WritePending(x, y, source, srcStride, Area{x0, y0, x1, y1});
    if (!Unpack()) return false;
    if (!mStore) {
        mStore = NewBuffer<uint32_t>((size_t)mWidth * mHeight);
        if (!mStore) return false;
        // Pages filled by the loader while they are drawn are not pictures that keep changing.
        if (!gLoading) ++mRefills;
    }
    if (mReleased) {
        mWritten.push_back(Area{x0, y0, x1, y1});
    } else {
        if (mSpans.empty()) mSpans.assign((size_t)mHeight, Span{0, 0});
        for (int row = y0; row < y1; ++row) {
            Span& r = mSpans[(size_t)row];
            if (r.x0 >= r.x1) r = Span{x0, x1};
            else r = Span{std::min(r.x0, x0), std::max(r.x1, x1)};
        }
    }
    bool alpha = false;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* s = source + (size_t)(row - y) * srcStride + (x0 - x);
        uint32_t* d = &mStore[(size_t)row * mWidth + x0];
        memcpy(d, s, (size_t)(x1 - x0) * 4);
        if (!alpha)
            for (int i = 0; i < x1 - x0; ++i)
                if ((s[i] >> 24) != 255) {
                    alpha = true;
                    break;
                }
    }
    if (mReleased) WriteAlpha(Area{x0, y0, x1, y1}, &mStore[(size_t)y0 * mWidth + x0], (size_t)mWidth, alpha);
    MarkDirty(Area{x0, y0, x1, y1});
    return alpha;
}

void TextureSurface::WriteAlpha(const Area& a, const uint32_t* texels, size_t stride, bool translucent) {
    // The alpha plane stays the answer for hit tests; a first translucent write makes one.
    if (!UnpackAlpha()) return;
    if (!mAlpha && translucent) {
        mAlpha = NewBuffer<uint8_t>((size_t)mWidth * mHeight);
        if (mAlpha) std::memset(mAlpha.get(), 255, (size_t)mWidth * mHeight);
    }
    if (mAlpha)
        for (int row = a.y0; row < a.y1; ++row)
            for (int col = a.x0; col < a.x1; ++col)
                mAlpha[(size_t)row * mWidth + col] =
                    (uint8_t)(texels[(size_t)(row - a.y0) * stride + (col - a.x0)] >> 24);
}

bool TextureSurface::WritePending(int x, int y, const uint32_t* source, int srcStride, const Area& a) {
    const int w = a.x1 - a.x0;
    Pending pending{a, std::vector<uint32_t>((size_t)w * (a.y1 - a.y0))};
    bool alpha = false;
    for (int row = a.y0; row < a.y1; ++row) {
        const uint32_t* s = source + (size_t)(row - y) * srcStride + (a.x0 - x);
        std::memcpy(&pending.pixels[(size_t)(row - a.y0) * w], s, (size_t)w * 4);
        for (int i = 0; i < w && !alpha; ++i) alpha = (s[i] >> 24) != 255;
    }
    WriteAlpha(a, pending.pixels.data(), (size_t)w, alpha);
    mPending.push_back(std::move(pending));
    MarkDirty(a);
    return alpha;
}

bool TextureSurface::WritePacket(int x, int y, const uint32_t* source, int srcStride, const Area& a, bool& alpha) {
    const size_t rowBytes = (size_t)(a.x1 - a.x0) * sizeof(uint32_t);
    Packer packer(rowBytes * (size_t)(a.y1 - a.y0));
    alpha = false;
    for (int row = a.y0; row < a.y1; ++row) {
        const uint32_t* s = source + (size_t)(row - y) * srcStride + (a.x0 - x);
        packer.Add(reinterpret_cast<const uint8_t*>(s), rowBytes);
        for (int i = 0; i < a.x1 - a.x0 && !alpha; ++i) alpha = (s[i] >> 24) != 255;
    }
    Packet packet;
    packet.area = a;
    if (packer.Finish()) packet.bytes.reset(packer.Take(packet.size, false));
    if (!packet.bytes) return false;
    // The store of a surface nothing was written into is untouched: it goes.
    mStore.reset();
    mPackets.push_back(std::move(packet));
    MarkDirty(a);
    return true;
}

void TextureSurface::MarkDirty(const Area& a) {
    if (mDirtyX0 >= mDirtyX1) {
        mDirtyX0 = a.x0;
        mDirtyY0 = a.y0;
        mDirtyX1 = a.x1;
        mDirtyY1 = a.y1;
    } else {
        mDirtyX0 = std::min(mDirtyX0, a.x0);
        mDirtyY0 = std::min(mDirtyY0, a.y0);
        mDirtyX1 = std::max(mDirtyX1, a.x1);
        mDirtyY1 = std::max(mDirtyY1, a.y1);
    }
}

void TextureSurface::ReadAlpha(int x, int y, int w, int h, std::vector<uint8_t>& out) const {
    std::lock_guard<std::mutex> hold(mLock);
    out.assign((size_t)std::max(0, w) * std::max(0, h), 0);
    // Once drawn, the alpha plane answers, also while the texture is off the device.
    if (!mReleased && !Unpack()) return;
    if (mReleased && mAlphaPacked) {
        // Inflated as far as the last row asked for, and not kept.
        const int end = std::min(mHeight, y + h);
        InflateBands(mAlphaPacked.get(), mAlphaPackedSize, (size_t)mWidth, end, 64,
                     [&](int first, int rows, const uint8_t* from) {
                         for (int sy = std::max(first, y); sy < first + rows; ++sy)
                             for (int i = 0; i < w; ++i) {
                                 const int sx = x + i;
                                 if (sx >= 0 && sx < mWidth)
                                     out[(size_t)(sy - y) * w + i] = from[(size_t)(sy - first) * mWidth + sx];
                             }
                     });
        return;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            if (sx < 0 || sy < 0 || sx >= mWidth || sy >= mHeight) continue;
            const size_t at = (size_t)sy * mWidth + sx;
            out[(size_t)j * w + i] = !mReleased ? (uint8_t)(mStore[at] >> 24) : mAlpha ? mAlpha[at] : 255;
        }
}

uint32_t TextureSurface::PixelAt(int x, int y) const {
    std::lock_guard<std::mutex> hold(mLock);
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    if (!mReleased && !Unpack()) return 0;
    const size_t at = (size_t)y * mWidth + x;
    if (!mReleased) return mStore[at];
    uint32_t a = mAlpha ? mAlpha[at] : 255;
    if (mAlphaPacked)
        InflateBands(mAlphaPacked.get(), mAlphaPackedSize, (size_t)mWidth, y + 1, 64,
                     [&](int first, int rows, const uint8_t* from) {
                         if (y < first + rows) a = from[(size_t)(y - first) * mWidth + x];
                     });
    return a << 24 | 0x00FFFFFFu;
}

void TextureSurface::ReleaseStore() {
    if (mKeep) return;
    if (mRefills > kRefillsBeforeKeeping) {
        // A picture that keeps changing: freeing and refilling it every frame costs more than it saves.
        mKeep = true;
        return;
    }
    if (!mReleased && mStore) {
        // Texels never written are clear, and only the written part of each
        // row is read or copied, so the untouched parts of a large, mostly
        // empty page never take memory.
        const size_t count = (size_t)mWidth * mHeight;
        bool opaque = mSpans.size() == (size_t)mHeight;
        for (int y = 0; y < mHeight && opaque; ++y) {
            const Span& r = mSpans[(size_t)y];
            opaque = r.x0 == 0 && r.x1 == mWidth;
            for (int x = 0; x < mWidth && opaque; ++x) opaque = (mStore[(size_t)y * mWidth + x] >> 24) == 255;
        }
        if (!opaque) {
            mAlpha = NewBuffer<uint8_t>(count);
            if (!mAlpha) return;
            for (int y = 0; y < (int)mSpans.size(); ++y)
                for (int x = mSpans[(size_t)y].x0; x < mSpans[(size_t)y].x1; ++x) {
                    const size_t i = (size_t)y * mWidth + x;
                    if (const uint8_t a = (uint8_t)(mStore[i] >> 24)) mAlpha[i] = a;
                }
        }
    }
    mSpans.clear();
    mSpans.shrink_to_fit();
    mStore.reset();
    mWritten.clear();
    mReleased = true;
    // While the loader fills a drawn page it is released every frame: its
    // alpha plane is packed once its set is complete (see Pack).
    if (!gLoading) PackAlpha();
}

void TextureSurface::Upload(GLRenderer& renderer, const Area& a) {
    renderer.UpdateTexture(mName, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0, &mStore[(size_t)a.y0 * mWidth + a.x0], mWidth);
}

unsigned TextureSurface::BindPacked(GLRenderer& renderer, int& error) {
    // The device texture is made empty and filled band by band as the pixels
    // inflate: the whole store never comes back beside the device's copy.
    mName = renderer.CreateTexture(mWidth, mHeight, nullptr, error);
    if (!mName) {
        ++mFailures;
        return 0;
    }
    const int bandRows = std::max(1, std::min(mHeight, kBandPixels / mWidth));
    // The alpha plane for hit tests is deflated band by band as well; none
    // when every texel is opaque, as a released store leaves it.
    Packer alpha((size_t)mWidth * mHeight);
    SurfaceInflater inflater(mPacked.get(), mPackedSize);
    // Packets inflate row by row as the bands pass them, each from its own
    // stream, later ones over earlier ones as they were written.
    std::vector<std::unique_ptr<SurfaceInflater>> streams(mPackets.size());
    std::vector<uint32_t> band((size_t)bandRows * mWidth);
    std::vector<uint8_t> alphaBand(band.size());
    bool ok = true;
    for (int y = 0; ok && y < mHeight; y += bandRows) {
        const int rows = std::min(bandRows, mHeight - y);
        const size_t texels = (size_t)rows * mWidth;
        std::fill(band.begin(), band.begin() + (ptrdiff_t)texels, 0u);
        if (mPacked) ok = InflateRows(inflater, band.data(), y, y + rows);
        for (size_t i = 0; ok && i < mPackets.size(); ++i) {
            const Area& a = mPackets[i].area;
            const int r0 = std::max(y, a.y0), r1 = std::min(y + rows, a.y1);
            if (r0 >= r1) continue;
            if (!streams[i]) streams[i] = std::make_unique<SurfaceInflater>(mPackets[i].bytes.get(), mPackets[i].size);
            for (int r = r0; ok && r < r1; ++r)
                ok = streams[i]->Next(&band[(size_t)(r - y) * mWidth + a.x0], (size_t)(a.x1 - a.x0) * sizeof(uint32_t));
            if (r1 == a.y1) streams[i].reset();
        }
        if (!ok) break;
        renderer.UpdateTexture(mName, 0, y, mWidth, rows, band.data(), mWidth);
        for (size_t i = 0; i < texels; ++i) alphaBand[i] = (uint8_t)(band[i] >> 24);
        alpha.Add(alphaBand.data(), texels);
    }
    ok = ok && alpha.Finish();
    if (!ok) {
        // Packed bytes that do not inflate cannot happen short of memory running out: try again later.
        renderer.QueueDelete(mName);
        mName = 0;
        error = GLRenderer::OutOfMemory;
        ++mFailures;
        return 0;
    }
    mAlpha.reset();
    mAlphaPacked.reset(alpha.Take(mAlphaPackedSize, true));
    if (!mResident) {
        mDeviceCopy = std::move(mPacked);
        mDeviceCopySize = mPackedSize;
        mDeviceCopySpans.swap(mSpans);
        mDevicePackets.swap(mPackets);
    }
    mPacked.reset();
    mPackedSize = 0;
    mPackets.clear();
    mSpans.clear();
    mSpans.shrink_to_fit();
    mDirtyX0 = mDirtyX1 = 0;
    mWritten.clear();
    mReleased = true;
    return mName;
}

unsigned TextureSurface::Bind(GLRenderer& renderer, int& error) {
    error = 0;
    std::lock_guard<std::mutex> hold(mLock);
    if (mWidth <= 0) return 0;
    if (mGeneration != renderer.Generation()) {
        mName = 0;  // made in a context that no longer exists
        BackToPackedCopy();
        mGeneration = renderer.Generation();
        mFailures = 0;
    }
    mLastBound = gFrames.load(std::memory_order_relaxed);
    if (!mName) {
        // A device that keeps refusing gets three tries, not one per frame forever.
        if (mFailures >= 3) {
            error = -1;
            return 0;
        }
        // A large store the device is about to copy is packed first, so the
        // device's copy (made whole at once) never sits beside the whole store.
        if ((size_t)mWidth * mHeight >= kPackBeforeBindTexels && !mReleased) PackStore();
        if (mPacked || HasPackets()) return BindPacked(renderer, error);
        // A new context after the store was freed: only what was written since is known.
        if (!mStore) mStore = NewBuffer<uint32_t>((size_t)mWidth * mHeight);
        if (!mStore) {
            error = GLRenderer::OutOfMemory;
            ++mFailures;
            return 0;
        }
        for (const Pending& p : mPending)
            for (int row = p.area.y0; row < p.area.y1; ++row)
                std::memcpy(&mStore[(size_t)row * mWidth + p.area.x0],
                            &p.pixels[(size_t)(row - p.area.y0) * (p.area.x1 - p.area.x0)],
                            (size_t)(p.area.x1 - p.area.x0) * 4);
        mPending.clear();
        mName = renderer.CreateTexture(mWidth, mHeight, mStore.get(), error);
        if (mName) {
            mDirtyX0 = mDirtyX1 = 0;
            ReleaseStore();
        } else {
            ++mFailures;
        }
        return mName;
    }
    // Rectangles the loader wrote since the last bind, in the order written.
    for (const Pending& p : mPending)
        renderer.UpdateTexture(mName, p.area.x0, p.area.y0, p.area.x1 - p.area.x0, p.area.y1 - p.area.y0,
                               p.pixels.data(), p.area.x1 - p.area.x0);
    if (!mPending.empty()) {
        mPending.clear();
        mPending.shrink_to_fit();
        if (!mStore) mDirtyX0 = mDirtyX1 = 0;
    }
    if (mDirtyX0 < mDirtyX1 && mDirtyY0 < mDirtyY1 && mStore) {
        if (mReleased) {
            // Only the written rectangles hold pixels; the rest of the store is empty.
            for (const Area& a : mWritten) Upload(renderer, a);
        } else {
            Upload(renderer, Area{mDirtyX0, mDirtyY0, mDirtyX1, mDirtyY1});
        }
        mDirtyX0 = mDirtyX1 = 0;
        ReleaseStore();
    }
    return mName;
}

bool TextureSurface::NeedsUpload(int generation) const {
    std::lock_guard<std::mutex> hold(mLock);
    return !mName || mGeneration != generation || (mDirtyX0 < mDirtyX1 && mDirtyY0 < mDirtyY1);
}

void TextureSurface::DropDevice() {
    std::lock_guard<std::mutex> hold(mLock);
    mName = 0;
    mGeneration = -1;
    BackToPackedCopy();
}

void TextureSurface::BackToPackedCopy() {
    // A store means writes since the copy was made (they dropped it), so a
    // copy and a store never meet here.
    if ((!mDeviceCopy && mDevicePackets.empty()) || mStore) return;
    // Still released: the alpha plane answers hit tests, the copy waits for the next bind.
    mPacked = std::move(mDeviceCopy);
    mPackedSize = mDeviceCopySize;
    mDeviceCopySize = 0;
    mSpans.swap(mDeviceCopySpans);
    mDeviceCopySpans.clear();
    mDeviceCopySpans.shrink_to_fit();
    mPackets.swap(mDevicePackets);
    mDevicePackets.clear();
}

void TextureSurface::DropDeviceCopy() {
    mDeviceCopy.reset();
    mDeviceCopySize = 0;
    mDeviceCopySpans.clear();
    mDevicePackets.clear();
}

void TextureSurface::SetResident(bool resident) {
    std::lock_guard<std::mutex> hold(mLock);
    mResident = resident;
    if (resident) DropDeviceCopy();
}

bool TextureSurface::CanLeaveDevice() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mName != 0 && (mDeviceCopy != nullptr || !mDevicePackets.empty());
}

void TextureSurface::CountFrame() { gFrames.fetch_add(1, std::memory_order_relaxed); }

size_t TextureSurface::DropIdle(GLRenderer& renderer, uint64_t idleFrames) {
    const uint64_t now = gFrames.load(std::memory_order_relaxed);
    size_t texels = 0;
    std::lock_guard<std::mutex> all(gSurfacesLock);
    for (TextureSurface* surface : gSurfaces) {
        std::lock_guard<std::mutex> hold(surface->mLock);
        if (!surface->mName || (!surface->mDeviceCopy && surface->mDevicePackets.empty()) || surface->mStore ||
            surface->mGeneration != renderer.Generation() || now - surface->mLastBound < idleFrames)
            continue;
        renderer.QueueDelete(surface->mName);
        surface->mName = 0;
        surface->BackToPackedCopy();
        texels += (size_t)surface->mWidth * surface->mHeight;
    }
    return texels;
}
