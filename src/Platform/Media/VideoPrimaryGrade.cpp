/*
 * Grades pictures with lift, gamma and gain through OpenColorIO. `apply` brings the values into
 * range with `checked`, then takes a 16-bit processor and three 8-bit lookup tables from
 * `prepared`, which keeps them per value set in a cache shared by all callers under a mutex. Rows
 * are then graded in bands, 16-bit RGBA by the processor and every other format by the tables as
 * 32-bit pixels. `applyPixel` stands apart: it builds a float processor on each call, uses no
 * cache and does not run `checked` itself.
 */
#include "Platform/Media/VideoPrimaryGrade.h"

#include "Platform/Media/FramePool.h"
#include "Platform/Media/PictureBands.h"

#include <OpenColorIO/OpenColorIO.h>

#include <QImage>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace OCIO = OCIO_NAMESPACE;

namespace oryn::VideoPrimaryGrade {

namespace {

OCIO::GradingRGBM rgbm(const std::array<double, 4>& v)
{
    return OCIO::GradingRGBM(v[0], v[1], v[2], v[3]);
}

// Lets OCIO::Exception out when the values are refused, so both callers build inside a try block.
// A raw config is enough, since the transform names no colour space.
OCIO::ConstCPUProcessorRcPtr makeProcessor(const VideoPrimaryValues& values, OCIO::BitDepth depth)
{
    OCIO::GradingPrimary primary(OCIO::GRADING_VIDEO);
    primary.m_lift = rgbm(values.lift);
    // OpenColorIO 2.1 takes the gammas for neutral while the master gamma is 1,
    // whatever the channels say. The channels and the master multiply, so the
    // same gammas are handed over with a master of 2.
    std::array<double, 4> gamma = values.gamma;
    // Gamma {1.2, 1, 1, 1} becomes {0.6, 0.5, 0.5, 2}, whose products with the master are again
    // 1.2, 1 and 1. The lowest checked gamma, 0.1, halves to 0.05 and so stays above zero.
    if (gamma[3] == 1 && (gamma[0] != 1 || gamma[1] != 1 || gamma[2] != 1))
        gamma = {gamma[0] / 2, gamma[1] / 2, gamma[2] / 2, 2};
    primary.m_gamma = rgbm(gamma);
    primary.m_gain = rgbm(values.gain);
    const OCIO::GradingPrimaryTransformRcPtr transform = OCIO::GradingPrimaryTransform::Create(OCIO::GRADING_VIDEO);
    transform->setValue(primary);
    const OCIO::ConstConfigRcPtr config = OCIO::Config::CreateRaw();
    return config->getProcessor(transform)->getOptimizedCPUProcessor(depth, depth, OCIO::OPTIMIZATION_LOSSLESS);
}

// What one value set needs for drawing: the float processor for the 16-bit
// working format (OpenColorIO scales 16-bit codes itself) and the 8-bit tables.
struct Prepared {
    OCIO::ConstCPUProcessorRcPtr sixteen;
    std::array<std::array<quint8, 256>, 3> table{};
};

// Returns null when OpenColorIO refuses the values; that failure is not cached, so the next call
// tries again.
std::shared_ptr<const Prepared> prepared(const VideoPrimaryValues& values)
{
    struct Key {
        VideoPrimaryValues v;
        // A strict order needs numbers that compare, and NaN does not: values must have gone
        // through `checked` before they become a key.
        bool operator<(const Key& o) const
        {
            return std::tie(v.lift, v.gamma, v.gain) < std::tie(o.v.lift, o.v.gamma, o.v.gain);
        }
    };
    static QMutex mutex;
    static std::map<Key, std::shared_ptr<const Prepared>> cache;
    {
        QMutexLocker lock(&mutex);
        if (const auto it = cache.find(Key{values}); it != cache.end())
            return it->second;
    }
    // Built with the mutex released, so a slow build does not hold up other threads. Two threads
    // may build the same set at once; `emplace` then keeps the first and the second caller uses
    // its own equal copy.
    auto made = std::make_shared<Prepared>();
    try {
        made->sixteen = makeProcessor(values, OCIO::BIT_DEPTH_UINT16);
        const OCIO::ConstCPUProcessorRcPtr full = makeProcessor(values, OCIO::BIT_DEPTH_F32);
        // One grey pixel per 8-bit code, so a single pass yields all three tables. This holds only
        // while no channel influences another; a saturation control would break it.
        std::vector<float> ramp(256 * 3);
        for (int i = 0; i < 256; ++i)
            ramp[i * 3] = ramp[i * 3 + 1] = ramp[i * 3 + 2] = float(i) / 255.0f;
        OCIO::PackedImageDesc desc(ramp.data(), 256, 1, 3);
        full->apply(desc);
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c) {
                const float v = ramp[i * 3 + c];
                // Not a number reads as black, as the other kernels write it.
                const float clamped = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
                // Adding 0.5 before the cut rounds to nearest: 0.5 gives 127.5, then 128, and 1.0
                // gives 255.5, cut to 255.
                made->table[c][i] = quint8(int(clamped * 255.0f + 0.5f));
            }
    } catch (const OCIO::Exception&) {
        return nullptr;
    }
    QMutexLocker lock(&mutex);
    // The cache therefore never holds more than 65 sets. Clearing it during a draw is harmless to
    // that draw, whose shared pointer keeps its set alive.
    if (cache.size() > 64)
        cache.clear();
    cache.emplace(Key{values}, made);
    return made;
}

// Only ever raises `moved`, so one flag can gather the result of many calls.
double fit(double v, double low, double high, double fallback, bool& moved)
{
    // Tested first because std::clamp passes NaN through. Infinity also takes the fallback rather
    // than the nearer bound: an infinite gain becomes 1, not 10.
    if (!std::isfinite(v)) {
        moved = true;
        return fallback;
    }
    const double out = std::clamp(v, low, high);
    moved = moved || out != v;
    return out;
}

} // namespace

VideoPrimaryValues checked(const VideoPrimaryValues& values, bool* adjusted)
{
    bool moved = false;
    VideoPrimaryValues out;
    for (int i = 0; i < 4; ++i) {
        out.lift[i] = fit(values.lift[i], -1, 1, 0, moved);
        out.gamma[i] = fit(values.gamma[i], 0.1, 10, 1, moved);
        out.gain[i] = fit(values.gain[i], 0, 10, 1, moved);
    }
    if (adjusted)
        *adjusted = moved;
    return out;
}

std::expected<std::array<float, 3>, QString> applyPixel(const VideoPrimaryValues& values, std::array<float, 3> rgb)
{
    try {
        const OCIO::ConstCPUProcessorRcPtr full = makeProcessor(values, OCIO::BIT_DEPTH_F32);
        full->applyRGB(rgb.data());
        return rgb;
    } catch (const OCIO::Exception& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
}

void apply(QImage& picture, const VideoPrimaryValues& values)
{
    if (picture.isNull() || values.isIdentity())
        return;
    const std::shared_ptr<const Prepared> p = prepared(checked(values));
    if (!p)
        return;
    if (picture.format() == QImage::Format_RGBA64_Premultiplied || picture.format() == QImage::Format_RGBA64) {
        // Grading premultiplied values would move colour with coverage: work on
        // straight alpha and premultiply again.
        const bool premultiplied = picture.format() == QImage::Format_RGBA64_Premultiplied;
        if (premultiplied)
            picture.convertTo(QImage::Format_RGBA64);
        const int width = picture.width();
        FramePool::detach(picture);
        // Taken once before the bands run: the non-const bits() may detach, which must not happen
        // while rows are being written.
        uchar* bits = picture.bits();
        const qsizetype bpl = picture.bytesPerLine();
        const OCIO::ConstCPUProcessorRcPtr processor = p->sixteen;
        PictureBands::forEach(picture.height(), [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                // Describes a single row of 2-byte channels and 8-byte pixels. Stepping by `bpl`
                // outside the descriptor skips any padding at the row's end.
                OCIO::PackedImageDesc desc(bits + bpl * y, width, 1, OCIO::CHANNEL_ORDERING_RGBA,
                                           OCIO::BIT_DEPTH_UINT16, 2, 8, 8 * width);
                processor->apply(desc);
            }
        });
        if (premultiplied)
            picture.convertTo(QImage::Format_RGBA64_Premultiplied);
        return;
    }
    // The tables need straight colour in 8-bit channels. The picture keeps the converted format
    // afterwards.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = picture.width();
    FramePool::detach(picture);
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    const auto& t = p->table;
    PictureBands::forEach(picture.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + bpl * y);
            for (int x = 0; x < width; ++x) {
                const QRgb v = line[x];
                // The top byte passes unchanged. For 0xff804020 the lookups are t[0][128],
                // t[1][64] and t[2][32].
                line[x] = (v & 0xff000000u) | (quint32(t[0][(v >> 16) & 0xffu]) << 16)
                    | (quint32(t[1][(v >> 8) & 0xffu]) << 8) | quint32(t[2][v & 0xffu]);
            }
        }
    });
}

} // namespace oryn::VideoPrimaryGrade
