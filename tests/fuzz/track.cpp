// Fuzz target: track geometry from outside data. First byte even: the input
// is a level's track file, sampled as a board does: a path text, or with bit
// 2 set a knot list text. Odd: the input is knots as pairs of floats, joined
// and sampled.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/QuickSpline.h"
#include "game/Track.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    if ((mode & 1) == 0) {
        const std::string text(reinterpret_cast<const char*>(data), size);
        Track track;
        if (mode & 4) track.mSpline.LoadKnots(text.c_str());
        else track.mSpline.LoadPath(text.c_str());
        if (mode & 2) track.mSpline.MirrorX(400.0f);
        if (track.BuildSamples(32.0f, 1058.0f, 0.6f, 0.25f)) {
            track.PositionAt(track.mLength * 0.5f);
            track.AngleAt(1.0f);
        }
        return 0;
    }
    QuickSpline spline;
    for (size_t i = 0; i + 8 <= size && i < 8 * 4096; i += 8) {
        float xy[2];
        std::memcpy(xy, data + i, sizeof xy);
        spline.AddPoint(xy[0], xy[1]);
    }
    spline.Compute((mode & 2) != 0, (mode & 4) != 0);
    std::vector<TrackPoint> samples;
    spline.Resample(samples, 1.0f);
    float t = 0, x = spline.Point(0).x, y = spline.Point(0).y;
    spline.Advance(t, x, y, 10.0f);
    return 0;
}
