#include "Core/Store/TimelineHistoryEntry.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

Json entryJson(const char* editType)
{
    TimelineHistoryEntry entry;
    entry.id = QStringLiteral("E1");
    entry.timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    entry.name = QStringLiteral("Blade");
    entry.beforeSnapshotID = QStringLiteral("S1");
    entry.afterSnapshotID = QStringLiteral("S2");
    Json j = toJson(entry);
    j["editType"] = editType;
    return j;
}

} // namespace

TEST(TimelineHistoryEntryTest, EditTypesReadOnlyTheirRawValues)
{
    struct Case {
        const char* raw;
        std::optional<TimelineHistoryEditType> type;
    };
    for (const Case& c : {Case{"Edit", TimelineHistoryEditType::unknown}, Case{"unknown", std::nullopt},
                          Case{"Roll Trim", TimelineHistoryEditType::rollTrim},
                          Case{"AI Edit", TimelineHistoryEditType::aiEdit}, Case{"rollTrim", std::nullopt}}) {
        TimelineHistoryEntry entry;
        const auto status = fromJson(entryJson(c.raw), entry);
        EXPECT_EQ(status.has_value(), c.type.has_value()) << c.raw;
        if (c.type) {
            EXPECT_EQ(entry.editType, *c.type) << c.raw;
        }
    }
    EXPECT_EQ(allCases<TimelineHistoryEditType>().size(), 18u);
}

TEST(TimelineHistoryEntryTest, EveryFieldIsRequiredAndTheEntryRoundTrips)
{
    Json j = entryJson("Blade");
    TimelineHistoryEntry entry;
    ASSERT_TRUE(fromJson(j, entry));
    EXPECT_EQ(toJson(entry), j);
    EXPECT_EQ(entry.timestamp.toMSecsSinceEpoch(), 1'700'000'000'123);

    Json missing = j;
    missing.erase("affectedClipIDs");
    EXPECT_FALSE(fromJson(missing, entry));
    Json nulled = j;
    nulled["isAIGenerated"] = nullptr;
    EXPECT_FALSE(fromJson(nulled, entry));
}
