/*
 * Decodes a whole Ogg Vorbis image, already in memory, into one block of samples. Four callbacks
 * make the byte vector look like a file to Tremor. Decode opens it, checks format and size before
 * it allocates anything, and then reads until the block is full or the stream gives out.
 */
#include "audio/OggLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <tremor/ivorbisfile.h>

namespace {

// Borrows the vector, which must outlive the decoder. ReadMem and SeekMem both keep pos at or
// below the size, so the subtraction in ReadMem cannot wrap.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

size_t ReadMem(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t left = f->bytes->size() - f->pos;
    // Whole items only, as fread counts them: with 10 bytes left and a size of 4, it hands out 2
    // items and moves on by 8 bytes.
    const size_t n = std::min(nmemb, left / size);
    if (n == 0) return 0;
    std::memcpy(ptr, f->bytes->data() + f->pos, n * size);
    f->pos += n * size;
    return n;
}

int SeekMem(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(f->bytes->size());
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t to = base + offset;
    // The position just past the last byte is allowed, since seeking to the end is how the length
    // is found.
    if (to < 0 || to > static_cast<ogg_int64_t>(f->bytes->size())) return -1;
    f->pos = static_cast<size_t>(to);
    return 0;
}

int CloseMem(void*) { return 0; }

long TellMem(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

}  // namespace

bool OggLoader::Decode(const std::vector<uint8_t>& file, SampleData& out) {
    MemoryFile source{&file, 0};
    ov_callbacks callbacks{ReadMem, SeekMem, CloseMem, TellMem};
    OggVorbis_File vf;
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) return false;

    bool ok = false;
    const vorbis_info* info = ov_info(&vf, -1);
    // Negative for a stream that cannot be seeked, which the frames > 0 test then refuses.
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (info && info->channels >= 1 && info->channels <= 2 && info->rate >= 100 && info->rate <= 100000 && frames > 0 &&
        static_cast<uint64_t>(frames) * 2 * info->channels <= kMaxBytes) {
        const int channels = info->channels;
        const long rate = info->rate;
        const size_t samples = static_cast<size_t>(frames) * channels;
        out.mChannels = channels;
        out.mRate = static_cast<uint32_t>(rate);
        // Zero-filled, so a stream shorter than it claimed ends in silence.
        out.mSamples.assign(samples, 0);

        // Tremor may leave a freshly opened chained stream positioned in its
        // last link; start decoding from the very beginning.
        ov_pcm_seek(&vf, 0);

        char* dst = reinterpret_cast<char*>(out.mSamples.data());
        const size_t total = samples * sizeof(int16_t);
        size_t done = 0;
        int lastLink = -1;
        while (done < total) {
            // ov_read takes its length as an int, so the size_t remainder is capped before the
            // cast.
            const int want = static_cast<int>(std::min<size_t>(total - done, 65536));
            int link = 0;
            const long got = ov_read(&vf, dst + done, want, &link);
            if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
            // An end or an error leaves the remaining zeros in place, and the decode still counts
            // as a success.
            if (got <= 0) break;
            if (link != lastLink) {
                // A chained stream: stop where the format changes.
                const vorbis_info* now = ov_info(&vf, link);
                if (!now || now->channels != channels || now->rate != rate) {
                    // ov_read has already put samples of the other format here; they are turned
                    // back into silence.
                    std::memset(dst + done, 0, static_cast<size_t>(got));
                    break;
                }
                lastLink = link;
            }
            done += static_cast<size_t>(got);
        }
        ok = true;
    }
    // Reached on success and refusal alike, since from the successful open on the decoder holds
    // memory.
    ov_clear(&vf);
    return ok;
}
