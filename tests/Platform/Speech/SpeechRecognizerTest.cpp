/*
 * Feeds synthesised speech to the recogniser and compares the words and their times with known
 * sentences or with a reference run. The flite program writes each sentence to a WAV file,
 * samplesOf reads it back as mono 16-bit samples, and textOf flattens the recognised words for
 * comparison. Audio goes in either whole through recognize, or in pieces through begin, feed and
 * finish. The tests mostly guard state: what a recogniser heard earlier, or a pause inside the
 * audio, must not change words or shift times.
 */
#include "Platform/Speech/SpeechRecognizer.h"
#include "Platform/Media/AudioPcmReader.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace oryn {
namespace {

using test::MediaFixtures;

// Collects the file's samples at the recogniser's own rate, appending each piece the reader hands
// over. A file that cannot be opened gives an empty vector, and the result of the read is ignored,
// so callers assert that they got samples before relying on them.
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
    // The pause test asks for this same file name with the same sentence, so a change to either
    // must be made in both places.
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
    // Rounds 0 and 2 hear the first sentence, rounds 1 and 3 the other, so each recognition after
    // the first follows a different utterance.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const QList<RecognizedWord> words = recognizer->recognize(round % 2 ? otherSamples : samples);
        EXPECT_EQ(textOf(words),
                  round % 2 ? QStringLiteral("the weather today is very cold and windy")
                            : QStringLiteral("please remember to call your mother"));
        // Times count from this utterance's first sample, however many came before.
        ASSERT_FALSE(words.isEmpty());
        // If the clock ran on between utterances, round 1's first word would start only after the
        // whole length of round 0's clip.
        EXPECT_LT(words.first().startSeconds, 0.5);
        EXPECT_GE(words.first().startSeconds, 0.0);
        // Words come in order and do not overlap: each starts no earlier than the end of the one
        // before, with 1e-9 s allowed for rounding in the sum.
        for (qsizetype i = 1; i < words.size(); ++i)
            EXPECT_GE(words[i].startSeconds, words[i - 1].startSeconds + words[i - 1].durationSeconds - 1e-9);
    }
}

// A clip heard by a recogniser that heard other sound before is heard as by a fresh
// one: transcripts must not depend on how the clips were shared between workers,
// that is on the number of cores.
TEST(SpeechRecognizer, WhatItHeardBeforeDoesNotChangeWhatItHears)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString speech = fixtures.make(QStringLiteral("speech_recognizer_week_v1.wav"), [](const QString& out) {
        return MediaFixtures::run(QStringLiteral("flite"),
                                  {"-voice", "rms", "-t", "Please call your mother before the end of the week.", "-o",
                                   out});
    });
    const QString other = fixtures.make(QStringLiteral("speech_recognizer_weather_v1.wav"), [](const QString& out) {
        return MediaFixtures::run(QStringLiteral("flite"),
                                  {"-voice", "rms", "-t", "the weather today is very cold and windy", "-o", out});
    });
    const std::vector<qint16> samples = samplesOf(speech);
    ASSERT_FALSE(samples.empty());
    const qsizetype seconds3 = 3 * SpeechRecognizer::kSampleRate;
    std::vector<qint16> tone(seconds3), noise(seconds3);
    // A fixed seed makes the noise the same on every run. The generator relies on unsigned
    // arithmetic wrapping at 32 bits, so the state must stay quint32.
    quint32 state = 12345;
    for (qsizetype i = 0; i < seconds3; ++i) {
        tone[i] = qint16(12000 * std::sin(2 * M_PI * 440.0 * double(i) / SpeechRecognizer::kSampleRate));
        state = state * 1664525u + 1013904223u;
        // The upper 16 bits give 0 to 65535, the remainder 0 to 16000, and the shift -8000 to
        // 8000. For 65535 the remainder is 1531 and the sample -6469.
        noise[i] = qint16(int(state >> 16) % 16001 - 8000);
    }
    const struct {
        const char* name;
        std::vector<qint16> before;
    } cases[] = {{"a tone", tone}, {"loud noise", noise}, {"other speech", samplesOf(other)}};

    // The reference comes from a recogniser that has heard nothing else; it is not compared with
    // the spoken sentence, only with what the used ones hear.
    auto fresh = SpeechRecognizer::create();
    ASSERT_TRUE(fresh);
    const QList<RecognizedWord> expected = fresh->recognize(samples);
    // Without a minimum, two empty transcripts would agree and the test would prove nothing.
    ASSERT_GE(expected.size(), 5) << textOf(expected).toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recogniser for each case, so that exactly one earlier sound can have had an
        // effect.
        auto used = SpeechRecognizer::create();
        ASSERT_TRUE(used);
        (void)used->recognize(c.before);
        const QList<RecognizedWord> heard = used->recognize(samples);
        // This stops the test on a mismatch, because the loop below indexes the expected words by
        // the positions of the heard ones.
        ASSERT_EQ(textOf(heard).toStdString(), textOf(expected).toStdString());
        for (qsizetype i = 0; i < heard.size(); ++i) {
            // The times must agree to within a few units in the last place, so even a shift by a
            // single sample would fail.
            EXPECT_DOUBLE_EQ(heard[i].startSeconds, expected[i].startSeconds) << i;
            EXPECT_DOUBLE_EQ(heard[i].durationSeconds, expected[i].durationSeconds) << i;
        }
    }
}

TEST(SpeechRecognizer, APauseSplitsTheAudioWithoutMovingTheWordsAfterIt)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString first = fixtures.make(QStringLiteral("speech_recognizer_hello_v1.wav"), [](const QString& out) {
        return MediaFixtures::run(QStringLiteral("flite"),
                                  {"-voice", "rms", "-t", "please remember to call your mother", "-o", out});
    });
    const QString second = fixtures.make(QStringLiteral("speech_recognizer_weather_v1.wav"), [](const QString& out) {
        return MediaFixtures::run(QStringLiteral("flite"),
                                  {"-voice", "rms", "-t", "the weather today is very cold and windy", "-o", out});
    });
    auto recognizer = SpeechRecognizer::create();
    ASSERT_TRUE(recognizer);
    const std::vector<qint16> a = samplesOf(first);
    const std::vector<qint16> b = samplesOf(second);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // The second sentence on its own gives the word count and the start times that the joined
    // audio is measured against.
    const QList<RecognizedWord> alone = recognizer->recognize(b);
    ASSERT_FALSE(alone.isEmpty());
    struct Pause {
        const char* name;
        double seconds;
        int noise; ///< peak of a low hiss in the pause, in sample units
    };
    // A peak of 10 in a full scale of 32768 is about -70 dB, which is where the second name comes
    // from.
    const Pause pauses[] = {{"digital silence", 2.0, 0}, {"hiss at -70 dBFS", 3.0, 10}, {"short breath", 0.3, 0}};
    for (const Pause& pause : pauses) {
        SCOPED_TRACE(pause.name);
        std::vector<qint16> samples = a;
        // The count is cut to whole samples, and the offset below is worked out from it, not from
        // the nominal seconds, so it matches what was really inserted.
        const size_t gap = size_t(pause.seconds * SpeechRecognizer::kSampleRate);
        quint32 seed = 1;
        for (size_t i = 0; i < gap; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // With a peak of 10 the remainder runs from 0 to 20 and the sample from -10 to 10; a
            // peak of 0 gives plain zeros.
            samples.push_back(pause.noise ? qint16(int(seed >> 16) % (2 * pause.noise + 1) - pause.noise) : 0);
        }
        samples.insert(samples.end(), b.begin(), b.end());
        // Fed in odd pieces, so frames straddle the pieces.
        ASSERT_TRUE(recognizer->begin());
        // The last piece is usually shorter than 999, hence the min: subspan must not reach past
        // the end. All pieces belong to one utterance, opened by begin above and closed by finish,
        // which returns the words.
        for (size_t at = 0; at < samples.size(); at += 999)
            recognizer->feed(std::span<const qint16>(samples).subspan(at, std::min<size_t>(999, samples.size() - at)));
        const QList<RecognizedWord> words = recognizer->finish();
        EXPECT_EQ(textOf(words),
                  QStringLiteral("please remember to call your mother the weather today is very cold and windy"));
        // The first sentence has six words, so words[6] is the first word of the second one. The
        // assertion also keeps that index in range.
        ASSERT_EQ(words.size(), 6 + alone.size());
        const double offset = double(a.size() + gap) / SpeechRecognizer::kSampleRate;
        // A clock that left out the pause would be early by its whole length; even the shortest,
        // 0.3 s, is five times the tolerance.
        EXPECT_NEAR(words[6].startSeconds, offset + alone.first().startSeconds, 0.06);
        EXPECT_NEAR(words.last().startSeconds, offset + alone.last().startSeconds, 0.06);
    }
}

TEST(SpeechRecognizer, WithoutModelsThereIsNoRecognizer)
{
    // A directory without any models must make isAvailable and create agree: the one says no, the
    // other returns nothing.
    auto empty = test::makeTempDir();
    EXPECT_FALSE(SpeechRecognizer::isAvailable(QStringLiteral("en-us"), empty->path()));
    EXPECT_FALSE(SpeechRecognizer::create(QStringLiteral("en-us"), empty->path()));
    EXPECT_FALSE(SpeechRecognizer::isAvailable(QStringLiteral("de-DE")));
    // A regional English tag is accepted, while the German one above is refused.
    EXPECT_TRUE(SpeechRecognizer::isAvailable(QStringLiteral("en-IN")));
}

} // namespace
} // namespace oryn
