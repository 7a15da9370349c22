#include "Core/Store/StoreFixtures.h"

#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Store/TimelineIndex/AbbreviatedRelativeDate.h"
#include "Core/Store/TimelineIndex/IndexedVersion.h"
#include "Core/Store/TimelineIndex/TimelineIndexModel.h"
#include "Core/Store/TimelineIndex/TimelineIndexVersions.h"
#include "Core/Style/ZODColor.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
namespace M = TimelineIndexModel;
using Kind = TimelineIndexRow::Kind;

Clip roled(Clip c, const QString& role)
{
    c.editDetails().semanticRole = role;
    return c;
}

Marker marker(const QString& id, qint64 frame, const QString& name = {}, const QString& color = {})
{
    Marker m;
    m.id = id;
    m.frame = frame;
    m.name = name;
    m.color = color;
    return m;
}

TranscriptWord word(const QString& id, const QString& text, qint64 start, qint64 end, bool review = false)
{
    TranscriptWord w;
    w.id = id;
    w.word = text;
    w.startFrame = start;
    w.endFrame = end;
    w.needsReview = review;
    return w;
}

QStringList titles(const QList<TimelineIndexRow>& rows)
{
    QStringList out;
    for (const TimelineIndexRow& r : rows)
        out.append(r.title);
    return out;
}

TEST(TimelineIndexModel, TimeTexts)
{
    struct Case {
        const char* form;
        qint64 frame;
        double fps;
        const char* expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"timecode", 0, 30, "0:00:00"},      {"timecode", 95, 30, "0:00:03"},   {"timecode", 108000, 30, "1:00:00"},
        {"timecode", 5, 0, "0:00:05"},       {"timecode", 5, -24, "0:00:05"},   {"timecode", -40, 30, "0:00:00"},
        {"timecode", 5, nan, "0:00:05"},     {"minutes", 450, 30, "0:15"},      {"minutes", 570, 30, "0:19"},
        {"minutes", 4500, 30, "2:30"},       {"minutes", 216000, 30, "120:00"}, {"minutes", 1512, 25, "1:00"},
        {"minutes", 109950, 30, "61:05"},    {"marker", 95, 30, "0:03"},        {"marker", 107970, 30, "59:59"},
        {"marker", 108000, 30, "1:00:00"},   {"duration", 95, 30, "0:03+05"},   {"duration", 1800, 30, "1:00+00"},
        {"duration", 100, 29.97, "0:03+10"}, {"duration", 7, 1, "0:07+00"},     {"duration", 7, nan, "0:07+00"},
    };
    for (const Case& c : cases) {
        const QString form = QLatin1String(c.form);
        const QString got = form == u"timecode" ? M::indexTimecode(c.frame, c.fps)
            : form == u"minutes"                ? M::minutesSeconds(c.frame, c.fps)
            : form == u"marker"                 ? M::markerTime(c.frame, c.fps)
                                                : M::durationLabel(c.frame, c.fps);
        EXPECT_EQ(got, QLatin1String(c.expected)) << c.form << " " << c.frame << " at " << c.fps;
    }
}

TEST(TimelineIndexModel, IndexRateAndClipOrder)
{
    EXPECT_EQ(M::indexFPS(nullptr), 30.0);
    for (const double bad : {0.0, -5.0, 0.5, std::numeric_limits<double>::quiet_NaN()}) {
        Timeline t = timeline(QStringLiteral("T"), {});
        t.frameRate = bad;
        EXPECT_EQ(M::indexFPS(&t), 1.0) << bad;
    }
    // On one frame the storyline clip comes before the connected one; gaps are listed.
    const Timeline t =
        timeline(QStringLiteral("T"),
                 {clip(QStringLiteral("a"), 0, 30), clip(QStringLiteral("gap"), 30, 10, NLEClipType::gap),
                  clip(QStringLiteral("b"), 40, 30)},
                 {connected(QStringLiteral("over"), 40, 10, QStringLiteral("b")),
                  connected(QStringLiteral("early"), 5, 10, QStringLiteral("a"))});
    EXPECT_EQ(ids(M::indexClipsByStart(&t)), (QList<QString>{u"a"_s, u"early"_s, u"gap"_s, u"b"_s, u"over"_s}));
    const QList<TimelineIndexRow> rows = M::clipRows(M::indexClipsByStart(&t), {}, 30, 0, {});
    EXPECT_EQ(rows[2].symbol, u"square.fill");
    EXPECT_EQ(rows[2].symbolColor, ZODColor::textDisabled());
}

TEST(TimelineIndexModel, ClipFilterAndPlayhead)
{
    const Timeline t = timeline(QStringLiteral("T"),
                                {clip(QStringLiteral("Street dialog"), 0, 30),
                                 roled(clip(QStringLiteral("Interview"), 30, 30), QStringLiteral("dialogue")),
                                 roled(clip(QStringLiteral("Wide"), 60, 30), QStringLiteral("Dialogue"))});
    const QList<Clip> all = M::indexClipsByStart(&t);
    EXPECT_EQ(ids(M::filteredClips(all, QStringLiteral("DIA"))),
              (QList<QString>{u"Street dialog"_s, u"Interview"_s, u"Wide"_s}));
    EXPECT_TRUE(M::filteredClips(all, QString(10000, u'x')).isEmpty());
    EXPECT_EQ(M::clipsEmptyMessage({}), u"No clips in timeline");
    EXPECT_EQ(M::clipsEmptyMessage(u"zz"_s), u"No clips matching \"zz\"");

    // The clip ending on the playhead is not under it; the next one starting there is.
    const QList<TimelineIndexRow> rows = M::clipRows(all, {marker(u"m"_s, 3)}, 30, 30, {u"Interview"_s});
    EXPECT_FALSE(rows[0].atPlayhead);
    EXPECT_TRUE(rows[1].atPlayhead);
    EXPECT_TRUE(rows[1].selected);
    EXPECT_EQ(M::playheadRow(rows), 1);
    // Playback re-marks the rows it has.
    QList<TimelineIndexRow> moved = rows;
    M::markPlayhead(moved, 65);
    EXPECT_EQ(moved, M::clipRows(all, {marker(u"m"_s, 3)}, 30, 65, {u"Interview"_s}));
    // Role symbols match the role exactly: a capital D falls back to the type.
    EXPECT_EQ(rows[1].symbol, u"waveform.badge.mic");
    EXPECT_EQ(rows[2].symbol, u"film");
    // A filter that hides every clip keeps the markers.
    const QList<TimelineIndexRow> markersOnly =
        M::clipRows(M::filteredClips(all, u"nothing"_s), {marker(u"m"_s, 3)}, 30, 30, {});
    ASSERT_EQ(markersOnly.size(), 3);
    EXPECT_EQ(markersOnly[1].title, u"MARKERS");
    EXPECT_EQ(markersOnly[2].title, u"Marker");
    EXPECT_EQ(M::playheadRow(markersOnly), -1);
}

TEST(TimelineIndexModel, TagsAndRoles)
{
    Clip all = roled(clip(u"everything"_s, 0, 30), u"voice over"_s);
    all.editDetails().aiGenerated = true;
    ClipConstraints k;
    k.protectedRegion = true;
    all.editDetails().constraints = k;
    all.locked = true;
    all.disabled = true;
    EXPECT_EQ(M::clipTags(all), (QStringList{u"Voice Over"_s, u"AI"_s, u"Protected"_s, u"Locked"_s, u"Disabled"_s}));
    const QList<TimelineIndexRow> tags =
        M::tagRows({clip(u"plain"_s, 0, 10), all, roled(clip(u"empty role"_s, 0, 10), QString())});
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags[0].tags.size(), 4);
    EXPECT_EQ(tags[0].trailing, u"+1");

    const QList<Clip> clips = {roled(clip(u"m1"_s, 0, 1510, NLEClipType::audio), u"Music"_s),
                               roled(clip(u"vo"_s, 0, 100), u"voiceover"_s), clip(u"none"_s, 0, 100),
                               roled(clip(u"blank"_s, 0, 25), QString())};
    const QList<TimelineIndexRoleRow> rows =
        M::roleRows(clips, 25, {u"broll"_s}, {{u"music"_s, 0.456}, {u"sfx"_s, 7.0}});
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].displayName, u"Dialogue");
    EXPECT_EQ(rows[0].duration, u"0:00");
    EXPECT_EQ(rows[1].displayName, u"Broll");
    EXPECT_TRUE(rows[1].hidden);
    EXPECT_EQ(rows[2].count, 1);
    EXPECT_EQ(rows[2].duration, u"1:00");
    // The level shown is the store's, within 0 … 1.
    EXPECT_DOUBLE_EQ(rows[2].volume, 0.456);
    EXPECT_EQ(M::levelText(rows[2].volume), u"45%");
    EXPECT_DOUBLE_EQ(rows[3].volume, 1.0);
    EXPECT_EQ(rows[5].key, u"unassigned");
    EXPECT_EQ(rows[5].count, 2);
    EXPECT_EQ(rows[5].duration, u"0:05");
    // Every clip has one of the five roles: no "Unassigned" row.
    EXPECT_EQ(M::roleRows({roled(clip(u"d"_s, 0, 1), u"dialogue"_s)}, 30, {}, {}).size(), 5);
    EXPECT_EQ(M::levelText(0.0), u"M");
    EXPECT_EQ(M::levelText(1.0), u"Max");
}

TEST(TimelineIndexModel, CaptionsWordsAndMarkers)
{
    Clip title = clip(u"Lower third"_s, 450, 120, NLEClipType::title);
    const QList<TimelineIndexRow> captions =
        M::captionRows({roled(clip(u"Subs"_s, 0, 30), u"Caption"_s),
                        roled(clip(u"Talk"_s, 0, 30, NLEClipType::audio), u"dialogue"_s), title},
                       30, 450);
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0].symbol, u"captions.bubble.fill");
    EXPECT_EQ(captions[0].subtitle, u"Caption");
    EXPECT_EQ(captions[1].symbol, u"t.square.fill");
    EXPECT_EQ(captions[1].tags, (QStringList{u"0:15"_s, u"0:19"_s}));
    EXPECT_TRUE(captions[1].current);
    EXPECT_FALSE(M::captionRows({title}, 30, 570)[0].current);

    const QList<TranscriptWord> words = {word(u"1"_s, u"Hello"_s, 0, 10), word(u"2"_s, u"world"_s, 10, 20, true),
                                         word(u"3"_s, u"othello"_s, 20, 20)};
    EXPECT_EQ(M::transcriptQuery(u"  HeLLo\t "_s), u"hello");
    EXPECT_EQ(titles(M::wordRows(words, M::transcriptQuery(u"  HeLLo "_s), 30, 10)),
              (QStringList{u"Hello"_s, u"othello"_s}));
    EXPECT_TRUE(M::wordRows(words, u"two words"_s, 30, 0).isEmpty());
    const QList<TimelineIndexRow> atTen = M::wordRows(words, {}, 30, 10);
    EXPECT_FALSE(atTen[0].current);
    EXPECT_TRUE(atTen[1].current);
    EXPECT_TRUE(atTen[1].needsReview);
    EXPECT_FALSE(M::wordRows(words, {}, 30, 20)[2].current);

    Marker todo = marker(u"t"_s, 10);
    todo.kind = MarkerKind::todoIncomplete;
    Marker done = marker(u"d"_s, 10, u"Done"_s);
    done.kind = MarkerKind::todoCompleted;
    Marker intro = marker(u"i"_s, 5, u"Intro"_s);
    intro.chapterTitle = QString();
    const QList<TimelineIndexRow> rows = M::markerRows(M::sortedMarkers({todo, done, intro}), 30);
    EXPECT_EQ(titles(rows), (QStringList{u"Intro"_s, u"(marker)"_s, u"Done"_s}));
    EXPECT_EQ(rows[0].symbol, u"bookmark.fill");
    EXPECT_EQ(rows[1].symbolColor, ZODColor::red());
    EXPECT_EQ(rows[1].trailingSymbol, u"circle");
    EXPECT_EQ(rows[2].trailingSymbolColor, ZODColor::aiGreen());
    // The compact marker row: yellow in any case is a bookmark in gold, other names a grey flag.
    const QList<TimelineIndexRow> compact =
        M::clipRows({}, {marker(u"y"_s, 0, {}, u"Yellow"_s), marker(u"o"_s, 1, {}, u"orange"_s)}, 30, 0, {});
    EXPECT_EQ(compact[2].symbol, u"bookmark.fill");
    EXPECT_EQ(compact[2].symbolColor, ZODColor::aiGold());
    EXPECT_EQ(compact[3].symbol, u"flag.fill");
    EXPECT_EQ(compact[3].symbolColor, ZODColor::literal(0.85, 0.85, 0.85));
}

TEST(TimelineIndexModel, RelativeAges)
{
    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    struct Case {
        qint64 secondsAgo;
        const char* expected;
    };
    const Case cases[] = {{0, "0 sec. ago"},         {12, "12 sec. ago"},        {300, "5 min. ago"},
                          {7200, "2 hr. ago"},       {86400, "1 day ago"},       {3 * 86400, "3 days ago"},
                          {15 * 86400, "2 wk. ago"}, {400 * 86400, "1 yr. ago"}, {-300, "in 5 min."}};
    for (const Case& c : cases)
        EXPECT_EQ(AbbreviatedRelativeDate::shared().text(now.addSecs(-c.secondsAgo), now), QLatin1String(c.expected));
}

class TimelineIndexStore : public StoreTest { };

TEST_F(TimelineIndexStore, HistoryRowsUndoTheirCount)
{
    const Timeline t = timeline(u"T"_s, {clip(u"a"_s, 0, 30)});
    auto store = makeStore(project({t}));
    Timeline now = t;
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s}) {
        Timeline next = now;
        next.primaryStoryline[0].name = name;
        store->execute(snapshot(name, now, next));
        now = next;
    }
    EXPECT_EQ(M::undoNames(*store), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
    QList<TimelineIndexRow> rows = M::historyRows(M::undoNames(*store), M::redoNames(*store));
    EXPECT_EQ(titles(rows), (QStringList{u"HISTORY"_s, u"C"_s, u"B"_s, u"A"_s}));
    EXPECT_TRUE(rows[1].current);
    EXPECT_EQ(rows[1].symbol, u"arrow.uturn.backward.circle.fill");
    // The row of B undoes B and everything after it.
    for (qint64 i = 0; i < rows[2].undoCount; ++i)
        store->undo();
    EXPECT_EQ(M::undoNames(*store), (QStringList{u"A"_s}));
    EXPECT_EQ(M::redoNames(*store), (QStringList{u"B"_s, u"C"_s}));
    rows = M::historyRows(M::undoNames(*store), M::redoNames(*store));
    // The next edit to redo sits directly above the divider.
    EXPECT_EQ(titles(rows), (QStringList{u"REDO AVAILABLE"_s, u"C"_s, u"B"_s, QString(), u"HISTORY"_s, u"A"_s}));
    store->undo();
    rows = M::historyRows(M::undoNames(*store), M::redoNames(*store));
    EXPECT_EQ(rows.last().title, u"HISTORY");
    EXPECT_TRUE(M::historyRows({}, {}).isEmpty());
}

TEST_F(TimelineIndexStore, VersionsLoadOffTheGuiThreadAndSkipBadFiles)
{
    const Timeline small = timeline(u"T"_s, {clip(u"a"_s, 0, 30), clip(u"b"_s, 30, 30), clip(u"c"_s, 60, 30)},
                                    {connected(u"x"_s, 0, 10, u"a"_s)});
    ASSERT_TRUE(AutoSaveStore::saveNamedVersion(u"PROJECT-1"_s, small, u"First cut"_s));
    const auto dir = AutoSaveStore::recoveryDir(u"PROJECT-1"_s);
    ASSERT_TRUE(dir);
    const QString versionsDir =
        QFileInfo(AutoSaveStore::saveNamedVersionFile(u"PROJECT-1"_s, small, u"Second"_s).value_or(QString()))
            .absolutePath();
    ASSERT_FALSE(versionsDir.isEmpty());
    for (const auto& [name, bytes] : QList<std::pair<QString, QByteArray>>{{u"version-broken.json"_s, "{not json"},
                                                                           {u"version-empty.json"_s, ""},
                                                                           {u"version-list.json"_s, "[1,2]"}}) {
        QFile f(versionsDir + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QFile::link(u"/etc/hostname"_s, versionsDir + u"/version-outside.json"_s);

    TimelineIndexVersions versions([](const QString& id) {
        QList<IndexedVersion> out;
        for (NamedVersion& v : AutoSaveStore::namedVersions(id))
            out.append(IndexedVersion{v.url, v.name, v.savedAt, std::move(v.timeline)});
        return out;
    });
    QSignalSpy changed(&versions, &TimelineIndexVersions::changed);
    versions.load(std::nullopt);
    EXPECT_EQ(changed.size(), 0);
    versions.load(u"PROJECT-1"_s);
    EXPECT_TRUE(versions.isLoading());
    while (versions.isLoading())
        ASSERT_TRUE(changed.wait(600'000));
    ASSERT_EQ(versions.versions().size(), 2);
    const QList<TimelineIndexRow> rows = M::versionRows(versions.versions(), QDateTime::currentDateTime());
    EXPECT_EQ(rows[0].trailing, u"3 clips");
    EXPECT_TRUE(rows[0].subtitle.endsWith(u"ago") || rows[0].subtitle.startsWith(u"in "));

    // A load dropped by clear() (the panel was hidden) never lands.
    versions.load(u"PROJECT-1"_s);
    versions.clear();
    EXPECT_FALSE(versions.isLoading());
    EXPECT_TRUE(versions.versions().isEmpty());
    versions.load(u"PROJECT-1"_s);
    while (versions.isLoading())
        ASSERT_TRUE(changed.wait(600'000));
    EXPECT_EQ(versions.versions().size(), 2);
}

} // namespace
} // namespace oryn::test
