#include "Core/Models/Timeline/Marker.h"

#include "Core/Models/ModelTestSupport.h"

#include <limits>

namespace oryn {
namespace {

using test::decodeText;
using test::errorText;

TEST(Marker, TimecodeTable)
{
    struct Case {
        qint64 frame;
        double fps;
        const char* expected;
    };
    const Case cases[] = {
        {0, 30, "00:00:00:00"},
        {1799, 30, "00:00:59:29"},
        {1800, 30, "00:01:00:00"},
        {108000, 30, "01:00:00:00"},
        {28 * 108000 - 1, 30, "27:59:59:29"},
        {100, 24, "00:00:04:04"},
        {125, 0, "00:02:05:00"},
        {125, 1, "00:02:05:00"},
        {125, -30, "00:02:05:00"},
        // As the toolbar: a frame before the start reads as the start, 23.976 counts
        // 24 frames a second, and a rate no timeline has counts as 1.
        {-1, 30, "00:00:00:00"},
        {-1800, 30, "00:00:00:00"},
        {1091, 23.976, "00:00:45:11"},
        {107892, 29.97, "00:59:56:12"},
        {std::numeric_limits<qint64>::max(), 9.2e18, "2562047788015215:30:07:00"},
        {std::numeric_limits<qint64>::min(), 30, "00:00:00:00"},
    };
    for (const auto& c : cases) {
        Marker m;
        m.frame = c.frame;
        EXPECT_EQ(m.timecodeString(c.fps).toStdString(), c.expected) << c.frame << " @ " << c.fps;
    }
}

TEST(Marker, DecodingTable)
{
    struct Case {
        const char* json;
        const char* errorPath; // null: reads
    };
    const Case cases[] = {
        {R"({"id":"M","frame":30,"name":"A","color":"#dc7a6d"})", nullptr},
        {R"({"id":"M","frame":30,"name":"A","color":"#dc7a6d","kind":null,"note":null})", nullptr},
        {R"({"id":"M","frame":30,"name":"A","color":"#dc7a6d","kind":"todoCompleted","chapterTitle":"One"})", nullptr},
        {R"({"id":"M","frame":30,"name":"A"})", "color"},
        {R"({"id":"M","name":"A","color":"#fff"})", "frame"},
        {R"({"id":"M","frame":"30","name":"A","color":"#fff"})", "frame"},
        {R"({"id":"M","frame":30,"name":"A","color":"#fff","kind":"Chapter"})", "kind"},
        {R"({"id":"M","frame":30,"name":"A","color":"#fff","kind":3})", "kind"},
        {R"({"id":"M","frame":30,"name":"A","color":"#fff","targetClipId":7})", "targetClipId"},
    };
    for (const auto& c : cases) {
        const auto m = decodeText<Marker>(c.json);
        if (!c.errorPath) {
            EXPECT_TRUE(m) << c.json << ": " << (m ? "" : errorText(m.error()));
            continue;
        }
        ASSERT_FALSE(m) << c.json;
        EXPECT_EQ(m.error().path.toStdString(), c.errorPath) << c.json;
    }
}

TEST(Marker, AbsentKindDiffersFromStandard)
{
    const auto m = decodeText<Marker>(R"({"id":"M","frame":3,"name":"A","color":"#dc7a6d","kind":null})");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->kind);
    Marker standard = *m;
    standard.kind = MarkerKind::standard;
    EXPECT_NE(*m, standard);
    EXPECT_EQ(test::writtenKeys(*m), QStringList({"id", "frame", "name", "color"}));

    const auto back = test::roundTrip(standard);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, standard);
    EXPECT_EQ(qHash(*back), qHash(standard));
    EXPECT_EQ(allCases<MarkerKind>().size(), 5);
    EXPECT_EQ(rawValue(MarkerKind::todoIncomplete), QStringLiteral("todoIncomplete"));
}

} // namespace
} // namespace oryn
