// A timestamp that was never set is written as empty text; it must read back
// unset, or the record holding it (and the list the record sits in) no longer
// loads.

#include "Core/Models/IsoTimestamp.h"
#include "App/SocialAccountMapping/SocialAccountRecord.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

TEST(IsoTimestamp, AnUnsetTimeRoundTripsAndEveryOtherTextIsStrict)
{
    const IsoTimestamp unset{};
    const Json written = toJson(unset);
    EXPECT_EQ(written, Json(""));
    IsoTimestamp read{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)};
    ASSERT_TRUE(fromJson(written, read));
    EXPECT_FALSE(read.value.isValid()) << "read back unset, not left as it was";
    EXPECT_EQ(read, unset);

    const IsoTimestamp set{QDateTime(QDate(2026, 12, 16), QTime(21, 27, 21), Qt::UTC)};
    EXPECT_EQ(toJson(set), Json("2026-12-16T21:27:21Z"));
    IsoTimestamp back;
    ASSERT_TRUE(fromJson(toJson(set), back));
    EXPECT_EQ(back, set);

    for (const char* text : {R"(" ")", R"("2026-12-16")", R"("2026-12-16T21:27:21.000Z")", R"("2026-02-30T00:00:00Z")",
                             "null", "0", "[]"}) {
        SCOPED_TRACE(text);
        IsoTimestamp out = set;
        EXPECT_FALSE(fromJson(Json::parse(text), out));
        EXPECT_EQ(out, set) << "a refused value leaves the timestamp as it was";
    }
}

TEST(IsoTimestamp, ARecordWrittenWithAnUnsetTimeLoadsAgain)
{
    // An account whose time was never set, as every build has written it.
    SocialAccountRecord made;
    made.id = QStringLiteral("s1");
    made.handle = QStringLiteral("@oryn");
    const QByteArray stored = *encodeJson(toJson(made));
    ASSERT_TRUE(stored.contains(R"("addedAt":"")")) << stored.toStdString();
    auto record = decodeValue<SocialAccountRecord>(stored);
    ASSERT_TRUE(record) << record.error().message().toStdString();
    EXPECT_FALSE(record->addedAt.value.isValid());
    EXPECT_EQ(*record, made);
}

} // namespace
} // namespace oryn
