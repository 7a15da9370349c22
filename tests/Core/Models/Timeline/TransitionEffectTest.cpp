#include "Core/Models/Timeline/TransitionEffect.h"
#include "Core/Models/Timeline/TimelineTransitionStyle.h"

#include "Core/Models/ModelTestSupport.h"

namespace oryn {
namespace {

using test::decodeText;
using test::errorText;

TEST(TransitionEffect, NamesAndSymbols)
{
    struct Case {
        const char* type;
        const char* displayName;
        const char* symbol;
    };
    const Case cases[] = {
        {"crossfade", "Cross Dissolve", "camera.filters"},
        {"dip_black", "Dip to Black", "moon.fill"},
        {"glitch", "Glitch", "bolt.trianglebadge.exclamationmark"},
        {"puzzle", "Puzzle", "puzzlepiece"},
        {"zoom_spin_fast", "Zoom Spin Fast", "arrow.triangle.2.circlepath"},
        {"DIP_RED", "Dip Red", "arrow.triangle.2.circlepath"},
        {"Crossfade", "Crossfade", "arrow.triangle.2.circlepath"},
        {"", "", "arrow.triangle.2.circlepath"},
        {"__remove__", "  Remove  ", "arrow.triangle.2.circlepath"},
        {"éCLAIR_fondu", "Éclair Fondu", "arrow.triangle.2.circlepath"},
    };
    for (const auto& c : cases) {
        const TransitionEffect t{QString::fromUtf8(c.type), 30, {}, QStringLiteral("centered")};
        EXPECT_EQ(t.displayName(), QString::fromUtf8(c.displayName)) << c.type;
        EXPECT_EQ(t.sfSymbol(), QString::fromUtf8(c.symbol)) << c.type;
    }
}

TEST(TransitionEffect, DecodingTable)
{
    struct Case {
        const char* json;
        const char* errorPath;
    };
    const Case cases[] = {
        {R"({"type":"crossfade","durationFrames":30,"parameters":{},"alignment":"centered"})", nullptr},
        {R"({"type":"x","durationFrames":30,"parameters":{"softness":0.5,"dir":"left"},"alignment":"end_on_cut"})",
         nullptr},
        {R"({"type":"crossfade","durationFrames":30,"alignment":"centered"})", "parameters"},
        {R"({"type":"crossfade","durationFrames":30,"parameters":{}})", "alignment"},
        {R"({"durationFrames":30,"parameters":{},"alignment":"centered"})", "type"},
        {R"({"type":"crossfade","durationFrames":2.5,"parameters":{},"alignment":"centered"})", "durationFrames"},
        {R"({"type":"crossfade","durationFrames":30,"parameters":[],"alignment":"centered"})", "parameters"},
        {R"({"type":7,"durationFrames":30,"parameters":{},"alignment":"centered"})", "type"},
    };
    for (const auto& c : cases) {
        const auto t = decodeText<TransitionEffect>(c.json);
        if (!c.errorPath) {
            EXPECT_TRUE(t) << c.json << ": " << (t ? "" : errorText(t.error()));
            continue;
        }
        ASSERT_FALSE(t) << c.json;
        EXPECT_EQ(t.error().path.toStdString(), c.errorPath) << c.json;
    }
}

TEST(TransitionEffect, RoundTripAndEquality)
{
    const TransitionEffect t{
        QStringLiteral("wipe_left"),
        12,
        {{QStringLiteral("feather"), CodableValue(0.25)}, {QStringLiteral("count"), CodableValue(3)}},
        QStringLiteral("start_on_cut")};
    const auto back = test::roundTrip(t);
    ASSERT_TRUE(back) << errorText(back.error());
    EXPECT_EQ(*back, t);
    EXPECT_EQ(test::writtenKeys(t), QStringList({"type", "durationFrames", "parameters", "alignment"}));

    TransitionEffect otherAlignment = t;
    otherAlignment.alignment = QStringLiteral("centered");
    EXPECT_NE(otherAlignment, t);
    EXPECT_EQ(qHash(t), qHash(*back));
}

TEST(TimelineTransitionStyle, CasesAndStrings)
{
    using S = TimelineTransitionStyle;
    EXPECT_EQ(allCases<S>(), QList<S>({S::none, S::crossfadeShort, S::crossfadeMedium}));
    EXPECT_EQ(rawValue(S::crossfadeMedium), QStringLiteral("crossfadeMedium"));
    EXPECT_EQ(enumFromRaw<S>(std::string_view("crossfadeShort")), S::crossfadeShort);
    EXPECT_FALSE(enumFromRaw<S>(std::string_view("CrossfadeShort")));
}

} // namespace
} // namespace oryn
