/*
 * Pins down the exact CSV text made from a timeline's markers: how a frame becomes a timecode, how
 * fields are cleaned, and how rows are ordered. Every expectation compares a whole literal string,
 * so a changed separator or an extra final newline fails too. The marker helper builds the inputs,
 * and the timeline's frame rate decides the timecode column.
 */
#include "Export/MarkerCSVExporter.h"
#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

Marker marker(qint64 frame, QString name, std::optional<MarkerKind> kind = std::nullopt,
              std::optional<QString> note = std::nullopt)
{
    Marker m;
    // The id must copy the name before the move below empties it. Markers with equal names
    // therefore share an id.
    m.id = name;
    m.frame = frame;
    m.name = std::move(name);
    m.kind = kind;
    m.note = std::move(note);
    return m;
}

TEST(MarkerCSVExporterTest, TimecodesCountWholeFramesAtTheRoundedRate)
{
    // For 3725 frames the rate 29.97 rounds to 30: 124 whole seconds use 3720 frames, which leaves
    // 00:02:04 and frame 05. A negative frame is held at zero.
    struct Case {
        qint64 frame;
        double rate;
        const char* expected;
    } cases[] = {
        {3725, 29.97, "00:02:04:05"},
        {47, 23.976, "00:00:01:23"}, // counts 24 a second
        {5, 0.0, "00:00:05:00"}, // a rate of 0 counts one frame a second
        {5, std::numeric_limits<double>::quiet_NaN(), "00:00:05:00"},
        {30LL * 3600 * 100 + 31, 30.0, "100:00:01:01"}, // hours do not wrap
        {-10, 25.0, "00:00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkerCSVExporter::timecode(c.frame, c.rate), QString::fromLatin1(c.expected))
            << c.frame << " at " << c.rate;
}

TEST(MarkerCSVExporterTest, FieldsStayOnOneLineAndNeverRunAsFormulas)
{
    // Commas inside a field become semicolons and each line-break character becomes one space, so
    // \r\n leaves two. A leading =, +, -, @ or tab gets an apostrophe in front. A marker without a
    // kind reads Standard, and a missing note still leaves its comma.
    struct Case {
        Marker marker;
        QString line;
    } cases[] = {
        {marker(90, QStringLiteral("Intro, part 1"), MarkerKind::chapter, QStringLiteral("Opening")),
         QStringLiteral("00:00:03:00,Intro; part 1,Chapter,Opening")},
        {marker(0, QStringLiteral("Plain")), QStringLiteral("00:00:00:00,Plain,Standard,")},
        {marker(0, QStringLiteral("Todo"), MarkerKind::todoIncomplete, QStringLiteral("a,b\nc")),
         QStringLiteral("00:00:00:00,Todo,Todoincomplete,a;b c")},
        {marker(0, QStringLiteral("Two\nlines\r\nhere\u2028too"), MarkerKind::red),
         QStringLiteral("00:00:00:00,Two lines  here too,Red,")},
        {marker(0, QStringLiteral("=HYPERLINK(\"x\")"), MarkerKind::todoCompleted, QStringLiteral("+1")),
         QStringLiteral("00:00:00:00,'=HYPERLINK(\"x\"),Todocompleted,'+1")},
        {marker(0, QStringLiteral("@cmd")), QStringLiteral("00:00:00:00,'@cmd,Standard,")},
        {marker(0, QStringLiteral("-2"), std::nullopt, QStringLiteral("\tx")),
         QStringLiteral("00:00:00:00,'-2,Standard,'\tx")},
    };
    for (const Case& c : cases) {
        Timeline timeline;
        timeline.frameRate = 30;
        timeline.markers = {c.marker};
        const QString csv = MarkerCSVExporter::generate(timeline);
        EXPECT_EQ(csv, QStringLiteral("Timecode,Name,Type,Notes\n") + c.line) << c.marker.name.toStdString();
    }
}

TEST(MarkerCSVExporterTest, MarkersAreInFrameOrderAndTiesKeepTheirOrder)
{
    Timeline timeline;
    timeline.frameRate = 25;
    // Without markers the header has no newline after it: the newline separates rows and does not
    // end them.
    EXPECT_EQ(MarkerCSVExporter::generate(timeline), QStringLiteral("Timecode,Name,Type,Notes"));
    // The two markers at frame 25 are given as first, second; an unstable sort could swap them.
    timeline.markers = {marker(50, QStringLiteral("late")), marker(25, QStringLiteral("first")),
                        marker(25, QStringLiteral("second")), marker(0, QStringLiteral("start"))};
    EXPECT_EQ(MarkerCSVExporter::generate(timeline),
              QStringLiteral("Timecode,Name,Type,Notes\n"
                             "00:00:00:00,start,Standard,\n"
                             "00:00:01:00,first,Standard,\n"
                             "00:00:01:00,second,Standard,\n"
                             "00:00:02:00,late,Standard,"));
}

} // namespace
} // namespace oryn
