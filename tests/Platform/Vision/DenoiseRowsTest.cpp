#include "Platform/Vision/DenoiseRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace oryn {
namespace {

int clamped(int v)
{
    return std::clamp(v, 0, 255);
}

// Every Y'CbCr triple goes back to the RGB that full-range BT.601 in 14-bit fixed
// point gives it, rounded and clamped, whichever way the row is split into vectors
// and what is left of them: rows of every width from 1 to 40 cover each remainder,
// then rows of all 65536 chroma pairs for each luma level.
TEST(DenoiseRows, PlanesComeBackAsTheFixedPointConversionGivesEachLevel)
{
    const auto expected = [](int l, int cb, int cr) {
        const int u = cb - 128, v = cr - 128, lifted = l << 14, half = 1 << 13;
        const int b = clamped((lifted + 29049 * u + half) >> 14);
        const int g = clamped((lifted - 11698 * v - 5636 * u + half) >> 14);
        const int r = clamped((lifted + 22987 * v + half) >> 14);
        return 0xff000000u | std::uint32_t(r << 16) | std::uint32_t(g << 8) | std::uint32_t(b);
    };
    const auto check = [&](const std::vector<unsigned char>& y, const std::vector<unsigned char>& cb,
                           const std::vector<unsigned char>& cr) {
        std::vector<std::uint32_t> out(y.size() + 1, 0u);
        DenoiseRows::rgbOfRow(y.data(), cb.data(), cr.data(), int(y.size()), out.data());
        for (std::size_t x = 0; x < y.size(); ++x)
            ASSERT_EQ(out[x], expected(y[x], cb[x], cr[x])) << "Y'CbCr " << int(y[x]) << ", " << int(cb[x]) << ", "
                                                            << int(cr[x]) << " at " << x << " of " << y.size();
        ASSERT_EQ(out[y.size()], 0u) << "nothing past the row";
    };
    for (int width = 1; width <= 40; ++width) {
        const auto size = static_cast<std::size_t>(width);
        std::vector<unsigned char> y(size), cb(size), cr(size);
        for (int x = 0; x < width; ++x) {
            y[std::size_t(x)] = static_cast<unsigned char>((x * 97 + width) % 256);
            cb[std::size_t(x)] = static_cast<unsigned char>((x * 53 + 3 * width) % 256);
            cr[std::size_t(x)] = static_cast<unsigned char>((x * 181 + 7 * width) % 256);
        }
        ASSERT_NO_FATAL_FAILURE(check(y, cb, cr));
    }
    std::vector<unsigned char> y(65536), cb(65536), cr(65536);
    for (int i = 0; i < 65536; ++i) {
        cb[std::size_t(i)] = static_cast<unsigned char>(i & 255);
        cr[std::size_t(i)] = static_cast<unsigned char>(i >> 8);
    }
    for (int l = 0; l < 256; ++l) {
        std::fill(y.begin(), y.end(), static_cast<unsigned char>(l));
        ASSERT_NO_FATAL_FAILURE(check(y, cb, cr));
    }
}

// Every RGB colour goes into the Y'CbCr levels that full-range BT.601 in 14-bit
// fixed point gives it, rounded and clamped, whichever way the row is split into
// vectors: rows of every width from 1 to 40, then all 65536 red and green pairs for
// each blue level.
TEST(DenoiseRows, ColoursGoIntoPlanesAsTheFixedPointConversionGivesEachLevel)
{
    const auto expected = [](std::uint32_t pixel) {
        const int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff), b = int(pixel & 0xff);
        const int half = 1 << 13, centre = (128 << 14) + half;
        const int l = (4899 * r + 9617 * g + 1868 * b + half) >> 14;
        return std::array<int, 3>{l, clamped(((b - l) * 9241 + centre) >> 14),
                                  clamped(((r - l) * 11682 + centre) >> 14)};
    };
    const auto check = [&](const std::vector<std::uint32_t>& rgb) {
        const std::size_t n = rgb.size();
        std::vector<unsigned char> y(n + 1, 7), cb(n + 1, 7), cr(n + 1, 7);
        DenoiseRows::planesOfRow(rgb.data(), int(n), y.data(), cb.data(), cr.data());
        for (std::size_t x = 0; x < n; ++x) {
            const std::array<int, 3> want = expected(rgb[x]);
            ASSERT_EQ((std::array<int, 3>{y[x], cb[x], cr[x]}), want)
                << "RGB " << std::hex << (rgb[x] & 0xffffff) << std::dec << " at " << x << " of " << n;
        }
        ASSERT_EQ((std::array<int, 3>{y[n], cb[n], cr[n]}), (std::array<int, 3>{7, 7, 7})) << "nothing past the row";
    };
    for (int width = 1; width <= 40; ++width) {
        std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x)
            rgb[std::size_t(x)] = 0xff000000u | std::uint32_t((x * 2654435761u + std::uint32_t(width)) & 0xffffffu);
        ASSERT_NO_FATAL_FAILURE(check(rgb));
    }
    std::vector<std::uint32_t> rgb(65536);
    for (std::uint32_t b = 0; b < 256; ++b) {
        for (std::uint32_t i = 0; i < 65536; ++i)
            rgb[i] = 0xff000000u | (i << 8) | b;
        ASSERT_NO_FATAL_FAILURE(check(rgb));
    }
}

// A file's code values make the RGB its own matrix and range give them, within a
// level of the exact conversion: black and white of either range, the primaries of
// BT.709 and BT.601 at video range, and a saturated colour at full range.
TEST(DenoiseRows, CodeValuesBecomeTheRgbOfTheirMatrixAndRange)
{
    struct Case {
        const char* name;
        double kr, kb;
        bool fullRange;
        int y, cb, cr;
    };
    const Case cases[] = {
        {"709 black", 0.2126, 0.0722, false, 16, 128, 128},    {"709 white", 0.2126, 0.0722, false, 235, 128, 128},
        {"709 red", 0.2126, 0.0722, false, 63, 102, 240},      {"709 green", 0.2126, 0.0722, false, 173, 42, 26},
        {"709 blue", 0.2126, 0.0722, false, 32, 240, 118},     {"601 red", 0.299, 0.114, false, 81, 90, 240},
        {"601 grey", 0.299, 0.114, false, 126, 128, 128},      {"601 full black", 0.299, 0.114, true, 0, 128, 128},
        {"601 full white", 0.299, 0.114, true, 255, 128, 128}, {"601 full orange", 0.299, 0.114, true, 151, 43, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double kg = 1 - c.kr - c.kb;
        const double ys = c.fullRange ? c.y : (c.y - 16) * 255.0 / 219.0;
        const double cs = c.fullRange ? 1.0 : 255.0 / 224.0;
        const double u = (c.cb - 128) * cs, v = (c.cr - 128) * cs;
        const double r = ys + 2 * (1 - c.kr) * v, b = ys + 2 * (1 - c.kb) * u;
        const double g = ys - 2 * c.kb * (1 - c.kb) / kg * u - 2 * c.kr * (1 - c.kr) / kg * v;
        const DenoiseRows::CodeMatrix m = DenoiseRows::CodeMatrix::of(c.kr, c.kb, c.fullRange);
        // A row long enough for any vector width, every pixel the same, and one
        // word past it that must stay as it is.
        const int width = 37;
        const std::vector<unsigned char> y(width, (unsigned char)c.y), cb(width, (unsigned char)c.cb),
            cr(width, (unsigned char)c.cr);
        std::vector<std::uint32_t> out(width + 1, 0u);
        DenoiseRows::rgbOfCodeRow(y.data(), cb.data(), cr.data(), width, m, out.data());
        for (int x = 0; x < width; ++x) {
            EXPECT_NEAR(int((out[x] >> 16) & 0xff), std::clamp(r, 0.0, 255.0), 1.0) << x;
            EXPECT_NEAR(int((out[x] >> 8) & 0xff), std::clamp(g, 0.0, 255.0), 1.0) << x;
            EXPECT_NEAR(int(out[x] & 0xff), std::clamp(b, 0.0, 255.0), 1.0) << x;
            EXPECT_EQ(out[x] >> 24, 0xffu) << x;
        }
        EXPECT_EQ(out[width], 0u) << "nothing past the row";
    }
}

} // namespace
} // namespace oryn
