/*
 * Checks the steps that turn layers into a finished frame: dissolving two pictures, laying the
 * result over black, drawing the generators and applying a clip's grade. Pictures enter through
 * WorkingFrame::fromPicture() or straight from a kernel, and toOutput() brings most results back
 * to 8 bits, so the expected values can be plain RGB numbers.
 */
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace oryn {
namespace {

QImage flat(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

Effect gradeOf(double exposure, bool enabled = true)
{
    Effect e;
    e.type = EffectTypeName::colorGrade;
    e.enabled = enabled;
    e.parameters.insert(QStringLiteral("exposure"), exposure);
    return e;
}

TEST(LayerNodes, CrossDissolveMixesAndKeepsEqualPicturesExact)
{
    const QImage a = WorkingFrame::fromPicture(flat(QSize(8, 4), QColor(200, 100, 0)));
    const QImage b = WorkingFrame::fromPicture(flat(QSize(8, 4), QColor(0, 100, 200)));
    // At either end the mix must return that picture exactly, so a dissolve starts and stops
    // without a jump.
    EXPECT_EQ(LayerNodes::crossDissolve(a, b, 0.0), a);
    EXPECT_EQ(LayerNodes::crossDissolve(a, b, 1.0), b);
    // The two weights add up to 1, so mixing a picture with itself at an uneven amount must not
    // shift any value.
    EXPECT_EQ(WorkingFrame::toOutput(LayerNodes::crossDissolve(a, a, 0.37)), WorkingFrame::toOutput(a));
    const QRgb mid = WorkingFrame::toOutput(LayerNodes::crossDissolve(a, b, 0.5)).pixel(3, 2);
    EXPECT_EQ(qRed(mid), 100);
    EXPECT_EQ(qGreen(mid), 100);
    EXPECT_EQ(qBlue(mid), 100);
    // At 0.25 three quarters of the first picture remain: red is 200 * 0.75 = 150 and blue is 200
    // * 0.25 = 50.
    const QRgb quarter = WorkingFrame::toOutput(LayerNodes::crossDissolve(a, b, 0.25)).pixel(0, 0);
    EXPECT_EQ(qRed(quarter), 150);
    EXPECT_EQ(qBlue(quarter), 50);
}

// The finished frame is the working frame laid over opaque black: every alpha,
// every 16-bit value, rounded once to 8 bits, over more rows than one band.
TEST(LayerNodes, TheFinishedFrameIsTheWorkingFrameOverBlack)
{
    QImage working(QSize(37, 300), WorkingFrame::kFormat);
    quint32 seed = 12345;
    // A small generator with a fixed start, wrapping at 32 bits. Its upper 16 bits are used below,
    // as the low bits of such a sequence repeat quickly.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < working.height(); ++y) {
        auto* line = reinterpret_cast<QRgba64*>(working.scanLine(y));
        for (int x = 0; x < working.width(); ++x) {
            const quint16 alpha = quint16(next() >> 16);
            // Scaling by alpha keeps each channel at or below it, as premultiplied pixels need.
            const auto channel = [&] { return quint16(quint64(next() >> 16) * alpha / 0xffff); };
            line[x] = QRgba64::fromRgba64(channel(), channel(), channel(), alpha);
        }
    }
    QImage overBlack(working.size(), WorkingFrame::kFormat);
    overBlack.fill(Qt::black);
    {
        // The braces end the painter before its image is read below.
        QPainter painter(&overBlack);
        painter.drawImage(0, 0, working);
    }
    EXPECT_EQ(WorkingFrame::toOutput(working), overBlack.convertToFormat(QImage::Format_RGB32));
}

TEST(LayerNodes, GeneratorsFillTheFrame)
{
    // A width of 70 gives each of the seven bars ten columns, so i * 10 + 5 samples inside a bar,
    // away from its edges.
    const NodeContext context{QSize(70, 20), QSizeF(70, 20)};
    const EffectNodeRegistry& r = EffectNodeRegistry::shared();
    EffectValues red;
    // Only red is given, so the exact red expected below also shows that the unset green and blue
    // count as 0.
    red.insert(QStringLiteral("colourRed"), 1.0);
    const QImage solid = WorkingFrame::toOutput(r.find(QStringLiteral("Solid Color"))->kernel({}, red, context));
    EXPECT_EQ(solid.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(solid.pixel(69, 19), qRgb(255, 0, 0));
    const QImage black = WorkingFrame::toOutput(r.find(QStringLiteral("Black"))->kernel({}, {}, context));
    EXPECT_EQ(black.pixel(35, 10), qRgb(0, 0, 0));
    const QImage bars = WorkingFrame::toOutput(r.find(QStringLiteral("Color Bars"))->kernel({}, {}, context));
    const QList<QRgb> expected{qRgb(191, 191, 191), qRgb(191, 191, 0), qRgb(0, 191, 191), qRgb(0, 191, 0),
                               qRgb(191, 0, 191),   qRgb(191, 0, 0),   qRgb(0, 0, 191)};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bars.pixel(i * 10 + 5, 10), expected[i]) << i;
    const QImage ramp = WorkingFrame::toOutput(r.find(QStringLiteral("Gradient"))->kernel({}, {}, context));
    EXPECT_GT(qBlue(ramp.pixel(5, 0)), qBlue(ramp.pixel(5, 19)));
}

TEST(LayerNodes, OnlyTheFirstEnabledGradeDraws)
{
    const QImage grey = flat(QSize(4, 4), QColor(100, 100, 100));
    const NodeContext context{QSize(4, 4), QSizeF(4, 4)};
    const EffectNodeRegistry& r = EffectNodeRegistry::shared();
    const QImage once = LayerNodes::applyEffects(grey, {gradeOf(50)}, true, context, r);
    EXPECT_GT(qRed(once.pixel(1, 1)), 100);
    // The disabled grade of -80 is passed over, the first 50 is applied and the second adds
    // nothing, so the result equals a single grade of 50.
    EXPECT_EQ(LayerNodes::applyEffects(grey, {gradeOf(-80, false), gradeOf(50), gradeOf(50)}, true, context, r), once);
    // Grades run on the decoded picture, not on the placed one.
    EXPECT_EQ(LayerNodes::applyEffects(grey, {gradeOf(50)}, false, context, r), grey);
}

} // namespace
} // namespace oryn
