#include "App/HubFeatures/HabitTracker.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

using Kind = ActivityEntry::Kind;

ActivityEntry entry(Kind kind, const char* title)
{
    return ActivityEntry{QUuid::createUuid(), QDateTime::currentDateTimeUtc(), kind, QString::fromUtf8(title), {}};
}

QStringList keys(const QList<HabitAction>& actions)
{
    QStringList out;
    for (const HabitAction& a : actions)
        out.append(a.id + u'=' + QString::number(a.useCount));
    return out;
}

} // namespace

TEST(HabitTrackerTest, TitlesFallIntoTheFirstMatchingBucket)
{
    const std::vector<std::pair<const char*, const char*>> cases{
        {"Fix audio loudness", "fix_audio"},
        {"Export readiness check", "export"},
        {"Caption audio sync", "fix_audio"},
        {"Re-layer clips", "relayer"},
        {"Relayer lanes", "relayer"},
        {"Rough cut two", "generate_variants"},
        {"Variant B", "generate_variants"},
        {"COLOR MATCH to A-cam", "color_match"},
        {"Blade at playhead", "check_readiness"},
        {"Silenced gaps", "silences"},
        {"Apply Style: vlog", "apply_style"},
        {"", "check_readiness"},
    };
    for (const auto& [title, key] : cases)
        EXPECT_EQ(HabitTracker::bucket(QString::fromUtf8(title)), QString::fromLatin1(key)) << title;
}

TEST(HabitTrackerTest, CountsOnlyAIActionsAndEditsMostUsedFirst)
{
    const QList<ActivityEntry> log{
        entry(Kind::aiAction, "Color match applied"),
        entry(Kind::timelineEdit, "Captions generated"),
        entry(Kind::aiAction, "COLOR MATCH to A-cam"),
        entry(Kind::export_, "Export finished"),
        entry(Kind::error, "Audio failed"),
        entry(Kind::importEvent, "Imported 3 media items"),
    };
    EXPECT_EQ(keys(HabitTracker::topActions(log, 6)), (QStringList{"color_match=2", "captions=1"}));
    EXPECT_TRUE(HabitTracker::topActions(log.mid(3), 6).isEmpty());
    EXPECT_TRUE(HabitTracker::topActions({}, 6).isEmpty());
    EXPECT_TRUE(HabitTracker::topActions(log, 0).isEmpty());
}

TEST(HabitTrackerTest, EqualCountsKeepTheBucketTableOrder)
{
    // Logged in reverse table order; the ranking must not depend on it.
    const QList<ActivityEntry> log{
        entry(Kind::aiAction, "Trim silences"), entry(Kind::aiAction, "Export preset chosen"),
        entry(Kind::aiAction, "Blade"),         entry(Kind::aiAction, "Apply style cinematic"),
        entry(Kind::aiAction, "Fix audio"),     entry(Kind::aiAction, "Fix audio again"),
    };
    EXPECT_EQ(keys(HabitTracker::topActions(log, 10)),
              (QStringList{"fix_audio=2", "apply_style=1", "export=1", "silences=1", "check_readiness=1"}));
    EXPECT_EQ(keys(HabitTracker::topActions(log, 2)), (QStringList{"fix_audio=2", "apply_style=1"}));
}

TEST(HabitTrackerTest, ActionsCarryTheTableColumns)
{
    const auto actions = HabitTracker::topActions(
        {entry(Kind::aiAction, "Export preset chosen"), entry(Kind::timelineEdit, "Blade at playhead")}, 6);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(0), (HabitAction{"export", "Export", "__export__", "square.and.arrow.up", 1}));
    EXPECT_EQ(actions.at(1),
              (HabitAction{"check_readiness", "AI Check", "check timeline readiness", "checkmark.seal", 1}));
    EXPECT_EQ(HabitTracker::icon(QStringLiteral("nope")), QStringLiteral("sparkles"));
    EXPECT_EQ(HabitTracker::label(QStringLiteral("nope")), QStringLiteral("AI Check"));
}

TEST(QuickActionTest, TheMenuStartsWithSixStarterActionsUntilSomethingIsCounted)
{
    EXPECT_EQ(keys(HabitTracker::menuActions({entry(Kind::export_, "Export finished")}, 6)),
              (QStringList{"check_readiness=0", "fix_audio=0", "apply_style=0", "generate_variants=0", "relayer=0",
                           "export=0"}));
    EXPECT_EQ(
        keys(HabitTracker::menuActions(
            {entry(Kind::aiAction, "Relayer"), entry(Kind::aiAction, "Relayer"), entry(Kind::aiAction, "Variant")}, 6)),
        (QStringList{"relayer=2", "generate_variants=1"}));
    QList<ActivityEntry> many;
    for (const char* t : {"apply style", "color match", "audio", "loudness", "caption", "rough", "relayer", "export"})
        many.append(entry(Kind::aiAction, t));
    EXPECT_EQ(HabitTracker::menuActions(many, 6).size(), 6);
}
