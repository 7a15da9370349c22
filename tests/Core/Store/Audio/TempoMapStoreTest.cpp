#include "Core/Store/Audio/TempoMapStore.h"

#include "Core/Models/Audio/BeatSyncTypes.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <limits>

using namespace oryn;

namespace {

TEST(TempoMapStore, StartsWithOnePointAndOneChange)
{
    TempoMapStore store;
    ASSERT_EQ(store.tempoPoints().size(), 1);
    const TempoPoint p = store.tempoPoints().first();
    EXPECT_EQ(p.barNumber, 1);
    EXPECT_EQ(p.bpm, 120.0);
    EXPECT_FALSE(p.isRamp);
    EXPECT_EQ(p.timeSeconds, 0.0);
    ASSERT_EQ(store.timeSigChanges().size(), 1);
    EXPECT_EQ(store.timeSigChanges().first().numerator, 4);
    EXPECT_FALSE(QUuid::fromString(p.id).isNull());
    EXPECT_NE(p.id, store.timeSigChanges().first().id);
    EXPECT_FALSE(store.selectedPointId());
    EXPECT_TRUE(store.snapToGrid());
    EXPECT_EQ(store.syncSource(), QStringLiteral("Internal"));
}

TEST(TempoMapStore, AddedPointsFollowTheLastPoint)
{
    TempoMapStore store;
    store.addTempoPoint();
    EXPECT_EQ(store.tempoPoints().last().barNumber, 9);
    EXPECT_EQ(store.tempoPoints().last().timeSeconds, 16.0);
    EXPECT_EQ(store.selectedPointId(), store.tempoPoints().last().id);
    store.setPointBpm(store.tempoPoints().last().id, 90);
    store.addTempoPoint();
    EXPECT_EQ(store.tempoPoints().last().barNumber, 17);
    EXPECT_DOUBLE_EQ(store.tempoPoints().last().timeSeconds, 16 + 60.0 / 90 * 32);
    // The list is not sorted: the last point decides.
    store.setPointBar(store.tempoPoints().last().id, 3);
    store.addTempoPoint();
    EXPECT_EQ(store.tempoPoints().last().barNumber, 11);
    // Tempos stay within the slider's range.
    store.setPointBpm(store.tempoPoints().last().id, 1000);
    EXPECT_EQ(store.tempoPoints().last().bpm, 300.0);
}

TEST(TempoMapStore, RemovalKeepsOnePointAndMovesTheSelection)
{
    TempoMapStore store;
    const QString first = store.tempoPoints().first().id;
    store.setSelectedPointId(first);
    store.removePoint(first);
    EXPECT_EQ(store.tempoPoints().size(), 1);
    store.addTempoPoint();
    store.addTempoPoint();
    const QString selected = store.tempoPoints().last().id;
    const QString middle = store.tempoPoints()[1].id;
    store.removePoint(middle); // not selected: selection stays
    EXPECT_EQ(store.selectedPointId(), selected);
    store.removePoint(selected);
    EXPECT_EQ(store.selectedPointId(), first);
    QSignalSpy changed(&store, &TempoMapStore::changed);
    store.removePoint(QStringLiteral("nobody"));
    EXPECT_EQ(changed.count(), 0);
}

TEST(TempoMapStore, ChangesStepSixteenBarsAndBarsNeverOverflow)
{
    TempoMapStore store;
    store.addTimeSigChange();
    EXPECT_EQ(store.timeSigChanges().last().barNumber, 17);
    EXPECT_FALSE(store.selectedPointId());
    const qint64 max = std::numeric_limits<qint64>::max();
    store.setChangeBar(store.timeSigChanges().last().id, max - 3);
    store.addTimeSigChange();
    EXPECT_EQ(store.timeSigChanges().last().barNumber, max);
    store.setPointBar(store.tempoPoints().last().id, max - 2);
    store.addTempoPoint();
    EXPECT_EQ(store.tempoPoints().last().barNumber, max);
    EXPECT_EQ(TempoCanvas::barCount(store.tempoPoints()), max);
    // The smallest bar number still places without overflow.
    const double x = TempoCanvas::xForBar(std::numeric_limits<qint64>::min(), 64, 100);
    EXPECT_TRUE(std::isfinite(x));
}

TEST(TempoCanvas, PlacesBarsAndTempos)
{
    EXPECT_EQ(TempoCanvas::barCount({}), 64);
    EXPECT_EQ(TempoCanvas::barCount({TempoPoint{QString(), 30, 120, false, 0}}), 64);
    EXPECT_EQ(TempoCanvas::barCount({TempoPoint{QString(), 100, 120, false, 0}}), 108);
    EXPECT_DOUBLE_EQ(TempoCanvas::xForBar(1, 64, 630), 0);
    EXPECT_DOUBLE_EQ(TempoCanvas::xForBar(9, 64, 630), 80);
    EXPECT_DOUBLE_EQ(TempoCanvas::yForTempo(60, 70), 65);
    EXPECT_DOUBLE_EQ(TempoCanvas::yForTempo(120, 70), 5);
    EXPECT_DOUBLE_EQ(TempoCanvas::yForTempo(90, 70), 35);
    EXPECT_DOUBLE_EQ(TempoCanvas::yForTempo(30, 70), 95);
}

TEST(TempoMapRecords, RoundTripAndEveryKeyIsRequired)
{
    const TempoPoint point{QStringLiteral("P"), 9, 96.5, true, 16.0};
    TempoPoint back;
    ASSERT_TRUE(fromJson(toJson(point), back));
    EXPECT_EQ(back, point);
    Json missing = toJson(point);
    missing.erase("timeSeconds");
    EXPECT_FALSE(fromJson(missing, back));
    const TimeSignatureChange change{QStringLiteral("C"), 17, 6, 8};
    TimeSignatureChange changeBack;
    ASSERT_TRUE(fromJson(toJson(change), changeBack));
    EXPECT_EQ(changeBack, change);
    Json wrong = toJson(change);
    wrong["numerator"] = "six";
    EXPECT_FALSE(fromJson(wrong, changeBack));
}

TEST(BeatSyncTypes, CaseListsAndExactRawValues)
{
    EXPECT_EQ(allBeatAlignModes().size(), 6);
    EXPECT_EQ(beatAlignModeFromRawValue(QStringLiteral("Every 2 Beats")), BeatAlignMode::everyOther);
    EXPECT_EQ(beatAlignModeFromRawValue(QStringLiteral("Downbeats Only")), BeatAlignMode::downbeats);
    EXPECT_EQ(beatAlignModeFromRawValue(QStringLiteral("Every Bar ")), std::nullopt);
    QStringList signatures;
    for (TimeSignature s : allTimeSignatures())
        signatures << rawValue(s);
    EXPECT_EQ(signatures, (QStringList{"4/4", "3/4", "6/8", "5/4"}));
    EXPECT_EQ(timeSignatureFromRawValue(QStringLiteral("7/8")), std::nullopt);
}

} // namespace
