#include "Export/EDLExporter.h"

#include "Core/Models/Timeline/Timeline.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip clip(const QString& name, qint64 start, qint64 duration, qint64 sourceIn = 0,
          NLEClipType type = NLEClipType::video)
{
    Clip c;
    c.id = name;
    c.name = name;
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + duration;
    return c;
}

Timeline timeline(double fps, QList<Clip> clips)
{
    Timeline t;
    t.frameRate = fps;
    t.primaryStoryline = std::move(clips);
    return t;
}

TEST(EDLExporter, WritesTheGoldenList)
{
    Clip a = clip(QStringLiteral("Interview A"), 0, 50, 100);
    a.assetId = QStringLiteral("3f2a9c1e-77aa-4b1e-9d0e-0123456789ab");
    Clip gap = clip(QStringLiteral("Gap"), 50, 10, 0, NLEClipType::gap);
    Clip b = clip(QStringLiteral("a.b c"), 60, 25, 0, NLEClipType::audio);
    b.editDetails().speed = 0.5;
    b.disabled = true;
    b.editDetails().transitionOut = TransitionEffect{};
    b.editDetails().transitionOut->type = QStringLiteral("crossfade");
    b.editDetails().transitionOut->durationFrames = 12;
    Clip c = clip(QStringLiteral("  ...  "), 85, 5, 0, NLEClipType::title);
    c.editDetails().transitionOut = TransitionEffect{};
    c.editDetails().transitionOut->type = QStringLiteral("dip_black");
    c.editDetails().transitionOut->durationFrames = 5;
    c.editDetails().speed = 1.0;

    // The crossfade joins sound to picture and the dip ends the list: neither is a
    // CMX dissolve, so both are cuts and both are named in the result.
    const QString expected =
        QStringLiteral("TITLE: My Film\n"
                       "FCM: NON-DROP FRAME\n"
                       "\n"
                       "001  3F2A9C1E V     C        00:00:04:00 00:00:06:00 00:00:00:00 00:00:02:00\n"
                       "* FROM CLIP NAME:  Interview A\n"
                       "\n"
                       "002  ABC      A     C        00:00:00:00 00:00:01:00 00:00:02:10 00:00:03:10\n"
                       "M2   ABC            012.5                00:00:00:00\n"
                       "* FROM CLIP NAME:  a.b c\n"
                       "* DISABLED\n"
                       "\n"
                       "003  REEL0001 V     C        00:00:00:00 00:00:00:05 00:00:03:10 00:00:03:15\n"
                       "* FROM CLIP NAME:  ...\n");
    const EDLResult result = EDLExporter::build(timeline(25, {b, a, gap, c}), QStringLiteral("  My Film\n"));
    EXPECT_EQ(result.eventCount, 3);
    EXPECT_EQ(result.notWritten.size(), 2) << result.notWritten.join(u'|').toStdString();
    EXPECT_TRUE(result.notWritten.value(0).contains(QString::fromUtf8("“a.b c” (written as a cut)")));
    EXPECT_TRUE(result.notWritten.value(1).contains(QString::fromUtf8("“...” (written as a cut)")));
    EXPECT_EQ(EDLExporter::generate(timeline(25, {b, a, gap, c}), QStringLiteral("  My Film\n")).toStdString(),
              expected.toStdString());
}

TEST(EDLExporter, EmptyStorylineGivesOnlyTheHeader)
{
    const Timeline t = timeline(24, {clip(QStringLiteral("G"), 0, 10, 0, NLEClipType::gap)});
    EXPECT_EQ(EDLExporter::generate(t, QStringLiteral("   ")), QStringLiteral("TITLE: \nFCM: NON-DROP FRAME\n"));
    // A name of blanks alone proposes a visible name, never the hidden ".edl".
    EXPECT_EQ(EDLExporter::proposedFileName(QStringLiteral("  ")), QStringLiteral("Untitled.edl"));
}

TEST(EDLExporter, NamesCannotInjectLines)
{
    const QString hostile = QStringLiteral("Take 1\r* INJECTED\u2028TITLE: X\u0085\nFCM: DROP FRAME");
    Clip c = clip(hostile, 0, 10);
    const QString text = EDLExporter::generate(timeline(25, {c}), hostile);
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6) << text.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TITLE: Take 1 * INJECTED TITLE: X")));
    EXPECT_EQ(lines[1], QStringLiteral("FCM: NON-DROP FRAME"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("* FROM CLIP NAME:  Take 1 * INJECTED")));
    for (const QString& line : lines) {
        for (const QChar ch : line)
            EXPECT_FALSE(ch == QChar(0x2028) || ch == QLatin1Char('\r') || ch == QChar(0x85)) << line.toStdString();
    }
}

TEST(EDLExporter, DropFrameOnlyAtBroadcastRatesAndCountedAsSuch)
{
    struct Case {
        double fps;
        const char* fcm;
        const char* recordIn;
    };
    const Case cases[] = {
        {29.97, "FCM: DROP FRAME", "00:01:00;02"},      {59.94, "FCM: DROP FRAME", "00:00:30;00"},
        {30, "FCM: NON-DROP FRAME", "00:01:00:00"},     {60, "FCM: NON-DROP FRAME", "00:00:30:00"},
        {23.976, "FCM: NON-DROP FRAME", "00:01:15:00"}, {0, "FCM: NON-DROP FRAME", "00:30:00:00"},
    };
    for (const Case& c : cases) {
        const QStringList lines =
            EDLExporter::generate(timeline(c.fps, {clip(QStringLiteral("A"), 1800, 30)}), QStringLiteral("P"))
                .split(QLatin1Char('\n'));
        EXPECT_EQ(lines[1].toStdString(), c.fcm) << c.fps;
        EXPECT_EQ(lines[3].mid(53, 11).toStdString(), c.recordIn) << c.fps;
    }
    EXPECT_EQ(EDLExporter::timecode(1800, 29.97, false), QStringLiteral("00:01:00:00"));
    EXPECT_EQ(EDLExporter::timecode(1800, 30, true), QStringLiteral("00:01:00:00"));
}

TEST(EDLExporter, EventNumbersKeepThreeDigits)
{
    QList<Clip> clips;
    for (int i = 0; i < 1001; ++i)
        clips.append(clip(QStringLiteral("C%1").arg(i), i * 2, 2));
    const QStringList lines = EDLExporter::generate(timeline(25, clips), QStringLiteral("P")).split(QLatin1Char('\n'));
    QStringList eventLines;
    for (const QString& line : lines)
        if (!line.isEmpty() && line[0].isDigit())
            eventLines.append(line);
    ASSERT_EQ(eventLines.size(), 1001);
    EXPECT_TRUE(eventLines[998].startsWith(QStringLiteral("999  ")));
    EXPECT_TRUE(eventLines[999].startsWith(QStringLiteral("001  ")));
    EXPECT_TRUE(eventLines[1000].startsWith(QStringLiteral("002  ")));
    for (const QString& line : eventLines)
        EXPECT_EQ(line.size(), 76) << line.toStdString();
}

TEST(EDLExporter, ReelNamesAndOddNumbers)
{
    Clip c = clip(QStringLiteral("x"), 0, 10);
    c.assetId =
        QStringLiteral("\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC");
    // Eight characters, never half a character.
    EXPECT_EQ(EDLExporter::reelName(c).size(), 16);
    c.editDetails().speed = std::nan("");
    c.timelineStartFrame = std::numeric_limits<qint64>::max() - 1;
    const QString text = EDLExporter::generate(timeline(std::nan(""), {c}), QStringLiteral("P"));
    EXPECT_FALSE(text.contains(QStringLiteral("SPEED")));
    EXPECT_FALSE(text.contains(QStringLiteral("M2 ")));
    EXPECT_TRUE(text.toUtf8().isValidUtf8());
}

TEST(EDLExporter, SavesAtomically)
{
    const auto dir = test::makeTempDir();
    const QString path = dir->path() + QStringLiteral("/cut.edl");
    ASSERT_TRUE(EDLExporter::save(timeline(25, {clip(QStringLiteral("A"), 0, 25)}), QStringLiteral("Cut"), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("TITLE: Cut\nFCM: NON-DROP FRAME\n\n001  A "));
    EXPECT_EQ(
        EDLExporter::save(timeline(25, {clip(QStringLiteral("A"), 0, 25)}), QStringLiteral("Cut"), path)->eventCount,
        1);
    EXPECT_FALSE(
        EDLExporter::save(timeline(25, {}), QStringLiteral("Cut"), dir->path() + QStringLiteral("/no/such/dir/x.edl")));
}

} // namespace
} // namespace oryn
