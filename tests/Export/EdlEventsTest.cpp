// CMX 3600 events for dissolves, speed changes and connected clips, checked
// column by column.

#include "Export/EDLExporter.h"

#include "Core/Models/Timeline/Timeline.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip makeClip(const QString& name, qint64 start, qint64 duration, qint64 sourceIn,
              NLEClipType type = NLEClipType::video)
{
    Clip c;
    c.id = name;
    c.name = name;
    c.assetId = name;
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + duration;
    return c;
}

void dissolveOut(Clip& clip, qint64 frames, const char* alignment = "centered", const char* type = "crossfade")
{
    TransitionEffect transition;
    transition.type = QString::fromLatin1(type);
    transition.durationFrames = frames;
    transition.alignment = QString::fromLatin1(alignment);
    clip.editDetails().transitionOut = transition;
}

/// The event lines (after the header), blank lines left out.
QStringList body(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    lines = lines.mid(3);
    lines.removeAll(QString());
    return lines;
}

/// Every event line keeps the CMX columns: event 1–3, reel 6–13, track 15–18,
/// edit 21–24, length 26–28, timecodes at 30, 42, 54 and 66.
void expectColumns(const QString& line)
{
    ASSERT_EQ(line.size(), 76) << line.toStdString();
    for (const int blank : {3, 4, 13, 18, 19, 24, 28, 40, 52, 64})
        EXPECT_EQ(line[blank], QLatin1Char(' ')) << "column " << blank + 1 << ": " << line.toStdString();
    for (const int tc : {29, 41, 53, 65})
        EXPECT_TRUE(line[tc].isDigit() && line[tc + 2] == u':') << line.toStdString();
}

TEST(EdlEvents, ADissolveIsATwoLineTransitionEvent)
{
    Clip a = makeClip(QStringLiteral("AAA"), 0, 50, 100);
    dissolveOut(a, 10);
    Clip b = makeClip(QStringLiteral("BBB"), 50, 50, 200);
    Timeline t;
    t.frameRate = 25;
    t.primaryStoryline = {a, b};
    const EDLResult result = EDLExporter::build(t, QStringLiteral("P"));
    const QStringList expected{
        QStringLiteral("001  AAA      V     C        00:00:04:00 00:00:05:20 00:00:00:00 00:00:01:20"),
        QStringLiteral("* FROM CLIP NAME:  AAA"),
        QStringLiteral("002  AAA      V     C        00:00:05:20 00:00:05:20 00:00:01:20 00:00:01:20"),
        QStringLiteral("002  BBB      V     D    010 00:00:07:20 00:00:10:00 00:00:01:20 00:00:04:00"),
        QStringLiteral("* FROM CLIP NAME:  AAA"),
        QStringLiteral("* TO CLIP NAME:  BBB"),
    };
    EXPECT_EQ(body(result.text), expected) << result.text.toStdString();
    EXPECT_EQ(result.eventCount, 2);
    EXPECT_TRUE(result.notWritten.isEmpty());
    for (const QString& line : body(result.text))
        if (line[0].isDigit())
            expectColumns(line);
}

TEST(EdlEvents, TheDissolveStartsWhereItsAlignmentPutsIt)
{
    struct Case {
        const char* alignment;
        qint64 frames;
        const char* outgoingRecordOut; ///< = the dissolve's start
        const char* incomingSourceIn;
    };
    const Case cases[] = {
        {"centered", 10, "00:00:01:20", "00:00:07:20"},
        {"centered", 7, "00:00:01:22", "00:00:07:22"},
        {"start_on_cut", 10, "00:00:02:00", "00:00:08:00"},
        {"end_on_cut", 10, "00:00:01:15", "00:00:07:15"},
        // Longer than a clip: cut to the shorter clip.
        {"end_on_cut", 500, "00:00:00:00", "00:00:06:00"},
    };
    for (const Case& c : cases) {
        Clip a = makeClip(QStringLiteral("AAA"), 0, 50, 100);
        dissolveOut(a, c.frames, c.alignment);
        Clip b = makeClip(QStringLiteral("BBB"), 50, 50, 200);
        Timeline t;
        t.frameRate = 25;
        t.primaryStoryline = {a, b};
        const QStringList lines = body(EDLExporter::generate(t, QStringLiteral("P")));
        ASSERT_EQ(lines.size(), 6) << c.alignment;
        EXPECT_EQ(lines[0].mid(65, 11).toStdString(), c.outgoingRecordOut) << c.alignment << " " << c.frames;
        EXPECT_EQ(lines[3].mid(20, 4), QStringLiteral("D   "));
        EXPECT_EQ(lines[3].mid(25, 3).toLongLong(), std::min<qint64>(c.frames, 50));
        EXPECT_EQ(lines[3].mid(29, 11).toStdString(), c.incomingSourceIn) << c.alignment << " " << c.frames;
        EXPECT_EQ(lines[3].mid(53, 11).toStdString(), c.outgoingRecordOut) << c.alignment;
    }
}

TEST(EdlEvents, SpeedChangesAreMotionLines)
{
    struct Case {
        double fps;
        double speed;
        bool reversed;
        const char* line; ///< the M2 line, or "" for none
    };
    const Case cases[] = {
        {25, 2.0, false, "M2   AAA            050.0                00:00:04:00"},
        {25, 0.5, false, "M2   AAA            012.5                00:00:04:00"},
        {25, 1.0, true, "M2   AAA            -25.0                00:00:04:00"},
        {24, 0.25, true, "M2   AAA            -06.0                00:00:04:04"},
        {29.97, 0.5, false, "M2   AAA            015.0                00:00:03;10"},
        {25, 1.0, false, ""},
    };
    for (const Case& c : cases) {
        Clip a = makeClip(QStringLiteral("AAA"), 0, 50, 100);
        a.editDetails().speed = c.speed;
        a.editDetails().reversed = c.reversed;
        Timeline t;
        t.frameRate = c.fps;
        t.primaryStoryline = {a};
        const QStringList lines = body(EDLExporter::generate(t, QStringLiteral("P")));
        if (*c.line == 0) {
            EXPECT_EQ(lines.size(), 2) << c.fps << " " << c.speed;
            continue;
        }
        ASSERT_GE(lines.size(), 2);
        expectColumns(lines[0]);
        EXPECT_EQ(lines[1].toStdString(), c.line) << c.fps << " " << c.speed;
        // The reel lines up with the event's reel, the entry point with its source in.
        EXPECT_EQ(lines[1].mid(5, 8), lines[0].mid(5, 8));
        EXPECT_EQ(lines[1].mid(41, 11), lines[0].mid(29, 11));
    }
}

TEST(EdlEvents, ConnectedClipsGetTracksOfTheirOwn)
{
    Timeline t;
    t.frameRate = 25;
    t.primaryStoryline = {makeClip(QStringLiteral("MAIN"), 0, 100, 0)};
    Clip over = makeClip(QStringLiteral("OVER"), 10, 20, 5);
    over.layerIndex = 1;
    over.parentClipId = QStringLiteral("MAIN");
    Clip top = makeClip(QStringLiteral("TOP"), 20, 20, 0);
    top.layerIndex = 3;
    Clip music = makeClip(QStringLiteral("MUSIC"), 0, 50, 25, NLEClipType::audio);
    music.layerIndex = -1;
    Clip later = makeClip(QStringLiteral("LATER"), 60, 10, 0);
    later.layerIndex = 1;
    Clip grade = makeClip(QStringLiteral("Grade"), 0, 100, 0, NLEClipType::adjustment);
    grade.layerIndex = 2;
    Clip hole = makeClip(QStringLiteral("Hole"), 0, 10, 0, NLEClipType::gap);
    hole.layerIndex = 1;
    t.connectedClips = {later, music, top, over, grade, hole};

    const EDLResult result = EDLExporter::build(t, QStringLiteral("P"));
    const QStringList expected{
        QStringLiteral("001  MAIN     V     C        00:00:00:00 00:00:04:00 00:00:00:00 00:00:04:00"),
        QStringLiteral("* FROM CLIP NAME:  MAIN"),
        QStringLiteral("002  MUSIC    A2    C        00:00:01:00 00:00:03:00 00:00:00:00 00:00:02:00"),
        QStringLiteral("* FROM CLIP NAME:  MUSIC"),
    };
    EXPECT_EQ(body(result.text), expected) << result.text.toStdString();
    // The list has one picture channel: each lane of pictures is a list on V.
    ASSERT_EQ(result.pictureLanes.size(), 2);
    EXPECT_EQ(result.pictureLanes[0].track, QStringLiteral("V2"));
    EXPECT_TRUE(result.pictureLanes[0].text.startsWith(u"TITLE: P V2\nFCM: NON-DROP FRAME\n\n"));
    EXPECT_EQ(body(result.pictureLanes[0].text),
              (QStringList{
                  QStringLiteral("001  OVER     V     C        00:00:00:05 00:00:01:00 00:00:00:10 00:00:01:05"),
                  QStringLiteral("* FROM CLIP NAME:  OVER"),
                  QStringLiteral("002  LATER    V     C        00:00:00:00 00:00:00:10 00:00:02:10 00:00:02:20"),
                  QStringLiteral("* FROM CLIP NAME:  LATER"),
              }));
    EXPECT_EQ(result.pictureLanes[1].track, QStringLiteral("V3"));
    EXPECT_EQ(body(result.pictureLanes[1].text),
              (QStringList{
                  QStringLiteral("001  TOP      V     C        00:00:00:00 00:00:00:20 00:00:00:20 00:00:01:15"),
                  QStringLiteral("* FROM CLIP NAME:  TOP"),
              }));
    for (const QString& text : {result.text, result.pictureLanes[0].text, result.pictureLanes[1].text})
        for (const QString& line : body(text))
            if (line[0].isDigit())
                expectColumns(line);
    EXPECT_EQ(result.extraTracks, QStringList{QStringLiteral("A2")});
    EXPECT_EQ(result.notWritten, QStringList{QString::fromUtf8("adjustment clip “Grade”")});
    EXPECT_EQ(result.summary(),
              QString::fromUtf8("EDL exported — 2 events, connected clips on A2, connected pictures in lists of their "
                                "own: V2, V3. Not in the list: adjustment clip “Grade”."));
}

TEST(EdlEvents, WhatTheListCannotHoldIsNamed)
{
    Clip a = makeClip(QStringLiteral("AAA"), 0, 50, 0);
    dissolveOut(a, 10, "centered", "page_curl");
    Clip b = makeClip(QStringLiteral("BBB"), 50, 50, 0);
    b.editDetails().speed = 2.0;
    b.editDetails().speedKeyframes = {SpeedKeyframe{}};
    Timeline t;
    t.frameRate = 25;
    t.primaryStoryline = {a, b};
    const EDLResult result = EDLExporter::build(t, QStringLiteral("P"));
    ASSERT_EQ(result.notWritten.size(), 2) << result.notWritten.join(u'|').toStdString();
    EXPECT_TRUE(result.notWritten[0].endsWith(QString::fromUtf8("after “AAA” (written as a cut)")));
    EXPECT_EQ(result.notWritten[1], QString::fromUtf8("the speed ramp of “BBB” (written at its base speed)"));
    EXPECT_TRUE(result.summary().contains(u"Not in the list: "));

    EDLResult many;
    many.eventCount = 1;
    for (int i = 0; i < 5; ++i)
        many.notWritten.append(QStringLiteral("item %1").arg(i));
    EXPECT_EQ(many.summary(),
              QString::fromUtf8("EDL exported — 1 event. Not in the list: item 0; item 1; item 2; 2 more."));
}

} // namespace
} // namespace oryn
