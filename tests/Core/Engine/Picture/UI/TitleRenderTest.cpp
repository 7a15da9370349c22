// Titles drawn by the text node, held to ffmpeg's drawtext with the same font file,
// size, position and colour. Text needs the GUI application's fonts: these run in
// the widget test program.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/TitleFonts.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Platform/Media/VideoPicture.h"

extern "C" {
#include <libavutil/frame.h>
}
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

constexpr QSize kFrame(640, 360);

QString fontFile(const QString& family)
{
    QProcess fc;
    fc.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"), family});
    fc.waitForFinished(600'000);
    return QString::fromLocal8Bit(fc.readAllStandardOutput()).trimmed();
}

// One frame of black with ffmpeg's drawtext over it (RGB throughout).
QImage drawtext(const QString& options)
{
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("f.rgb"));
    const QString filter = QStringLiteral("format=rgb24,drawtext=") + options;
    if (!test::MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", QStringLiteral("color=c=black:s=%1x%2:d=1").arg(kFrame.width()).arg(kFrame.height()),
             "-vf", filter, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", raw}))
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() != qsizetype(kFrame.width()) * kFrame.height() * 3)
        return {};
    return QImage(reinterpret_cast<const uchar*>(bytes.constData()), kFrame.width(), kFrame.height(),
                  kFrame.width() * 3, QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

QImage ours(const QString& text, const TitleStyle& style, QSize frame = kFrame, QSize project = kFrame)
{
    const NodeContext context{frame, QSizeF(project)};
    QImage out(frame, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter(&out).drawImage(0, 0, LayerNodes::title(text, style, context));
    return out;
}

template <class Test>
QRect inked(const QImage& image, Test test)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(QColor(image.pixel(x, y))))
                box |= QRect(x, y, 1, 1);
    return box;
}

QRect anyInk(const QImage& image)
{
    return inked(image, [](const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) > 60; });
}

template <class Test>
qsizetype countOf(const QImage& image, Test test)
{
    qsizetype n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(QColor(image.pixel(x, y))) ? 1 : 0;
    return n;
}

class TitleRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        family = TitleFonts::resolvedFamily(QStringLiteral("HelveticaNeue"));
        file = fontFile(family);
        if (!QFile::exists(file))
            GTEST_SKIP() << "no font file for " << family.toStdString();
    }
    TitleStyle base() const
    {
        TitleStyle s;
        s.fontSize = 48;
        s.posY = 0.5;
        return s;
    }
    QString drawtextFor(const TitleStyle& s, const QString& extra = {}) const
    {
        // drawtext places the text's top left; ours centres its line box on
        // (posX, posY): the horizontal centring is the same, the vertical one is
        // compared by size only.
        return QStringLiteral("fontfile=%1:text=Harbour:fontsize=%2:fontcolor=0x%3:x=(w-text_w)/2:y=150")
                   .arg(file)
                   .arg(s.fontSize)
                   .arg(s.colorHex.mid(1))
            + extra;
    }
    QString family;
    QString file;
};

TEST_F(TitleRender, TheHelveticaNameDrawsWithAFreeMetricCompatibleSans)
{
    EXPECT_TRUE(family == u"Nimbus Sans" || family == u"Liberation Sans") << family.toStdString();
}

TEST_F(TitleRender, InkMatchesDrawtextInSizePlaceAndColour)
{
    TitleStyle s = base();
    s.colorHex = QStringLiteral("#FFCC00");
    const QImage mine = ours(QStringLiteral("Harbour"), s);
    const QImage peer = drawtext(drawtextFor(s));
    ASSERT_FALSE(peer.isNull());
    const QRect a = anyInk(mine), b = anyInk(peer);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NEAR(a.width(), b.width(), 2);
    EXPECT_NEAR(a.height(), b.height(), 2);
    EXPECT_NEAR(a.left(), b.left(), 2);
    // The ink's core carries the colour as given, unchanged by the working format.
    const auto coreMean = [](const QImage& image) {
        double g = 0, bl = 0;
        qsizetype n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                if (c.red() >= 254) {
                    g += c.green();
                    bl += c.blue();
                    ++n;
                }
            }
        return std::pair{n ? g / n : -1, n ? bl / n : -1};
    };
    const auto [g1, b1] = coreMean(mine);
    const auto [g2, b2] = coreMean(peer);
    EXPECT_NEAR(g1, 204, 2);
    EXPECT_NEAR(g1, g2, 2);
    EXPECT_NEAR(b1, b2, 2);
}

TEST_F(TitleRender, ShadowAndOutlineLieWhereTheStylePutsThem)
{
    TitleStyle s = base();
    s.colorHex = QStringLiteral("#FF0000");
    s.shadowEnabled = true;
    s.shadowColor = QStringLiteral("#00FF00");
    s.shadowOpacity = 1;
    s.shadowBlur = 0;
    s.shadowDistance = 10;
    s.shadowAngle = 315; // down and to the right
    const auto green = [](const QColor& c) { return c.green() > 200 && c.red() < 60; };
    const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 60; };
    const QImage shadowed = ours(QStringLiteral("Harbour"), s);
    const QRect text = inked(shadowed, red), shadow = inked(shadowed, green);
    ASSERT_FALSE(shadow.isEmpty());
    const double step = 10 / std::sqrt(2.0);
    EXPECT_NEAR(shadow.right() - text.right(), step, 2);
    EXPECT_NEAR(shadow.bottom() - text.bottom(), step, 2);
    const QImage peerShadow = drawtext(drawtextFor(s, QStringLiteral(":shadowcolor=0x00FF00:shadowx=7:shadowy=7")));
    ASSERT_FALSE(peerShadow.isNull());
    const double ratio = double(countOf(shadowed, green)) / std::max<qsizetype>(1, countOf(peerShadow, green));
    EXPECT_NEAR(ratio, 1.0, 0.2);

    TitleStyle o = base();
    o.colorHex = QStringLiteral("#FF0000");
    o.outlineEnabled = true;
    o.outlineColor = QStringLiteral("#0000FF");
    o.outlineWidth = 3;
    const auto blue = [](const QColor& c) { return c.blue() > 150 && c.red() < 100; };
    const QImage outlined = ours(QStringLiteral("Harbour"), o);
    const QRect plain = inked(ours(QStringLiteral("Harbour"), base()), [](const QColor& c) { return c.red() > 60; });
    const QRect ring = inked(outlined, blue);
    ASSERT_FALSE(ring.isEmpty());
    EXPECT_NEAR(plain.left() - ring.left(), 3, 2);
    EXPECT_NEAR(ring.right() - plain.right(), 3, 2);
    EXPECT_NEAR(ring.bottom() - plain.bottom(), 3, 2);
    const QImage peerOutline = drawtext(drawtextFor(o, QStringLiteral(":bordercolor=0x0000FF:borderw=3")));
    ASSERT_FALSE(peerOutline.isNull());
    const QRect peerRing = inked(peerOutline, blue);
    EXPECT_NEAR(ring.width(), peerRing.width(), 2);
    EXPECT_NEAR(ring.height(), peerRing.height(), 2);
}

TEST_F(TitleRender, SizesAreProjectPixelsAtEveryPictureSize)
{
    TitleStyle s = base();
    s.shadowEnabled = true;
    s.shadowBlur = 2;
    s.outlineEnabled = true;
    const QRect full = anyInk(ours(QStringLiteral("Harbour"), s));
    const QRect half = anyInk(ours(QStringLiteral("Harbour"), s, kFrame / 2, kFrame));
    EXPECT_NEAR(half.width(), full.width() / 2.0, 2);
    EXPECT_NEAR(half.height(), full.height() / 2.0, 2);
    EXPECT_NEAR(half.center().x(), full.center().x() / 2.0, 2);
    EXPECT_NEAR(half.center().y(), full.center().y() / 2.0, 2);
}

TEST_F(TitleRender, TheTimelineDrawsTitleClipsWithTheirStyleInViewerAndExport)
{
    TitleStyle s = base();
    s.colorHex = QStringLiteral("#33CCFF");
    s.outlineEnabled = true;
    Clip storyline = test::ofType(test::clipAt("t", 0, 60), NLEClipType::title);
    storyline.editDetails().titleText = QStringLiteral("Harbour");
    storyline.editDetails().effects = {s.toEffect(QStringLiteral("style"))};
    TitleStyle up = s;
    up.posY = 0.2;
    Clip connected = test::ofType(test::clipAt("c", 0, 60, 1), NLEClipType::title);
    connected.editDetails().titleText = QStringLiteral("Walk");
    connected.editDetails().effects = {up.toEffect(QStringLiteral("style2"))};
    const Timeline timeline = test::timelineOf({storyline, connected});
    test::TimelinePictures exported(timeline, {}, kFrame);
    const QImage frame = exported.frame(10).convertToFormat(QImage::Format_RGB32);
    // Both titles, each as its own style draws it alone.
    QImage expected = ours(QStringLiteral("Harbour"), s);
    QPainter(&expected).drawImage(0, 0,
                                  LayerNodes::title(QStringLiteral("Walk"), up, NodeContext{kFrame, QSizeF(kFrame)}));
    qsizetype differing = 0;
    for (int y = 0; y < kFrame.height(); ++y)
        for (int x = 0; x < kFrame.width(); ++x) {
            const QColor a(frame.pixel(x, y)), b(expected.pixel(x, y));
            differing +=
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 6;
        }
    EXPECT_LT(differing, 20);
    if (differing >= 20) {
        frame.save(test::buildDir() + QStringLiteral("/title-frame.png"));
        expected.save(test::buildDir() + QStringLiteral("/title-expected.png"));
    }
    const QRect top = anyInk(frame.copy(0, 0, kFrame.width(), kFrame.height() / 2));
    EXPECT_FALSE(top.isEmpty()) << "the connected title is drawn";
    // The viewer draws the same graph at its own size: the same title, scaled.
    RenderGraphRenderer viewer(std::make_shared<const RenderGraph>(exported.graph()), kFrame / 2);
    const QRect small = anyInk(viewer.renderFrame(10).convertToFormat(QImage::Format_RGB32));
    EXPECT_NEAR(small.width(), anyInk(frame).width() / 2.0, 2);
}

TEST_F(TitleRender, AStyledTitleOverPicturesForReview)
{
    Clip bars = test::ofType(test::clipAt("bars", 0, 60), NLEClipType::generated);
    bars.name = QStringLiteral("Color Bars");
    TitleStyle s = base();
    s.fontSize = 40;
    s.bold = true;
    s.colorHex = QStringLiteral("#FFD60A");
    s.backgroundStyle = QStringLiteral("solid");
    s.backgroundOpacity = 0.45;
    s.shadowEnabled = true;
    s.outlineEnabled = true;
    s.tracking = 40;
    s.posY = 0.78;
    Clip title = test::ofType(test::clipAt("t", 0, 60, 1), NLEClipType::title);
    title.editDetails().titleText = QStringLiteral("Harbour Walk\nMorning light");
    title.editDetails().effects = {s.toEffect(QStringLiteral("style"))};
    test::TimelinePictures pictures(test::timelineOf({bars, title}), {}, kFrame);
    test::TimelinePictures plain(test::timelineOf({bars}), {}, kFrame);
    const QImage without = plain.frame(5).convertToFormat(QImage::Format_RGB32);
    const QString dir = test::buildDir() + QStringLiteral("/ui-viewer");
    QDir().mkpath(dir);
    for (int scale : {1, 2}) {
        RenderGraphRenderer viewer(std::make_shared<const RenderGraph>(pictures.graph()), kFrame * scale);
        const QImage frame = viewer.renderFrame(5).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(frame.save(dir + QStringLiteral("/title-styled@%1x.png").arg(scale)));
        if (scale == 1) {
            // The title changes only its own band of the picture.
            EXPECT_EQ(frame.copy(0, 0, kFrame.width(), kFrame.height() / 2),
                      without.copy(0, 0, kFrame.width(), kFrame.height() / 2));
            EXPECT_NE(frame.copy(0, int(kFrame.height() * 0.7), kFrame.width(), 40),
                      without.copy(0, int(kFrame.height() * 0.7), kFrame.width(), 40));
        }
    }
}

// An encoder gets a still title over an untouched cut drawn onto the decoded frame
// itself; it carries the picture the drawing path makes, in the encoder's format.
TEST_F(TitleRender, AStillTitleOverACutReachesTheEncoderOnItsDecodedFrame)
{
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    const QString path = fixtures.flatColourMp4(100, 110, 140, QStringLiteral("bt709"), QStringLiteral("tv"));
    MediaAsset asset;
    asset.id = QStringLiteral("F");
    asset.filePath = path;
    asset.frameRate = 25;
    asset.width = 64;
    asset.height = 64;
    Clip cut = test::clipAt("c", 0, 5);
    cut.assetId = asset.id;
    TitleStyle s = base();
    s.fontSize = 30;
    s.posY = 0.5;
    s.colorHex = QStringLiteral("#FF3020");
    s.outlineEnabled = true;
    s.outlineWidth = 2;
    s.outlineColor = QStringLiteral("#2040FF");
    Clip title = test::ofType(test::clipAt("t", 0, 5, 1), NLEClipType::title);
    title.editDetails().titleText = QStringLiteral("Hi");
    title.editDetails().effects = {s.toEffect(QStringLiteral("style"))};
    Timeline t = test::timelineOf({cut, title});
    t.frameRate = 25;
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(64, 64);
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, {{asset.id, asset}}, request));
    RenderGraphRenderer encoding(graph, QSize(64, 64));
    const RenderGraphRenderer::Prepared prepared = encoding.prepare(2, true);
    ASSERT_TRUE(prepared.failure.isEmpty()) << prepared.failure.toStdString();
    const VideoPicture picture = encoding.drawPicture(prepared);
    ASSERT_TRUE(picture.isDecodedFrame());
    const QImage drawn = RenderGraphRenderer(graph, QSize(64, 64)).renderFrame(2).convertToFormat(QImage::Format_RGB32);
    const AVFrame* frame = picture.decodedFrame();
    double squaredY = 0, squaredC = 0;
    int inked = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb rgb = drawn.pixel(x, y);
            const double expected =
                16 + 219 * (0.2126 * qRed(rgb) + 0.7152 * qGreen(rgb) + 0.0722 * qBlue(rgb)) / 255.0;
            const double d = frame->data[0][y * frame->linesize[0] + x] - expected;
            squaredY += d * d;
            inked += std::abs(qRed(rgb) - qBlue(rgb)) > 60;
        }
    for (int y = 0; y < 64; y += 2)
        for (int x = 0; x < 64; x += 2) {
            double r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb rgb = drawn.pixel(x + dx, y + dy);
                    r += qRed(rgb) / 4.0;
                    g += qGreen(rgb) / 4.0;
                    b += qBlue(rgb) / 4.0;
                }
            const double cb = 128 + 224 * (-0.1146 * r - 0.3854 * g + 0.5 * b) / 255.0;
            const double d = frame->data[1][(y / 2) * frame->linesize[1] + x / 2] - cb;
            squaredC += d * d;
        }
    EXPECT_GT(inked, 40) << "the title is on the picture";
    // Within rounding of the drawing path (two 8-bit conversions there): above 40 dB.
    const auto psnr = [](double mse) { return 10 * std::log10(255.0 * 255.0 / std::max(mse, 1e-9)); };
    EXPECT_GT(psnr(squaredY / (64 * 64)), 40.0);
    EXPECT_GT(psnr(squaredC / (32 * 32)), 40.0);
    // The decoder's own frame is left as it was.
    const RenderGraphRenderer::Prepared again = encoding.prepare(2, true);
    EXPECT_EQ(again.decoded.decodedFrame()->data[0][0], 100);
}

TEST_F(TitleRender, AVeryLongTitleIsLaidOutAndClipped)
{
    TitleStyle s = base();
    const QString text = QString(200000, u'W');
    const QImage image = ours(text, s);
    EXPECT_EQ(image.size(), kFrame);
    EXPECT_FALSE(anyInk(image).isEmpty());
}

} // namespace
} // namespace oryn
