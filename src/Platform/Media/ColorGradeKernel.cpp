#include "Platform/Media/ColorGradeKernel.h"

#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/FramePool.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace oryn::ColorGradeKernel {

namespace {

constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;
// Strength of the tone curves: below 3 keeps both curves monotonic for every
// amount in 0…1 (their slope never drops below 1 - amount × k / 3).
constexpr float kToneStrength = 1.5f;

float luma(const std::array<float, 3>& c)
{
    return kLumaR * c[0] + kLumaG * c[1] + kLumaB * c[2];
}

struct Prepared {
    GradeSettings s;
    /// Exposure times white balance, per channel, in linear light.
    float gain[3] = {1.0f, 1.0f, 1.0f};
    float hue[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

Prepared prepare(const GradeSettings& settings)
{
    Prepared p;
    p.s = settings;
    const double exposure = settings.exposureEnabled ? std::exp2(settings.exposureEV) : 1.0;
    const double balance[3] = {settings.redGain, settings.greenGain, settings.blueGain};
    for (int i = 0; i < 3; ++i)
        p.gain[i] = static_cast<float>(exposure * (settings.whiteBalanceEnabled ? balance[i] : 1.0));
    if (settings.hueEnabled) {
        // Rodrigues rotation about the unit grey axis (1, 1, 1) / √3.
        const double c = std::cos(settings.hueAngle);
        const double s = std::sin(settings.hueAngle);
        const double k = 1.0 / 3.0;
        const double r = std::sqrt(k);
        const double a = c + (1 - c) * k;
        const double b = (1 - c) * k - s * r;
        const double d = (1 - c) * k + s * r;
        const double m[3][3] = {{a, b, d}, {d, a, b}, {b, d, a}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                p.hue[i][j] = static_cast<float>(m[i][j]);
    }
    return p;
}

// The per-pixel definition of the grade. The row path below runs the same
// operations in the same order on whole arrays; the two must agree to the bit.
std::array<float, 3> gradeStages(std::array<float, 3> c, const Prepared& p)
{
    const GradeSettings& s = p.s;
    if (s.exposureEnabled || s.whiteBalanceEnabled) {
        for (int i = 0; i < 3; ++i)
            c[i] = linearToSrgb(srgbToLinear(c[i]) * p.gain[i]);
    }
    if (s.colorControlsEnabled) {
        const float y = luma(c);
        const float sat = static_cast<float>(s.saturation);
        const float bright = static_cast<float>(s.brightness);
        const float con = static_cast<float>(s.contrast);
        for (float& v : c) {
            v = y + (v - y) * sat;
            v += bright;
            v = (v - 0.5f) * con + 0.5f;
        }
    }
    if (s.highlightShadowEnabled) {
        const float y = luma(c);
        const float yc = std::clamp(y, 0.0f, 1.0f);
        const float lift = static_cast<float>(s.shadowAmount) * kToneStrength * yc * (1 - yc) * (1 - yc);
        const float pull = static_cast<float>(1.0 - s.highlightAmount) * kToneStrength * yc * yc * (1 - yc);
        const float target = y + lift - pull;
        if (y > 1e-6f) {
            const float ratio = target / y;
            for (float& v : c)
                v *= ratio;
        } else {
            for (float& v : c)
                v += target - y;
        }
    }
    if (s.hueEnabled) {
        const std::array<float, 3> in = c;
        for (int i = 0; i < 3; ++i)
            c[i] = p.hue[i][0] * in[0] + p.hue[i][1] * in[1] + p.hue[i][2] * in[2];
    }
    return c;
}

// The row path: pixels are unpacked a chunk at a time into three float arrays,
// each enabled stage then runs as its own loop without branches over the whole
// chunk, and the result is packed back. Every stage loop has a fixed trip count,
// so the compiler turns it into straight vector code; the stage switches are
// tested once per chunk, not per pixel.

// 128 pixels: three 512-byte channel arrays stay in L1, and 1920 splits evenly.
constexpr int kChunk = 128;

// Everything a row needs, worked out once per call and shared by all workers.
struct RowPlan {
    // White balance and exposure are per component and come first, so for 8-bit
    // input they are one table per channel.
    alignas(64) float first[3][256];
    bool colorControls = false;
    bool highlightShadow = false;
    bool hue = false;
    float saturation = 1.0f;
    float brightness = 0.0f;
    float contrast = 1.0f;
    float liftScale = 0.0f; // shadow amount × tone strength
    float pullScale = 0.0f; // (1 - highlight amount) × tone strength
    float m[3][3] = {};
};

RowPlan makeRowPlan(const Prepared& p)
{
    RowPlan plan;
    const bool gains = p.s.exposureEnabled || p.s.whiteBalanceEnabled;
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 256; ++i) {
            const float v = static_cast<float>(i) / 255.0f;
            plan.first[ch][i] = gains ? linearToSrgb(srgbToLinear(v) * p.gain[ch]) : v;
        }
    plan.colorControls = p.s.colorControlsEnabled;
    plan.highlightShadow = p.s.highlightShadowEnabled;
    plan.hue = p.s.hueEnabled;
    plan.saturation = static_cast<float>(p.s.saturation);
    plan.brightness = static_cast<float>(p.s.brightness);
    plan.contrast = static_cast<float>(p.s.contrast);
    // The per-pixel form multiplies left to right, so these leading products are exact hoists.
    plan.liftScale = static_cast<float>(p.s.shadowAmount) * kToneStrength;
    plan.pullScale = static_cast<float>(1.0 - p.s.highlightAmount) * kToneStrength;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            plan.m[i][j] = p.hue[i][j];
    return plan;
}

struct Channels {
    alignas(32) float r[kChunk];
    alignas(32) float g[kChunk];
    alignas(32) float b[kChunk];
};

// std::clamp(v, 0, 1) written on values: the same result for every input (NaN and
// -0 included), but without the references that keep the loops from vectorising.
[[gnu::always_inline]] inline float clamp01(float v)
{
    v = v < 0.0f ? 0.0f : v;
    return 1.0f < v ? 1.0f : v;
}

[[gnu::always_inline]] inline void colorControls(Channels& c, const RowPlan& plan)
{
    const float sat = plan.saturation;
    const float bright = plan.brightness;
    const float con = plan.contrast;
    for (int i = 0; i < kChunk; ++i) {
        const float y = kLumaR * c.r[i] + kLumaG * c.g[i] + kLumaB * c.b[i];
        float r = y + (c.r[i] - y) * sat;
        float g = y + (c.g[i] - y) * sat;
        float b = y + (c.b[i] - y) * sat;
        r += bright;
        g += bright;
        b += bright;
        c.r[i] = (r - 0.5f) * con + 0.5f;
        c.g[i] = (g - 0.5f) * con + 0.5f;
        c.b[i] = (b - 0.5f) * con + 0.5f;
    }
}

[[gnu::always_inline]] inline void highlightShadow(Channels& c, const RowPlan& plan)
{
    const float liftScale = plan.liftScale;
    const float pullScale = plan.pullScale;
    for (int i = 0; i < kChunk; ++i) {
        const float y = kLumaR * c.r[i] + kLumaG * c.g[i] + kLumaB * c.b[i];
        const float yc = clamp01(y);
        const float lift = liftScale * yc * (1 - yc) * (1 - yc);
        const float pull = pullScale * yc * yc * (1 - yc);
        const float target = y + lift - pull;
        // Both outcomes are worked out and one is kept: a select, not a branch.
        // The quotient of a near-black pixel is computed and thrown away.
        const bool scale = y > 1e-6f;
        const float ratio = target / y;
        const float offset = target - y;
        c.r[i] = scale ? c.r[i] * ratio : c.r[i] + offset;
        c.g[i] = scale ? c.g[i] * ratio : c.g[i] + offset;
        c.b[i] = scale ? c.b[i] * ratio : c.b[i] + offset;
    }
}

[[gnu::always_inline]] inline void hueRotation(Channels& c, const RowPlan& plan)
{
    const float(&m)[3][3] = plan.m;
    for (int i = 0; i < kChunk; ++i) {
        const float r = c.r[i], g = c.g[i], b = c.b[i];
        c.r[i] = m[0][0] * r + m[0][1] * g + m[0][2] * b;
        c.g[i] = m[1][0] * r + m[1][1] * g + m[1][2] * b;
        c.b[i] = m[2][0] * r + m[2][1] * g + m[2][2] * b;
    }
}

// Round half up; the clamped value is never negative, so this is lround without the call.
[[gnu::always_inline]] inline quint32 toByte(float v)
{
    return static_cast<quint32>(static_cast<int>(clamp01(v) * 255.0f + 0.5f)) & 0xffu;
}

// `Count` is kChunk for whole chunks (a fixed trip count that vectorises) or 0 for
// the row's tail, whose length `n` is only known at run time.
template <int Count>
[[gnu::always_inline]] inline void gradeChunk(QRgb* px, int n, Channels& c, const RowPlan& plan)
{
    const int count = Count > 0 ? Count : n;
    for (int i = 0; i < count; ++i) {
        const QRgb v = px[i];
        c.r[i] = plan.first[0][(v >> 16) & 0xffu];
        c.g[i] = plan.first[1][(v >> 8) & 0xffu];
        c.b[i] = plan.first[2][v & 0xffu];
    }
    if (plan.colorControls)
        colorControls(c, plan);
    if (plan.highlightShadow)
        highlightShadow(c, plan);
    if (plan.hue)
        hueRotation(c, plan);
    for (int i = 0; i < count; ++i)
        px[i] = (px[i] & 0xff000000u) | (toByte(c.r[i]) << 16) | (toByte(c.g[i]) << 8) | toByte(c.b[i]);
}

// The hot loop: one copy for AVX2 (eight floats a step) and one for any x86-64,
// picked once when the program loads.
__attribute__((target_clones("avx2", "default"))) void gradeRow(QRgb* line, int width, const RowPlan& plan)
{
    Channels c;
    int x = 0;
    for (; x + kChunk <= width; x += kChunk)
        gradeChunk<kChunk>(line + x, kChunk, c, plan);
    if (x < width) {
        // The stages run over the whole chunk; keep the unused tail defined.
        std::fill(std::begin(c.r), std::end(c.r), 0.0f);
        std::fill(std::begin(c.g), std::end(c.g), 0.0f);
        std::fill(std::begin(c.b), std::end(c.b), 0.0f);
        gradeChunk<0>(line + x, width - x, c, plan);
    }
}

void gradeRows(uchar* bits, qsizetype bytesPerLine, int width, const RowPlan& plan, int firstRow, int endRow)
{
    for (int y = firstRow; y < endRow; ++y)
        gradeRow(reinterpret_cast<QRgb*>(bits + y * bytesPerLine), width, plan);
}

// One picture's rows, cut into bands that whoever comes first claims: the caller
// and any threads of the shared compute pool that pick up the job. The caller always works too, so a
// job finishes even when every pool thread is busy with other callers' pictures,
// and it only ever waits for bands that are already being graded.
struct BandJob {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    int rows = 0;
    int bands = 0;
    // Lives on the caller's stack; read only by a thread that claimed a band,
    // and the caller waits for every claimed band before it returns.
    const RowPlan* plan = nullptr;
    std::atomic<int> next{0};
    std::atomic<int> done{0};

    void work()
    {
        int finished = 0;
        for (int band = next.fetch_add(1, std::memory_order_relaxed); band < bands;
             band = next.fetch_add(1, std::memory_order_relaxed)) {
            gradeRows(bits, bytesPerLine, width, *plan, int(qint64(rows) * band / bands),
                      int(qint64(rows) * (band + 1) / bands));
            ++finished;
        }
        // Release: the rows written here are visible to the caller once it sees the count.
        if (finished > 0 && done.fetch_add(finished, std::memory_order_acq_rel) + finished == bands)
            done.notify_all();
    }

    void waitUntilDone()
    {
        for (int seen = done.load(std::memory_order_acquire); seen != bands;
             seen = done.load(std::memory_order_acquire))
            done.wait(seen, std::memory_order_acquire);
    }
};

bool prepareImage(QImage& image)
{
    if (image.isNull())
        return false;
    // Premultiplied pixels would grade colour and coverage together; work unpremultiplied.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return true;
}

} // namespace

float srgbToLinear(float v)
{
    const float a = std::abs(v);
    const float l = a <= 0.04045f ? a / 12.92f : std::pow((a + 0.055f) / 1.055f, 2.4f);
    return std::copysign(l, v);
}

float linearToSrgb(float v)
{
    const float a = std::abs(v);
    const float e = a <= 0.0031308f ? a * 12.92f : 1.055f * std::pow(a, 1.0f / 2.4f) - 0.055f;
    return std::copysign(e, v);
}

std::array<float, 3> gradePixel(std::array<float, 3> rgb, const GradeSettings& settings)
{
    if (settings.isIdentity())
        return rgb;
    return gradeStages(rgb, prepare(settings));
}

void apply(QImage& image, const GradeSettings& settings)
{
    applyParallel(image, settings, 1);
}

void applyParallel(QImage& image, const GradeSettings& settings, int threads)
{
    if (settings.isIdentity() || !prepareImage(image))
        return;
    const RowPlan plan = makeRowPlan(prepare(settings));
    const int rows = image.height();
    const int workers = std::clamp(threads, 1, std::max(1, rows));
    // Detach once on this thread, into pooled memory; the workers then share one
    // unshared buffer.
    FramePool::detach(image);
    uchar* bits = image.bits();
    const qsizetype bpl = image.bytesPerLine();
    const int width = image.width();
    if (workers == 1) {
        gradeRows(bits, bpl, width, plan, 0, rows);
        return;
    }
    auto job = std::make_shared<BandJob>();
    job->bits = bits;
    job->bytesPerLine = bpl;
    job->width = width;
    job->rows = rows;
    // A few bands per worker, so a worker that lost its core to the encoder for a
    // while leaves its share to the others instead of holding up the picture.
    job->bands = std::min(rows, workers * 4);
    job->plan = &plan;
    // Offers beyond the bands still free find nothing to claim and return at once.
    for (int i = std::min(workers - 1, WorkPools::computeThreads()); i > 0; --i)
        WorkPools::startCompute([job] { job->work(); });
    job->work();
    job->waitUntilDone();
}

} // namespace oryn::ColorGradeKernel
