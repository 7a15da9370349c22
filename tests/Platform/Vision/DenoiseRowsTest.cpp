#include "Platform/Vision/DenoiseRows.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
} // namespace oryn
