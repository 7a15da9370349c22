/*
 * Serves reads at arbitrary clip frames by mapping them to source frames, filling silence outside
 * the clip and applying the channel matrix last. Preparation sizes the scratch buffer and the
 * source; reads then reuse both, cutting long requests into pieces that fit. Before any
 * preparation a read gives silence.
 */
#include "Core/Engine/Audio/ClipWindowReader.h"

#include "Core/Engine/Audio/AudioClipSource.h"

#include <algorithm>
#include <cmath>

namespace oryn {

ClipWindowReader::ClipWindowReader(std::unique_ptr<AudioClipSource> source, const Placement& placement)
    : m_source(std::move(source))
    , m_p(placement)
{
    // The rate sizes the scratch buffer and steps through the source, so zero, negative or
    // non-finite rates become normal speed.
    if (!std::isfinite(m_p.rate) || m_p.rate <= 0.0)
        m_p.rate = 1.0;
}

ClipWindowReader::~ClipWindowReader() = default;

void ClipWindowReader::prepare(int maxFrames)
{
    if (maxFrames <= m_maxFrames)
        return;
    m_maxFrames = maxFrames;
    // The extra frames leave room for the right-hand neighbour in interpolation and for rounding:
    // 512 frames at rate 1.5 give 772.
    const int span = int(std::ceil(double(maxFrames) * m_p.rate)) + 4;
    m_scratch.assign(size_t(span) * 2, 0.0f);
    // At normal forward speed the source writes straight to the output, and below normal speed the
    // span can be smaller than the block, so the larger of the two is prepared.
    if (m_source)
        m_source->prepare(std::max(span, maxFrames));
}

void ClipWindowReader::read(qint64 offset, int frames, float* out)
{
    // Longer reads than prepared for go in pieces.
    while (frames > m_maxFrames && m_maxFrames > 0) {
        readPiece(offset, m_maxFrames, out);
        offset += m_maxFrames;
        frames -= m_maxFrames;
        out += size_t(m_maxFrames) * 2;
    }
    if (m_maxFrames > 0)
        readPiece(offset, frames, out);
    else
        std::fill(out, out + size_t(std::max(frames, 0)) * 2, 0.0f);
}

void ClipWindowReader::readPiece(qint64 offset, int frames, float* out)
{
    frames = std::max(frames, 0);
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    // Only the part inside the clip sounds.
    const qint64 from = std::clamp<qint64>(offset, 0, m_p.length);
    const qint64 to = std::clamp<qint64>(offset + frames, 0, m_p.length);
    if (!m_source || from >= to)
        return;
    // A read of 100 frames at offset -10 leaves 10 silent frames before the clip's first one.
    float* dst = out + (from - offset) * 2;
    const int n = int(to - from);
    if (m_p.rate == 1.0 && !m_p.reversed) {
        m_source->read(m_p.sourceStart + from, n, dst);
    } else {
        // With start 100, length 10 and rate 2 the end is 120, so reversed clip frames 0, 1 and 9
        // read source frames 119, 117 and 101.
        const double sourceEnd = double(m_p.sourceStart) + std::round(double(m_p.length) * m_p.rate);
        const auto positionOf = [&](qint64 i) {
            return m_p.reversed ? sourceEnd - 1.0 - double(i) * m_p.rate
                                : double(m_p.sourceStart) + double(i) * m_p.rate;
        };
        const double a = positionOf(from), b = positionOf(to - 1);
        const qint64 first = qint64(std::floor(std::min(a, b)));
        // The 2 covers the last frame itself and the neighbour it is blended with.
        const int span = std::min(int(qint64(std::floor(std::max(a, b))) - first + 2), int(m_scratch.size() / 2));
        float* s = m_scratch.data();
        m_source->read(first, span, s);
        for (int i = 0; i < n; ++i) {
            const double pos = positionOf(from + i) - double(first);
            const int k = std::clamp(int(std::floor(pos)), 0, span - 2);
            const float w = float(std::clamp(pos - double(k), 0.0, 1.0));
            dst[2 * i] = s[2 * k] + (s[2 * k + 2] - s[2 * k]) * w;
            dst[2 * i + 1] = s[2 * k + 1] + (s[2 * k + 3] - s[2 * k + 1]) * w;
        }
    }
    const auto& m = m_p.matrix;
    // Both inputs are copied first, since the left result overwrites a sample the right one needs.
    for (int i = 0; i < n; ++i) {
        const float l = dst[2 * i], r = dst[2 * i + 1];
        dst[2 * i] = m[0] * l + m[1] * r;
        dst[2 * i + 1] = m[2] * l + m[3] * r;
    }
}

} // namespace oryn
