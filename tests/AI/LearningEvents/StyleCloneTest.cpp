#include "AI/LearningEvents/StyleClone.h"
#include "AI/LearningEvents/ExportLearningSignal.h"
#include "AI/Provider/AILearningEvent.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Inspector/VideoGradeValues.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

AILearningEvent event(AILearningEventType type, const QString& project, const QString& at,
                      QMap<QString, CodableValue> signal = {})
{
    AILearningEvent e;
    e.id = project + at;
    e.projectID = project;
    e.createdAtISO8601 = at;
    e.eventType = type;
    e.compactSignal = std::move(signal);
    return e;
}

StyleCloneInput::PastExportSnapshot snapshot(double pacing, double loudness, const char* transition)
{
    StyleCloneInput::PastExportSnapshot s;
    s.projectID = QStringLiteral("p");
    s.exportedAtISO8601 = QStringLiteral("2026-03-08T10:00:00Z");
    s.avgPacingMultiplier = pacing;
    s.avgLoudnessTargetDB = loudness;
    s.preferredTransition = QString::fromLatin1(transition);
    return s;
}

const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC);

} // namespace

TEST(StyleClone, OnlyExportsBecomeSnapshotsNewestFirst)
{
    using T = AILearningEventType;
    QList<AILearningEvent> events;
    for (T other : {T::draftAccepted, T::draftRejected, T::editCorrected, T::qualityRated})
        events.append(event(other, QStringLiteral("x"), QStringLiteral("2026-09-01T00:00:00Z")));
    for (int day = 1; day <= 7; ++day)
        events.append(event(T::exportCompleted, QStringLiteral("p%1").arg(day),
                            QStringLiteral("2026-03-0%1T10:00:00Z").arg(day)));
    const auto snapshots = StyleClone::snapshotsFromEvents(events, 5);
    ASSERT_EQ(snapshots.size(), 5);
    EXPECT_EQ(snapshots.front().projectID, QStringLiteral("p7"));
    EXPECT_EQ(snapshots.back().projectID, QStringLiteral("p3"));
    EXPECT_TRUE(StyleClone::snapshotsFromEvents(events.mid(0, 4), 5).isEmpty());
    EXPECT_TRUE(StyleClone::snapshotsFromEvents(events, -1).isEmpty());

    StyleCloneInput input{snapshots};
    const LearningModule module =
        StyleClone::deriveModule(input, QStringLiteral("vlog"), QStringLiteral("My Style"), kNow);
    EXPECT_EQ(module.seedEvents.size(), 5);
    EXPECT_EQ(module.description,
              QStringLiteral("Personalized module derived from your last 5 exports. Compounds with future events."));
    EXPECT_EQ(module.key, QStringLiteral("user.style.cloned.1760000000"));
    EXPECT_EQ(module.seedEvents.front().summary, QStringLiteral("Derived from export p7 on 2026-03-07"));
}

TEST(StyleClone, MeansAndTheMostFrequentTransition)
{
    const LearningModule two = StyleClone::deriveModule({{snapshot(1.2, -14, "cut"), snapshot(0.8, -20, "crossfade")}},
                                                        {}, QStringLiteral("My Style"), kNow);
    EXPECT_DOUBLE_EQ(two.thresholds.pacingTargetMultiplier, 1.0);
    EXPECT_DOUBLE_EQ(two.thresholds.loudnessTargetDB, -17);
    EXPECT_EQ(two.thresholds.preferredTransition, QStringLiteral("cut")); // a tie keeps the first seen
    const LearningModule three = StyleClone::deriveModule(
        {{snapshot(1, -17, "crossfade"), snapshot(1, -17, "cut"), snapshot(1, -17, "crossfade")}}, {},
        QStringLiteral("My Style"), kNow);
    EXPECT_EQ(three.thresholds.preferredTransition, QStringLiteral("crossfade"));
    EXPECT_DOUBLE_EQ(three.thresholds.cutsPerMinute, 30);
    EXPECT_EQ(three.thresholds.captionStyle, QStringLiteral("lower-third"));
}

TEST(StyleClone, NoExportsGiveThePlaceholderModule)
{
    const LearningModule empty = StyleClone::deriveModule({}, QStringLiteral("vlog"), QStringLiteral("My Style"), kNow);
    EXPECT_EQ(empty.key, QStringLiteral("user.style.empty"));
    EXPECT_EQ(empty.displayName, QStringLiteral("My Style"));
    EXPECT_EQ(empty.description, QStringLiteral("Personalized module — needs more exports to learn."));
    EXPECT_DOUBLE_EQ(empty.thresholds.pacingTargetMultiplier, 1.0);
    EXPECT_DOUBLE_EQ(empty.thresholds.audioDenoiseFloorDB, -45);
    EXPECT_TRUE(empty.seedEvents.isEmpty());
}

TEST(StyleClone, MeasuredSignalsReplaceTheFixedValuesOnlyWhereTheyArePresent)
{
    const QList<AILearningEvent> events{
        event(AILearningEventType::exportCompleted, QStringLiteral("a"), QStringLiteral("2026-03-02T00:00:00Z"),
              {{QString::fromLatin1(StyleClone::kLoudnessKey), CodableValue(-12.5)},
               {QString::fromLatin1(StyleClone::kPacingKey), CodableValue(1.4)},
               {QString::fromLatin1(StyleClone::kExposureKey), CodableValue(qint64(2))},
               {QString::fromLatin1(StyleClone::kSaturationKey), CodableValue(9.0)},
               {QString::fromLatin1(StyleClone::kTransitionKey), CodableValue(QStringLiteral("crossfade"))}}),
        // An older event without signals, and one whose values are of the wrong kind.
        event(AILearningEventType::exportCompleted, QStringLiteral("b"), QStringLiteral("2026-03-01T00:00:00Z"),
              {{QString::fromLatin1(StyleClone::kLoudnessKey), CodableValue(QStringLiteral("loud"))}}),
    };
    const auto snapshots = StyleClone::snapshotsFromEvents(events, 5);
    ASSERT_EQ(snapshots.size(), 2);
    EXPECT_DOUBLE_EQ(snapshots[0].avgLoudnessTargetDB, -12.5);
    EXPECT_DOUBLE_EQ(snapshots[0].avgPacingMultiplier, 1.4);
    EXPECT_DOUBLE_EQ(snapshots[0].avgExposureBoost, 2);
    EXPECT_DOUBLE_EQ(snapshots[0].avgSaturationBoost, 9);
    EXPECT_EQ(snapshots[0].preferredTransition, QStringLiteral("crossfade"));
    EXPECT_DOUBLE_EQ(snapshots[1].avgLoudnessTargetDB, -17);
    EXPECT_DOUBLE_EQ(snapshots[1].avgPacingMultiplier, 1.0);
    EXPECT_EQ(snapshots[1].preferredTransition, QStringLiteral("cut"));
}

TEST(StyleClone, DeriveAndActivateAddsTheModuleAtTheEndAndMakesItActive)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->path() + QStringLiteral("/d.ini"));
    LearningModuleStore store(&defaults);
    const qsizetype before = store.allModules().size();
    const LearningModule module = StyleClone::deriveAndActivate({}, store, kNow);
    EXPECT_EQ(store.allModules().size(), before + 1);
    EXPECT_EQ(store.allModules().constLast(), module);
    EXPECT_EQ(store.activeModule().displayName, QStringLiteral("My Style"));
    StyleClone::deriveAndActivate({}, store, kNow); // same key: not listed twice
    EXPECT_EQ(store.allModules().size(), before + 1);
}

TEST(StyleClone, AnExportEventCarriesWhatWasMeasuredOnTheExport)
{
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = 900; // half a minute
    QList<Clip> clips;
    for (int i = 0; i < 3; ++i) {
        Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.timelineStartFrame = i * 300;
        clip.durationFrames = 300;
        VideoGradeValues grade;
        grade[VideoGradeControl::exposure] = 0.2 * (i + 1);
        grade[VideoGradeControl::saturation] = 10.0 * i;
        grade.writeInto(clip);
        if (i < 2) {
            TransitionEffect t;
            t.type = QStringLiteral("crossfade");
            clip.editDetails().transitionOut = t;
        }
        clips.append(clip);
    }
    timeline.primaryStoryline = ClipList(clips);
    const AILearningEvent e = ExportLearningSignal::event(QStringLiteral("p1"), timeline, 30, -14.25, kNow);
    EXPECT_EQ(e.eventType, AILearningEventType::exportCompleted);
    EXPECT_EQ(e.createdAtISO8601, QStringLiteral("2025-10-09T08:53:20Z"));
    // Two cuts in half a minute is 4 a minute, against the module's 30.
    const auto snapshots = StyleClone::snapshotsFromEvents({e}, 5);
    ASSERT_EQ(snapshots.size(), 1);
    EXPECT_DOUBLE_EQ(snapshots[0].avgLoudnessTargetDB, -14.25);
    EXPECT_NEAR(snapshots[0].avgPacingMultiplier, 4.0 / 30.0, 1e-12);
    EXPECT_NEAR(snapshots[0].avgExposureBoost, 0.4, 1e-12);
    EXPECT_NEAR(snapshots[0].avgSaturationBoost, 10.0, 1e-12);
    EXPECT_EQ(snapshots[0].preferredTransition, QStringLiteral("crossfade"));

    // Without sound or clips the measures that cannot be taken are left out.
    const auto silent = ExportLearningSignal::measure(Timeline{}, 30, std::nullopt);
    EXPECT_TRUE(silent.isEmpty());
    EXPECT_FALSE(
        ExportLearningSignal::measure(timeline, 0, std::nullopt).contains(QString::fromLatin1(StyleClone::kPacingKey)));
}
