/*
 * Holds subtitle drawing to its limits on oversized input. One test renders a cue of 8 MB twice
 * and checks the shortened text and the single log message, which a temporary Qt message handler
 * collects in a locked list. The other renders 20,000 short cues in turn and compares resident
 * memory half-way with that at the end.
 */
#include "Platform/Media/SubtitleRenderer.h"

#include "support/AddressSanitizer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMutex>
#include <QStringList>

#include <cstdio>

namespace oryn {
namespace {

// Any pixel that is not fully transparent counts. The scan line is read as QRgb, so the image must
// have 32 bits a pixel.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0)
                return true;
    }
    return false;
}

// The handler is a plain function and cannot capture, so its list lives here. Qt may call it from
// any thread, hence the lock.
QMutex messagesLock;
QStringList messages;

void keepMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    QMutexLocker lock(&messagesLock);
    messages.append(QString::fromLatin1(context.category ? context.category : "") + u' ' + text);
}

TEST(BurnInBounds, AGiantCueIsCutWithAMessageAndDrawn)
{
    // The largest cue the caption readers take: 8 MB of words, no line breaks.
    QString giant;
    giant.reserve(8 << 20);
    while (giant.size() < (8 << 20))
        giant += QStringLiteral("words upon words ");
    {
        QMutexLocker lock(&messagesLock);
        messages.clear();
    }
    // Installed before the renderer is built, so a message from the constructor is caught as well
    // as one from drawing, and put back before the checks.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const SubtitleRenderer renderer({SubtitleCue{giant, 1000, 6000, {}}});
    const QImage first = renderer.render(QSize(640, 360), 2000);
    const QImage again = renderer.render(QSize(640, 360), 3000);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(hasInk(first));
    // What is drawn is the cue's start, cut at a space and marked as cut.
    const QString drawn = renderer.cues().first().text;
    EXPECT_LE(drawn.size(), SubtitleRenderer::kMaxDrawnCharacters);
    EXPECT_GT(drawn.size(), SubtitleRenderer::kMaxDrawnCharacters - 200);
    EXPECT_TRUE(drawn.endsWith(QChar(0x2026)));
    EXPECT_TRUE(giant.startsWith(drawn.chopped(1)));
    // The last drawn character is the ellipsis, so size() - 1 characters of the cue were kept and
    // this index is the space it was cut at.
    EXPECT_TRUE(giant[drawn.size() - 1].isSpace());
    EXPECT_EQ(first, again);
    QMutexLocker lock(&messagesLock);
    // Said once, with what was cut.
    ASSERT_EQ(messages.filter(QStringLiteral("characters")).size(), 1) << qPrintable(messages.join(u'\n'));
    const QString said = messages.filter(QStringLiteral("characters")).first();
    EXPECT_TRUE(said.startsWith(QStringLiteral("oryn.subtitles"))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QString::number(giant.size()))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("first %1 are drawn").arg(drawn.size() - 1))) << qPrintable(said);
}

TEST(BurnInBounds, MemoryStaysBoundedOverManyCues)
{
    if (test::kUnderAddressSanitizer)
        GTEST_SKIP() << "resident memory is not measured under the address checker, which pads and keeps blocks";
    constexpr int kCues = 20'000;
    constexpr qint64 kMs = 100;
    QList<SubtitleCue> cues;
    cues.reserve(kCues);
    // Cue i lasts from 100i to 100(i + 1) ms and is drawn at its middle, so each render meets text
    // not seen before: cue 3 at 350 ms.
    for (int i = 0; i < kCues; ++i)
        cues.append(SubtitleCue{QStringLiteral("Line %1 of the captions").arg(i), i * kMs, (i + 1) * kMs, {}});
    const SubtitleRenderer renderer(cues);
    const QSize size(320, 180);
    // The caches fill to their bounds during the first cues (libass's bitmaps
    // by about the 5,000th); from then on nothing more may be kept.
    constexpr int kWarm = kCues / 2;
    qint64 warm = 0;
    for (int i = 0; i < kCues; ++i) {
        if (i == kWarm)
            warm = test::residentBytes();
        const QImage frame = renderer.render(size, i * kMs + kMs / 2);
        if (i % 997 == 0) {
            ASSERT_TRUE(hasInk(frame)) << i;
        }
    }
    // Only the second 10,000 cues are measured, as the first half includes filling the caches.
    const qint64 grown = test::residentBytes() - warm;
    std::printf("resident growth over %d cues: %lld KB\n", kCues - kWarm, grown / 1024);
    EXPECT_LT(grown, qint64(4) << 20);
}

} // namespace
} // namespace oryn
