#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace oryn {

/// A fixed delay of interleaved stereo frames, in place; allocated by `prepare`.
struct StereoDelay {
    int frames = 0;
    std::vector<float> ring;
    size_t pos = 0;

    void prepare()
    {
        ring.assign(size_t(frames) * 2, 0.0f);
        pos = 0;
    }
    void reset()
    {
        std::fill(ring.begin(), ring.end(), 0.0f);
        pos = 0;
    }
    void process(float* buf, int count)
    {
        if (ring.empty())
            return;
        for (int i = 0; i < count * 2; ++i) {
            std::swap(buf[i], ring[pos]);
            pos = pos + 1 == ring.size() ? 0 : pos + 1;
        }
    }
};

} // namespace oryn
