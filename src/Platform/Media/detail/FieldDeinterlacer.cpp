#include "Platform/Media/detail/FieldDeinterlacer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace oryn::media_detail {

namespace {

template <class T>
const T* row(FieldPlane plane, int y)
{
    return reinterpret_cast<const T*>(plane.data + std::ptrdiff_t(y) * plane.stride);
}

// The nearest line of the same field as `y` inside the plane (a field line two
// steps away when `y` runs off an edge).
int sameField(int y, int height)
{
    while (y < 0)
        y += 2;
    while (y >= height)
        y -= 2;
    return y;
}

template <class T>
void rebuild(FieldPlane previous, FieldPlane current, FieldPlane next, std::uint8_t* out, int outStride, int width,
             int height, bool topFirst)
{
    const int kept = topFirst ? 0 : 1;
    const int last = width - 1;
    for (int y = 0; y < height; ++y) {
        T* line = reinterpret_cast<T*>(out + std::ptrdiff_t(y) * outStride);
        const T* own = row<T>(current, y);
        if ((y & 1) == kept || height < 2) {
            std::memcpy(line, own, std::size_t(width) * sizeof(T));
            continue;
        }
        // The first field's lines around this one, and this field's own lines two
        // further out.
        const int up = sameField(y - 1, height), down = sameField(y + 1, height);
        const int up2 = sameField(y - 2, height), down2 = sameField(y + 2, height);
        const T* curUp = row<T>(current, up);
        const T* curDown = row<T>(current, down);
        const T* curUp2 = row<T>(current, up2);
        const T* curDown2 = row<T>(current, down2);
        const T* prevLine = row<T>(previous, y);
        const T* prevUp = row<T>(previous, up);
        const T* prevDown = row<T>(previous, down);
        const T* prevUp2 = row<T>(previous, up2);
        const T* prevDown2 = row<T>(previous, down2);
        const T* nextUp = row<T>(next, up);
        const T* nextDown = row<T>(next, down);
        const auto clamped = [last](const T* r, int x) { return int(r[std::clamp(x, 0, last)]); };
        const auto direct = [](const T* r, int x) { return int(r[x]); };
        const auto sample = [&](int x, const auto& at) {
            const int a = curUp[x], b = curDown[x];
            // This field's line before (the previous picture's) and after (this
            // picture's own): their mean is the line at the first field's moment.
            const int before = prevLine[x], after = own[x];
            const int temporal = (before + after) >> 1;
            const int change = std::abs(before - after) >> 1;
            const int pastChange = (std::abs(prevUp[x] - a) + std::abs(prevDown[x] - b)) >> 1;
            const int futureChange = (std::abs(nextUp[x] - a) + std::abs(nextDown[x] - b)) >> 1;
            int allowed = std::max({change, pastChange, futureChange});
            if (allowed == 0) {
                // Nothing moves here: the line as it was.
                return T(temporal);
            }

            // Along the edge: of the directions through this sample, the one whose
            // lines above and below agree best.
            int bestScore = std::abs(at(curUp, x - 1) - at(curDown, x - 1)) + std::abs(a - b)
                + std::abs(at(curUp, x + 1) - at(curDown, x + 1));
            int spatial = (a + b) >> 1;
            for (const int side : {-1, 1}) {
                // Farther along a side only while the nearer direction agreed better.
                for (const int step : {side, 2 * side}) {
                    int score = 0;
                    for (int i = -1; i <= 1; ++i)
                        score += std::abs(at(curUp, x + step + i) - at(curDown, x - step + i));
                    if (score >= bestScore)
                        break;
                    bestScore = score;
                    spatial = (at(curUp, x + step) + at(curDown, x - step)) >> 1;
                }
            }

            // The spread the lines of this field two further out allow: keeps the
            // spatial guess from inventing detail the fields do not show.
            const int above = (prevUp2[x] + curUp2[x]) >> 1;
            const int below = (prevDown2[x] + curDown2[x]) >> 1;
            const int highest = std::max({temporal - b, temporal - a, std::min(above - a, below - b)});
            const int lowest = std::min({temporal - b, temporal - a, std::max(above - a, below - b)});
            allowed = std::max({allowed, lowest, -highest});

            return T(std::clamp(spatial, temporal - allowed, temporal + allowed));
        };
        // Away from the sides every sample three columns out exists: no clamping there.
        const int inner = std::min(3, width);
        for (int x = 0; x < inner; ++x)
            line[x] = sample(x, clamped);
        for (int x = inner; x < width - 3; ++x)
            line[x] = sample(x, direct);
        for (int x = std::max(inner, width - 3); x < width; ++x)
            line[x] = sample(x, clamped);
    }
}

} // namespace

void FieldDeinterlacer::deinterlacePlane(FieldPlane previous, FieldPlane current, FieldPlane next, std::uint8_t* out,
                                         int outStride, int width, int height, bool topFirst, bool wide)
{
    if (width <= 0 || height <= 0)
        return;
    if (wide)
        rebuild<std::uint16_t>(previous, current, next, out, outStride, width, height, topFirst);
    else
        rebuild<std::uint8_t>(previous, current, next, out, outStride, width, height, topFirst);
}

} // namespace oryn::media_detail
