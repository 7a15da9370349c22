#include "AI/Voice/VoiceAssistant.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(VoiceAssistant, TextResolvesToTheBestMatchingCommand)
{
    struct Case {
        const char* text;
        const char* command;
    };
    const Case cases[] = {
        {"trim the silences in the interview clip", "remove silent pauses"},
        {"Please clean up the audio, there is a hum", "fix audio"},
        {"color match these shots", "phase4 cross_shot_color_match_suggestions"},
        {"export it", "__export__"},
        {"add captions", "add captions"},
        {"re-layer the lanes", "relayer"},
    };
    for (const Case& c : cases) {
        const VoiceCommandResult r = VoiceAssistant::resolve(QString::fromLatin1(c.text));
        EXPECT_EQ(r.recognizedText, QString::fromLatin1(c.text));
        EXPECT_EQ(r.resolvedAICommand, QString::fromLatin1(c.command)) << c.text;
        EXPECT_GT(r.confidence, 0.0);
        EXPECT_LE(r.confidence, 1.0);
    }
    // Every command resolved to is one the assistant lists.
    for (const Case& c : cases)
        EXPECT_TRUE(VoiceAssistant::commands().contains(QString::fromLatin1(c.command)));
}

TEST(VoiceAssistant, AmbiguousTextOffersUpToThreeAlternativesAndNothingMatchesNothing)
{
    const VoiceCommandResult sole = VoiceAssistant::resolve(QStringLiteral("add subtitles"));
    EXPECT_DOUBLE_EQ(sole.confidence, 1.0);
    EXPECT_TRUE(sole.disambiguationOptions.isEmpty());

    const VoiceCommandResult mixed =
        VoiceAssistant::resolve(QStringLiteral("check the audio loudness, fix the color and export a variant"));
    ASSERT_TRUE(mixed.resolvedAICommand);
    EXPECT_LT(mixed.confidence, 1.0);
    EXPECT_EQ(mixed.disambiguationOptions.size(), 3);
    EXPECT_FALSE(mixed.disambiguationOptions.contains(*mixed.resolvedAICommand));

    const VoiceCommandResult none = VoiceAssistant::resolve(QStringLiteral("hello there"));
    EXPECT_FALSE(none.resolvedAICommand);
    EXPECT_DOUBLE_EQ(none.confidence, 0.0);
    EXPECT_TRUE(none.disambiguationOptions.isEmpty());
    // Without a command the key is left out, and the record reads back the same.
    const QByteArray json = *encodeValue(none);
    EXPECT_FALSE(json.contains("resolvedAICommand"));
    EXPECT_EQ(decodeValue<VoiceCommandResult>(json), none);
    EXPECT_FALSE(decodeValue<VoiceCommandResult>(QByteArrayView("{\"recognizedText\":\"x\",\"confidence\":1}")));
}

TEST(VoiceAssistant, ATranscriptBecomesTheLastResult)
{
    VoiceAssistant assistant;
    EXPECT_FALSE(assistant.isListening());
    const VoiceCommandResult r = assistant.submitTranscript(QStringLiteral("suggest the next step"));
    EXPECT_EQ(assistant.transcriptDraft(), QStringLiteral("suggest the next step"));
    EXPECT_EQ(assistant.lastResult(), r);
    EXPECT_EQ(r.resolvedAICommand, QStringLiteral("suggest next step"));
}
