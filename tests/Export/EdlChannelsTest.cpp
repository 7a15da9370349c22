// CMX 3600 channels and transition events: one picture channel per list (each
// lane of connected pictures a list of its own), and every transition the
// editor draws either written as its event or named among what was left out.

#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/EDLExporter.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip makeClip(const QString& name, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
{
    Clip c;
    c.id = name;
    c.name = name;
    c.assetId = name;
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = 100;
    c.sourceOutFrame = 100 + duration;
    return c;
}

/// Two clips of `type` cut together at frame 50, the first with a 10-frame
/// transition of `transition` into the second.
Timeline joined(const QString& transition, NLEClipType type = NLEClipType::video)
{
    Clip a = makeClip(QStringLiteral("AAA"), 0, 50, type);
    TransitionEffect effect;
    effect.type = transition;
    effect.durationFrames = 10;
    effect.alignment = QStringLiteral("centered");
    a.editDetails().transitionOut = effect;
    Timeline t;
    t.frameRate = 25;
    t.durationFrames = 100;
    t.primaryStoryline = {a, makeClip(QStringLiteral("BBB"), 50, 50, type)};
    return t;
}

/// The edit fields (columns 21–24, trimmed) of the event lines of `text`.
QStringList edits(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(u'\n'))
        if (line.size() >= 24 && line[0].isDigit())
            out.append(line.mid(20, 4).trimmed());
    return out;
}

/// The channel fields (columns 15–18, trimmed) of the event lines of `text`.
QStringList channels(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(u'\n'))
        if (line.size() >= 18 && line[0].isDigit())
            out.append(line.mid(14, 4).trimmed());
    return out;
}

TEST(EdlChannels, KnownTransitionsAreTheirEvents)
{
    struct Case {
        QString type;
        NLEClipType clips;
        /// The edit field of the transition event; "" for none (a cut, and named).
        QString edit;
        /// Set when the event loses the wipe's direction.
        bool reversed = false;
    };
    TransitionEffect wipeRight;
    wipeRight.type = QStringLiteral("wipe_right");
    const Case cases[] = {
        {QStringLiteral("crossfade"), NLEClipType::video, QStringLiteral("D")},
        {QStringLiteral("dissolve"), NLEClipType::video, QStringLiteral("D")},
        {QStringLiteral("wipe_right"), NLEClipType::video, QStringLiteral("W001")},
        {QStringLiteral("wipe_down"), NLEClipType::video, QStringLiteral("W002")},
        {QStringLiteral("wipe_left"), NLEClipType::video, QStringLiteral("W001"), true},
        {QStringLiteral("center_wipe"), NLEClipType::video, QStringLiteral("W101")},
        {QStringLiteral("iris_in"), NLEClipType::video, QStringLiteral("W119")},
        {QStringLiteral("clock_wipe"), NLEClipType::video, QStringLiteral("W201")},
        // The name a browser template stores for a drawn wipe is that wipe.
        {u"Transition:" + wipeRight.displayName(), NLEClipType::video, QStringLiteral("W001")},
        // Between two sounds every drawn transition is heard as a crossfade.
        {QStringLiteral("wipe_right"), NLEClipType::audio, QStringLiteral("D")},
        {QStringLiteral("page_curl"), NLEClipType::video, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const EDLResult result = EDLExporter::build(joined(c.type, c.clips), QStringLiteral("P"));
        if (c.edit.isEmpty()) {
            EXPECT_EQ(edits(result.text), (QStringList{QStringLiteral("C"), QStringLiteral("C")}));
            ASSERT_EQ(result.notWritten.size(), 1);
            EXPECT_TRUE(result.notWritten[0].endsWith(QString::fromUtf8("after “AAA” (written as a cut)")));
            continue;
        }
        // The outgoing clip, then the transition's two lines.
        EXPECT_EQ(edits(result.text), (QStringList{QStringLiteral("C"), QStringLiteral("C"), c.edit}))
            << result.text.toStdString();
        const QStringList lines = result.text.split(u'\n');
        const auto event = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
            return l.size() > 28 && l.mid(20, 4).trimmed() == c.edit;
        });
        ASSERT_NE(event, lines.end());
        EXPECT_EQ(event->mid(25, 3), QStringLiteral("010")) << "its length in frames";
        if (c.reversed) {
            ASSERT_EQ(result.notWritten.size(), 1);
            EXPECT_TRUE(result.notWritten[0].startsWith(u"the reverse direction of the "));
            EXPECT_TRUE(result.notWritten[0].endsWith(QString::fromUtf8("after “AAA” (written as W001)")));
        } else {
            EXPECT_TRUE(result.notWritten.isEmpty()) << result.notWritten.join(u'|').toStdString();
        }
    }
}

TEST(EdlChannels, ADipToBlackGoesByWayOfTheBlackReel)
{
    for (const char* type : {"dip_black", "fade_black"}) {
        SCOPED_TRACE(type);
        const EDLResult result = EDLExporter::build(joined(QString::fromLatin1(type)), QStringLiteral("P"));
        QStringList events;
        for (const QString& line : result.text.split(u'\n'))
            if (!line.isEmpty() && line[0].isDigit())
                events.append(line);
        // Centred on the cut at 2 s: out to black from 1:20 to 2:00, in from black to 2:10.
        EXPECT_EQ(events,
                  (QStringList{
                      QStringLiteral("001  AAA      V     C        00:00:04:00 00:00:05:20 00:00:00:00 00:00:01:20"),
                      QStringLiteral("002  AAA      V     C        00:00:05:20 00:00:05:20 00:00:01:20 00:00:01:20"),
                      QStringLiteral("002  BL       V     D    005 00:00:00:00 00:00:00:05 00:00:01:20 00:00:02:00"),
                      QStringLiteral("003  BL       V     C        00:00:00:00 00:00:00:00 00:00:02:00 00:00:02:00"),
                      QStringLiteral("003  BBB      V     D    005 00:00:04:00 00:00:06:00 00:00:02:00 00:00:04:00"),
                  }))
            << result.text.toStdString();
        EXPECT_EQ(result.eventCount, 3);
        EXPECT_TRUE(result.notWritten.isEmpty()) << result.notWritten.join(u'|').toStdString();
    }
}

TEST(EdlChannels, EveryDrawnTransitionIsAnEventOrNamed)
{
    const QRegularExpression event(QStringLiteral("^(D|W\\d{3})$"));
    for (const QString& type : TransitionKernels::types()) {
        SCOPED_TRACE(type.toStdString());
        const EDLResult result = EDLExporter::build(joined(type), QStringLiteral("P"));
        const QStringList fields = edits(result.text);
        ASSERT_FALSE(fields.isEmpty());
        if (fields.size() == 3) {
            EXPECT_TRUE(event.match(fields[2]).hasMatch()) << fields[2].toStdString();
        } else if (fields.size() == 5) {
            // By way of the black reel.
            EXPECT_EQ(fields,
                      (QStringList{QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("C"),
                                   QStringLiteral("D")}));
        } else {
            EXPECT_EQ(fields, (QStringList{QStringLiteral("C"), QStringLiteral("C")}));
            ASSERT_FALSE(result.notWritten.isEmpty()) << "a cut in place of a drawn transition is named";
            EXPECT_TRUE(result.notWritten[0].contains(QString::fromUtf8("after “AAA”")));
        }
    }
    // A type nothing draws plays as a cut; the list says so rather than keeping quiet.
    const EDLResult undrawn = EDLExporter::build(joined(QStringLiteral("no_such_transition")), QStringLiteral("P"));
    EXPECT_EQ(edits(undrawn.text), (QStringList{QStringLiteral("C"), QStringLiteral("C")}));
    ASSERT_EQ(undrawn.notWritten.size(), 1);
    EXPECT_TRUE(undrawn.notWritten[0].endsWith(QString::fromUtf8("after “AAA” (not drawn, written as a cut)")));
}

TEST(EdlChannels, EachPictureLaneIsAListOfItsOwnSavedBesideTheMainOne)
{
    Timeline t;
    t.frameRate = 25;
    t.durationFrames = 100;
    t.primaryStoryline = {makeClip(QStringLiteral("MAIN"), 0, 100)};
    Clip over = makeClip(QStringLiteral("OVER"), 10, 20);
    over.layerIndex = 1;
    over.parentClipId = QStringLiteral("MAIN");
    Clip fade = makeClip(QStringLiteral("FADE"), 30, 20);
    fade.layerIndex = 1;
    TransitionEffect dissolve;
    dissolve.type = QStringLiteral("crossfade");
    dissolve.durationFrames = 6;
    over.editDetails().transitionOut = dissolve;
    Clip top = makeClip(QStringLiteral("TOP"), 40, 20);
    top.layerIndex = 4;
    Clip music = makeClip(QStringLiteral("MUSIC"), 0, 50, NLEClipType::audio);
    music.layerIndex = -2;
    t.connectedClips = {top, fade, music, over};

    const auto dir = test::makeTempDir();
    const QString path = dir->path() + QStringLiteral("/Cut.edl");
    const auto saved = EDLExporter::save(t, QStringLiteral("Cut"), path);
    ASSERT_TRUE(saved);
    // Every list has one picture channel, V; sound keeps its own channels.
    EXPECT_EQ(channels(saved->text), (QStringList{QStringLiteral("V"), QStringLiteral("A2")}));
    ASSERT_EQ(saved->pictureLanes.size(), 2);
    const QStringList expectedFiles{QStringLiteral("Cut.V2.edl"), QStringLiteral("Cut.V3.edl")};
    const QList<QStringList> expectedEdits{{QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("D")},
                                           {QStringLiteral("C")}};
    for (qsizetype i = 0; i < saved->pictureLanes.size(); ++i) {
        const EDLLaneList& lane = saved->pictureLanes[i];
        SCOPED_TRACE(lane.track.toStdString());
        EXPECT_EQ(lane.fileName, expectedFiles[i]);
        QFile file(dir->path() + u'/' + lane.fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        EXPECT_EQ(written, lane.text);
        EXPECT_TRUE(written.startsWith(u"TITLE: Cut " + lane.track + u"\nFCM: NON-DROP FRAME\n\n"));
        for (const QString& channel : channels(written))
            EXPECT_EQ(channel, QStringLiteral("V"));
        EXPECT_EQ(edits(written), expectedEdits[i]);
    }
    EXPECT_EQ(saved->pictureLanes[0].eventCount, 2) << "the dissolve's two lines are one event";
    QFile main(path);
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(main.readAll()), saved->text);
    EXPECT_EQ(saved->summary(),
              QString::fromUtf8("EDL exported — 2 events, connected clips on A2, connected pictures "
                                "in “Cut.V2.edl”, “Cut.V3.edl”."));

    // Where a lane's list cannot be written, neither is the main one.
    const QString blocked = dir->path() + QStringLiteral("/Blocked.edl");
    ASSERT_TRUE(QDir(dir->path()).mkdir(QStringLiteral("Blocked.V2.edl")));
    EXPECT_FALSE(EDLExporter::save(t, QStringLiteral("Cut"), blocked));
    EXPECT_FALSE(QFile::exists(blocked));
}

} // namespace
} // namespace oryn
