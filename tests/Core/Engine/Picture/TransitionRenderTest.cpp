#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Engine/Picture/TransitionNodes.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Timeline/Clip.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::psnr;

// Two busy pictures that differ everywhere: a gradient with shapes, and its
// negative turned upside down.
QImage outgoing(QSize size = {160, 90})
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(20, 60, 200));
    g.setColorAt(1, QColor(230, 180, 40));
    painter.fillRect(image.rect(), g);
    painter.setBrush(QColor(250, 250, 250));
    painter.drawEllipse(QRectF(size.width() * 0.2, size.height() * 0.2, size.width() * 0.3, size.height() * 0.5));
    return image;
}

QImage incoming(QSize size = {160, 90})
{
    QImage image = outgoing(size).mirrored(false, true);
    image.invertPixels();
    return image;
}

QImage output(const QImage& working)
{
    return WorkingFrame::toOutput(working);
}

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(TransitionRender, EveryTypeStartsOnTheOutgoingPictureAndEndsOnTheIncomingOne)
{
    const QImage a = outgoing(), b = incoming();
    for (const QString& type : TransitionKernels::types()) {
        SCOPED_TRACE(type.toStdString());
        EXPECT_EQ(output(TransitionKernels::draw(type, a, b, 0)), a.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(output(TransitionKernels::draw(type, a, b, 1)), b.convertToFormat(QImage::Format_RGB32));
        // Bad progress is held to the ends.
        EXPECT_EQ(output(TransitionKernels::draw(type, a, b, std::numeric_limits<double>::quiet_NaN())),
                  a.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(output(TransitionKernels::draw(type, a, b, 7)), b.convertToFormat(QImage::Format_RGB32));
        // Between them something of both, of the frame's size.
        for (double p : {0.25, 0.5, 0.75}) {
            const QImage mid = TransitionKernels::draw(type, a, b, p);
            ASSERT_EQ(mid.size(), a.size()) << p;
        }
        // Registered as a transition node.
        const EffectNode* node = EffectNodeRegistry::shared().find(type, EffectNode::Role::transition);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role, EffectNode::Role::transition);
    }
}

// Black outgoing, white incoming: the incoming picture's share of the frame.
double incomingShare(const QString& type, double p)
{
    const QSize size(96, 54);
    const QImage mixed = output(TransitionKernels::draw(type, solid(size, Qt::black), solid(size, Qt::white), p));
    double sum = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            sum += qGray(mixed.pixel(x, y)) / 255.0;
    return sum / (size.width() * size.height());
}

TEST(TransitionRender, WipesAndIrisesCoverAGrowingArea)
{
    for (const char* type : {"wipe_right", "wipe_left", "wipe_up", "wipe_down", "diagonal", "band_wipe", "checker_wipe",
                             "clock_wipe", "radial_wipe", "center_wipe", "iris_in", "iris_out", "star_iris"}) {
        double previous = 0;
        for (int k = 1; k <= 20; ++k) {
            const double share = incomingShare(QString::fromLatin1(type), k / 20.0);
            EXPECT_GE(share, previous - 1e-9) << type << " at " << k / 20.0;
            previous = share;
        }
        EXPECT_DOUBLE_EQ(previous, 1.0) << type;
        EXPECT_GT(incomingShare(QString::fromLatin1(type), 0.5), 0.05) << type;
        EXPECT_LT(incomingShare(QString::fromLatin1(type), 0.5), 0.95) << type;
    }
}

// A quarter of the way through each straight wipe the incoming picture covers the
// quarter of the frame on the side the wipe starts from.
TEST(TransitionRender, WipesFollowTheirAngle)
{
    const QSize size(96, 54);
    const struct {
        const char* type;
        QPoint covered, open;
    } cases[] = {
        {"wipe_right", {10, 27}, {86, 27}}, {"wipe_left", {86, 27}, {10, 27}}, {"wipe_down", {48, 5}, {48, 49}},
        {"wipe_up", {48, 49}, {48, 5}},     {"diagonal", {3, 3}, {92, 50}},
    };
    for (const auto& c : cases) {
        const QImage mixed = output(
            TransitionKernels::draw(QString::fromLatin1(c.type), solid(size, Qt::black), solid(size, Qt::white), 0.25));
        EXPECT_EQ(qGray(mixed.pixel(c.covered)), 255) << c.type;
        EXPECT_EQ(qGray(mixed.pixel(c.open)), 0) << c.type;
    }
}

TEST(TransitionRender, DipsPassThroughTheirPureColourHalfWay)
{
    const QImage a = outgoing(), b = incoming();
    Clip clip;
    clip.id = QStringLiteral("a");
    const auto at = [&](const char* type, const char* colour) {
        TransitionEffect t;
        t.type = QString::fromLatin1(type);
        t.durationFrames = 10;
        if (colour)
            t.parameters.insert(QStringLiteral("color"), CodableValue(QString::fromLatin1(colour)));
        clip.editDetails().transitionOut = t;
        NodeContext context;
        context.frameSize = a.size();
        context.progress = 0.5;
        return output(TransitionNodes::mix(EffectNodeRegistry::shared(), t.type, clip, WorkingFrame::fromPicture(a),
                                           WorkingFrame::fromPicture(b), context));
    };
    const struct {
        const char* type;
        const char* colour;
        QColor expected;
    } cases[] = {
        {"fade_black", nullptr, Qt::black},
        {"dip_black", nullptr, Qt::black},
        {"fade_white", nullptr, Qt::white},
        {"dip_white", nullptr, Qt::white},
        {"dip_color", "#ff8000", QColor(255, 128, 0)},
        {"dip_color", nullptr, QColor(176, 122, 216)},
        {"dip_color", "not a colour", QColor(176, 122, 216)},
    };
    for (const auto& c : cases) {
        const QImage mixed = at(c.type, c.colour);
        QColor opaque = c.expected;
        opaque.setAlpha(255);
        EXPECT_EQ(mixed, solid(a.size(), opaque)) << c.type << " " << (c.colour ? c.colour : "");
    }
}

TEST(TransitionRender, AnUnknownTypeCutsAtTheMiddle)
{
    const QImage a = WorkingFrame::fromPicture(outgoing()), b = WorkingFrame::fromPicture(incoming());
    Clip clip;
    NodeContext context;
    context.frameSize = a.size();
    for (const auto& [p, expected] : {std::pair{0.49, &a}, std::pair{0.5, &b}}) {
        context.progress = p;
        EXPECT_EQ(TransitionNodes::mix(EffectNodeRegistry::shared(), QStringLiteral("no_such_transition"), clip, a, b,
                                       context),
                  *expected);
    }
    // The browser's templates store the transition's name.
    const EffectNode* named = EffectNodeRegistry::shared().find(QStringLiteral("Transition:Wipe Left"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->type, QStringLiteral("wipe_left"));
}

// ffmpeg's xfade draws some of the same transitions: on two testsrc2 variants, at
// ten instants of a one-second transition, both pictures agree.
QList<QImage> rawFrames(const QString& path, QSize size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
    QList<QImage> frames;
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
        QImage image(reinterpret_cast<const uchar*>(bytes.constData() + at), size.width(), size.height(),
                     size.width() * 3, QImage::Format_RGB888);
        frames.append(image.convertToFormat(QImage::Format_RGB32));
    }
    return frames;
}

TEST(TransitionRender, AgreesWithFfmpegsXfade)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QSize size(320, 180);
    const QString first = QStringLiteral("testsrc2=s=320x180:r=25:d=1.2,format=rgb24");
    const QString second = QStringLiteral("testsrc2=s=320x180:r=25:d=1.2,negate,hflip,format=rgb24");
    const auto raw = [&](const QString& name, const QStringList& arguments) {
        return fixtures.make(name, [&](const QString& out) {
            return MediaFixtures::ffmpeg(arguments + QStringList{"-f", "rawvideo", "-pix_fmt", "rgb24", out});
        });
    };
    const QList<QImage> as = rawFrames(raw("xfade_a_v1.rgb", {"-f", "lavfi", "-i", first}), size);
    const QList<QImage> bs = rawFrames(raw("xfade_b_v1.rgb", {"-f", "lavfi", "-i", second}), size);
    ASSERT_GE(as.size(), 25);
    ASSERT_GE(bs.size(), 25);
    const struct {
        const char* type;
        const char* xfade;
    } cases[] = {
        {"crossfade", "fade"},      {"wipe_left", "wipeleft"},  {"wipe_right", "wiperight"},  {"wipe_up", "wipeup"},
        {"wipe_down", "wipedown"},  {"push_left", "slideleft"}, {"push_right", "slideright"}, {"push_up", "slideup"},
        {"push_down", "slidedown"}, {"iris_in", "circleopen"},  {"iris_out", "circleclose"},  {"clock_wipe", "radial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString name = QStringLiteral("xfade_%1_v1.rgb").arg(QLatin1String(c.xfade));
        const QList<QImage> reference =
            rawFrames(raw(name,
                          {"-f", "lavfi", "-i", first, "-f", "lavfi", "-i", second, "-filter_complex",
                           QStringLiteral("[0][1]xfade=transition=%1:duration=1:offset=0,format=rgb24")
                               .arg(QLatin1String(c.xfade))}),
                      size);
        ASSERT_GE(reference.size(), 25);
        for (int n = 2; n <= 20; n += 2) {
            const double p = n / 25.0;
            const QImage drawn = output(TransitionKernels::draw(QString::fromLatin1(c.type), as[n], bs[n], p));
            EXPECT_GE(psnr(drawn, reference[n]), 35.0) << "frame " << n;
        }
    }
}

} // namespace
} // namespace oryn
