#include "App/Editor/ToolbarTimecode.h"
#include "Core/Engine/Playback/GoToTimecode.h"
#include "Core/Models/TimecodeReadoutTable.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace oryn {
namespace {

// The toolbar's fields, read back from its own text, so the expectation below
// does not come from the code under test.
struct ToolbarFields {
    qint64 hours = 0, minutes = 0, seconds = 0, frames = 0;
    qint64 totalSeconds() const { return hours * 3600 + minutes * 60 + seconds; }
};

ToolbarFields fieldsOf(const QString& toolbar)
{
    const QStringList parts = toolbar.split(u':');
    EXPECT_EQ(parts.size(), 4) << toolbar.toStdString();
    if (parts.size() != 4)
        return {};
    return {parts[0].toLongLong(), parts[1].toLongLong(), parts[2].toLongLong(), parts[3].toLongLong()};
}

// What a readout laid out as `layout` must show for the toolbar's fields: each
// letter run is a field padded to its length, the first one carrying the fields
// above it; "[…]" only from an hour on; "a|b" is a below an hour, b from an hour on;
// quoted text as it stands.
QString expectedText(const ToolbarFields& t, QString layout)
{
    if (const qsizetype bar = layout.indexOf(u'|'); bar >= 0)
        layout = t.hours == 0 ? layout.left(bar) : layout.mid(bar + 1);
    QString out;
    bool first = true;
    bool skip = false;
    for (qsizetype i = 0; i < layout.size();) {
        const QChar c = layout[i];
        if (c == u'[' || c == u']') {
            skip = c == u'[' && t.hours == 0;
            ++i;
            continue;
        }
        if (c == u'\'') {
            const qsizetype end = layout.indexOf(u'\'', i + 1);
            if (!skip)
                out += layout.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (QStringLiteral("hmsf").contains(c) && i + run < layout.size() && layout[i + run] == c)
            ++run;
        qint64 value = -1;
        if (c == u'h')
            value = t.hours;
        else if (c == u'm')
            value = first ? t.totalSeconds() / 60 : t.minutes;
        else if (c == u's')
            value = first ? t.totalSeconds() : t.seconds;
        else if (c == u'f')
            value = t.frames;
        if (value < 0) {
            if (!skip)
                out += c;
        } else {
            if (!skip)
                out += QString::number(value).rightJustified(run, u'0');
            first = false;
        }
        i += run;
    }
    return out;
}

const TimecodeReadoutTable& readouts()
{
    static const TimecodeReadoutTable table = TimecodeReadoutTable::collected(declareFolderTimecodeReadouts);
    return table;
}

TEST(EveryReadoutOneRule, TheRegistryHoldsEveryNamedReadout)
{
    EXPECT_TRUE(readouts().problems().isEmpty()) << readouts().problems().join(u'\n').toStdString();
    QStringList names;
    for (const TimecodeReadout& r : readouts().readouts())
        names << QString::fromUtf8(r.name);
    for (const char* named : {"Toolbar timecode", "Collaboration comment", "Marker Notes row", "Video Audit finding",
                              "Focus Clip times", "Gap Filler gap", "Script Editor paragraph", "Subclip in and out",
                              "Timeline skimmer", "Info inspector duration", "Markers CSV"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(named))) << named;
}

// Every readout, at every common rate, for the frames where hand counting goes
// wrong, shows the toolbar's fields in its own layout.
TEST(EveryReadoutOneRule, EveryReadoutShowsTheToolbarsFields)
{
    for (const double fps : {23.976, 24.0, 25.0, 29.97, 50.0, 59.94, 60.0}) {
        const qint64 base = *ToolbarTimecode::base(fps);
        for (const qint64 frame : {qint64(0), qint64(1), base - 1, base * 3600, qint64(107892)}) {
            const QString toolbar = ToolbarTimecode::format(frame, fps);
            const ToolbarFields fields = fieldsOf(toolbar);
            for (const TimecodeReadout& r : readouts().readouts()) {
                const QString shown = r.render(frame, fps);
                EXPECT_EQ(shown, expectedText(fields, QString::fromUtf8(r.layout)))
                    << r.name << " at " << fps << " fps, frame " << frame << " (toolbar " << toolbar.toStdString()
                    << ")";
                EXPECT_FALSE(shown.contains(u';')) << r.name << " writes drop-frame at " << fps;
            }
        }
    }
}

// The frame the issue was found on: 107892 at 29.97 reads 00:59:56:12 everywhere.
TEST(EveryReadoutOneRule, TheToolbarCountsThirtyFramesASecondAt2997)
{
    EXPECT_EQ(ToolbarTimecode::format(107892, 29.97), QStringLiteral("00:59:56:12"));
    EXPECT_EQ(ToolbarTimecode::format(1091, 23.976), QStringLiteral("00:00:45:11"));
}

// Typing what a readout shows lands where the toolbar says it is; Go To's example
// names the frame its timecode example lands on at the timeline's rate.
TEST(EveryReadoutOneRule, WhatIsShownReadsBackAndTheExampleAgrees)
{
    for (const double fps : {23.976, 24.0, 25.0, 29.97, 50.0, 59.94, 60.0}) {
        const qint64 base = *ToolbarTimecode::base(fps);
        for (const qint64 frame : {qint64(0), qint64(1), base - 1, base * 3600, qint64(107892)}) {
            const QString toolbar = ToolbarTimecode::format(frame, fps);
            EXPECT_EQ(ToolbarTimecode::parse(toolbar, fps), frame) << toolbar.toStdString() << " at " << fps;
            EXPECT_EQ(GoToTimecode::parse(toolbar, fps, 0), frame) << toolbar.toStdString() << " at " << fps;
        }
        const QString examples = GoToTimecode::examples(fps);
        EXPECT_TRUE(examples.contains(QStringLiteral("frame %1 ").arg(83 * base))) << examples.toStdString();
    }
}

} // namespace
} // namespace oryn
