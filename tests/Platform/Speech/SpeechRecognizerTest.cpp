#include "Platform/Speech/SpeechRecognizer.h"
#include "Platform/Media/AudioPcmReader.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace oryn {
namespace {

using test::MediaFixtures;

std::vector<qint16> samplesOf(const QString& path)
{
    std::vector<qint16> samples;
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return samples;
    (void)(*reader)->readMonoS16Range(SpeechRecognizer::kSampleRate, 0, 600, [&](std::span<const qint16> s) {
        samples.insert(samples.end(), s.begin(), s.end());
        return true;
    });
    return samples;
}

QString textOf(const QList<RecognizedWord>& words)
{
    QStringList text;
    for (const RecognizedWord& w : words)
        text << w.text;
    return text.join(QLatin1Char(' '));
}

TEST(SpeechRecognizer, OneRecognizerHearsUtteranceAfterUtterance)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.make(QStringLiteral("speech_recognizer_hello_v1.wav"), [](const QString& out) {
        return MediaFixtures::run(QStringLiteral("flite"),
                                  {"-voice", "rms", "-t", "please remember to call your mother", "-o", out});
    });
    const QString other = fixtures.make(QStringLiteral("speech_recognizer_weather_v1.wav"), [](const QString& out) {
        return MediaFixtures::run(QStringLiteral("flite"),
                                  {"-voice", "rms", "-t", "the weather today is very cold and windy", "-o", out});
    });
    auto recognizer = SpeechRecognizer::create();
    ASSERT_TRUE(recognizer);
    const std::vector<qint16> samples = samplesOf(path);
    const std::vector<qint16> otherSamples = samplesOf(other);
    ASSERT_FALSE(samples.empty());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const QList<RecognizedWord> words = recognizer->recognize(round % 2 ? otherSamples : samples);
        EXPECT_EQ(textOf(words),
                  round % 2 ? QStringLiteral("the weather today is very cold and windy")
                            : QStringLiteral("please remember to call your mother"));
        // Times count from this utterance's first sample, however many came before.
        ASSERT_FALSE(words.isEmpty());
        EXPECT_LT(words.first().startSeconds, 0.5);
        EXPECT_GE(words.first().startSeconds, 0.0);
        for (qsizetype i = 1; i < words.size(); ++i)
            EXPECT_GE(words[i].startSeconds, words[i - 1].startSeconds + words[i - 1].durationSeconds - 1e-9);
    }
}

TEST(SpeechRecognizer, WithoutModelsThereIsNoRecognizer)
{
    auto empty = test::makeTempDir();
    EXPECT_FALSE(SpeechRecognizer::isAvailable(QStringLiteral("en-us"), empty->path()));
    EXPECT_FALSE(SpeechRecognizer::create(QStringLiteral("en-us"), empty->path()));
    EXPECT_FALSE(SpeechRecognizer::isAvailable(QStringLiteral("de-DE")));
    EXPECT_TRUE(SpeechRecognizer::isAvailable(QStringLiteral("en-IN")));
}

} // namespace
} // namespace oryn
