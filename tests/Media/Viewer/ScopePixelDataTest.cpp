// Scopes of colour bars: each bar's luma on the waveform, its chroma on the
// vectorscope and the histograms' bins.

#include "Media/Viewer/ScopePixelData.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace oryn {
namespace {

struct Bar {
    QColor colour;
    double luma;
    double cb;
    double cr;
};

// Full-intensity bars and their BT.709 luma and chroma.
const QList<Bar> kBars = {
    {QColor(255, 255, 255), 1.0, 0.0, 0.0},        {QColor(255, 255, 0), 0.9278, -0.5, 0.0459},
    {QColor(0, 255, 255), 0.7874, 0.1146, -0.5},   {QColor(0, 255, 0), 0.7152, -0.3854, -0.4542},
    {QColor(255, 0, 255), 0.2848, 0.3854, 0.4542}, {QColor(255, 0, 0), 0.2126, -0.1146, 0.5},
    {QColor(0, 0, 255), 0.0722, 0.5, -0.0459},     {QColor(0, 0, 0), 0.0, 0.0, 0.0},
};

QImage bars()
{
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter p(&image);
    for (int i = 0; i < kBars.size(); ++i)
        p.fillRect(i * 40, 0, 40, 180, kBars[i].colour);
    return image;
}

TEST(ScopePixelData, ColourBarsGiveTheirKnownLumaAndChroma)
{
    const ScopePixelData data = ScopePixelData::analyze(bars(), 8, 4);
    ASSERT_EQ(data.waveformRows.size(), 8);
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(data.waveformRows[i].size(), 4);
        EXPECT_NEAR(data.waveformRows[i][0], kBars[i].luma, 0.001) << i;
    }
    // Columns 0 and 4 feed the vectorscope: white then magenta.
    bool sawMagenta = false;
    for (const QPointF& p : data.vectorscopePoints)
        sawMagenta |= std::abs(p.x() - kBars[4].cb) < 0.001 && std::abs(p.y() - kBars[4].cr) < 0.001;
    EXPECT_TRUE(sawMagenta);
    const ScopePixelData full = ScopePixelData::analyze(bars(), 64, 8);
    for (const Bar& b : kBars) {
        bool found = false;
        for (const QPointF& p : full.vectorscopePoints)
            found |= std::abs(p.x() - b.cb) < 0.001 && std::abs(p.y() - b.cr) < 0.001;
        EXPECT_TRUE(found) << b.colour.name().toStdString();
    }
    // Eight equal bars: every channel is 0 in half the picture and 255 in the other half.
    ASSERT_EQ(data.paradeR.size(), 256);
    EXPECT_DOUBLE_EQ(data.paradeR[0], 1.0);
    EXPECT_DOUBLE_EQ(data.paradeR[255], 1.0);
    EXPECT_DOUBLE_EQ(data.paradeG[128], 0.0);
    // Luma bins: eight bars of equal size, one bin each.
    int filled = 0;
    for (double v : data.histogram)
        filled += v > 0 ? 1 : 0;
    EXPECT_EQ(filled, 8);
    EXPECT_TRUE(ScopePixelData::analyze(QImage()).histogram.isEmpty());
}

} // namespace
} // namespace oryn
