/*
 * Checks what an ActivityCenter keeps of the entries logged to it, in what order, and how shared()
 * can be pointed at another instance. Two tests hand it a clock that returns kNow, so that times
 * can be compared exactly.
 */
#include "Core/Activity/ActivityCenter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

using Kind = ActivityEntry::Kind;

const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);

} // namespace

TEST(ActivityCenterTest, KeepsTheNewestFiftyNewestFirst)
{
    ActivityCenter center([] { return kNow; });
    // One entry more than is kept: "1" falls out, "51" comes first and "2" last.
    for (int i = 1; i <= 51; ++i)
        center.log(Kind::timelineEdit, QString::number(i), QString());
    ASSERT_EQ(center.entries().size(), 50);
    EXPECT_EQ(center.entries().first().title, QStringLiteral("51"));
    EXPECT_EQ(center.entries().last().title, QStringLiteral("2"));
}

TEST(ActivityCenterTest, StoresEachEntryAsGivenWithItsOwnIdAndTime)
{
    ActivityCenter center([] { return kNow; });
    QSignalSpy announced(&center, &ActivityCenter::entriesChanged);
    // Two identical calls must not be merged: each adds an entry, emits the signal and gets its
    // own id. The spaces around the title stay.
    center.log(Kind::error, QStringLiteral(" Same "), QString());
    center.log(Kind::error, QStringLiteral(" Same "), QString());
    EXPECT_EQ(announced.count(), 2);
    ASSERT_EQ(center.entries().size(), 2);
    const ActivityEntry& entry = center.entries().first();
    EXPECT_EQ(entry.kind, Kind::error);
    EXPECT_EQ(entry.title, QStringLiteral(" Same "));
    EXPECT_TRUE(entry.detail.isEmpty());
    EXPECT_EQ(entry.timestamp, kNow);
    EXPECT_FALSE(entry.id.isNull());
    EXPECT_NE(entry.id, center.entries().last().id);
}

TEST(ActivityCenterTest, ClearEmptiesTheLogForTheNextEntry)
{
    ActivityCenter center;
    center.log(Kind::importEvent, QStringLiteral("a"), QStringLiteral("b"));
    center.clear();
    EXPECT_TRUE(center.entries().isEmpty());
    // The underscore is there because export is a C++ keyword.
    center.log(Kind::export_, QStringLiteral("c"), QStringLiteral("d"));
    EXPECT_EQ(center.entries().size(), 1);
}

TEST(ActivityCenterTest, KindLabelsAreTheirRawValues)
{
    QStringList labels;
    for (Kind kind : allCases<Kind>())
        labels.append(rawValue(kind));
    EXPECT_EQ(labels, (QStringList{"Import", "AI", "Edit", "Export", "Error"}));
}

TEST(ActivityCenterTest, SharedInstanceCanBeSubstituted)
{
    ActivityCenter substitute;
    ActivityCenter::setShared(&substitute);
    ActivityCenter::shared().log(Kind::aiAction, QStringLiteral("t"), QStringLiteral("d"));
    // The substitute lives on this test's stack, so the pointer must be withdrawn before the test
    // returns or shared() would be left dangling.
    ActivityCenter::setShared(nullptr);
    EXPECT_EQ(substitute.entries().size(), 1);
}
