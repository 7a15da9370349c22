/*
 * Checks speech recognition from audio file to timeline words: speech is synthesised or read from
 * the pocketsphinx test data, laid out as clips, run through a TranscriptEngine and judged by word
 * error rate, frame position and progress. The scoring tests hand a list of Utterance to
 * errorRates, which measures the engine and the pocketsphinx command line on the same files. A run
 * that starts is asynchronous, so its words are read after an event-loop wait has seen
 * isTranscribing turn false. Runs that cannot start are checked without waiting. The last test
 * needs no audio and pins the arithmetic from decoded seconds to timeline frames.
 */
#include "Core/Engine/Analysis/TranscriptEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Speech/SpeechRecognizer.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace oryn {
namespace {

using test::MediaFixtures;

constexpr double kRate = 30;
// Ten minutes is a ceiling, not a delay: each wait returns as soon as the engine stops
// transcribing.
constexpr int kWaitMs = 600'000;

// The tests depend on positions and wording here: entry 4 is the timing sentence, entry 0 the
// espeak one, and the words of all entries must add up to the 151 expected below.
const char* const kSentences[] = {
    "The quick brown fox jumps over the lazy dog near the river bank on a sunny afternoon in early spring.",
    "Please remember to call your mother before the end of the week because she is waiting to hear from you.",
    "We need to finish the project report by Friday so that the team can review it on Monday morning.",
    "The weather today is very cold and windy with a good chance of heavy rain later in the evening.",
    "My brother bought a new car last year and he drives it to work every day.",
    "The children played in the park while their parents talked about the news and the price of food.",
    "If you want to learn a new language you should practice speaking it with other people as often as you can.",
    "After dinner we watched an old movie on television with our friends and then went to bed early.",
};

QStringList wordsOf(const QString& text)
{
    // Lower-casing has to come first, because the pattern below turns capitals into spaces. "It's
    // 5 PM." becomes "it's" and "pm": the apostrophe stays, while digits and punctuation only
    // separate words.
    QString clean = text.toLower();
    clean.replace(QRegularExpression(QStringLiteral("[^a-z' ]")), QStringLiteral(" "));
    return clean.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

/// Word-level edit distance.
int editDistance(const QStringList& a, const QStringList& b)
{
    // One row of the edit-distance table is kept and overwritten for each word of a. row[j] is the
    // cost of turning the words of a read so far into the first j words of b, and the extra cell
    // stands for no words of b. "the cat sat" against "the hat" goes 0 1 2, then 1 0 1, 2 1 1 and
    // 3 2 2, giving 2.
    std::vector<int> row(size_t(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // diagonal carries the previous row's cell to the left, which the inner loop has already
        // overwritten by the time it is needed.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int up = row[size_t(j)];
            // The three candidates are a word of a left out, an extra word of b, and a match or
            // substitution. Only a match is free.
            row[size_t(j)] =
                std::min({row[size_t(j)] + 1, row[size_t(j) - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[size_t(b.size())];
}

/// What pocketsphinx's own command-line decoder hears in a file.
QString peerHypothesis(const QString& path)
{
    QProcess process;
    // The log goes to /dev/null and only standard output is read, so log lines do not count as
    // heard words.
    process.start(QStringLiteral("pocketsphinx_continuous"), {"-infile", path, "-logfn", "/dev/null"});
    if (!process.waitForFinished(-1))
        return {};
    // simplified() joins output that spans several lines into one line with single spaces.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// The reference is the text known to be spoken. It may stay empty when a test does not score the
// file.
struct Utterance {
    QString path;
    QString reference;
};

// The source range is as long as the timeline range, so one source frame covers one timeline frame
// and word times need no speed correction.
Clip clipFor(const QString& id, qint64 start, qint64 sourceIn, qint64 duration, const QString& asset)
{
    Clip clip;
    clip.id = id;
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    clip.sourceInFrame = sourceIn;
    clip.sourceOutFrame = sourceIn + duration;
    clip.assetId = asset;
    return clip;
}

MediaAsset assetFor(const QString& id, const QString& path, NLEMediaAssetType type = NLEMediaAssetType::audio)
{
    MediaAsset asset;
    asset.id = id;
    asset.filePath = path;
    asset.type = type;
    return asset;
}

qint64 secondsToFrames(double seconds)
{
    // Rounding up keeps the tail of a file inside its clip: 2.01 s is 60.3 frames and becomes 61.
    return qint64(std::ceil(seconds * kRate));
}

double durationOf(const QString& path)
{
    return MediaFixtures::ffprobe(path, QStringLiteral("format=duration")).toDouble();
}

/// Runs the engine over one clip per file (each file whole) and waits for the words.
QList<TranscriptWord> transcribeWhole(TranscriptEngine& engine, const QList<Utterance>& files,
                                      QList<QList<TranscriptWord>>* perClip = nullptr)
{
    QList<Clip> clips;
    QList<MediaAsset> assets;
    qint64 at = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString id = QStringLiteral("a%1").arg(i);
        const qint64 frames = secondsToFrames(durationOf(files[i].path));
        clips.append(clipFor(QStringLiteral("c%1").arg(i), at, 0, frames, id));
        assets.append(assetFor(id, files[i].path));
        // The gap of 30 frames, one second, keeps neighbouring clips apart. A 61-frame clip at 0
        // puts the next one at 91, so a word's start frame tells which clip it came from.
        at += frames + 30;
    }
    engine.transcribe(clips, assets, kRate);
    // The run must already count as active when transcribe returns, otherwise the wait below would
    // end at once with no words.
    EXPECT_TRUE(engine.isTranscribing());
    // The wait keeps processing events. ADD_FAILURE is used because the ASSERT macros cannot stand
    // in a function that returns a value.
    if (!QTest::qWaitFor([&] { return !engine.isTranscribing(); }, kWaitMs))
        ADD_FAILURE() << "transcription did not finish";
    if (perClip) {
        perClip->clear();
        for (const Clip& clip : clips) {
            QList<TranscriptWord> words;
            for (const TranscriptWord& w : engine.words())
                if (w.startFrame >= clip.timelineStartFrame
                    && w.startFrame < clip.timelineStartFrame + clip.durationFrames)
                    words.append(w);
            // A clip in which nothing was heard still adds an empty list, so that index i here
            // matches files[i] in errorRates.
            perClip->append(words);
        }
    }
    return engine.words();
}

// Errors per reference word, lower being better: 0.25 is one error in four words. Extra words
// count as errors too, so a rate can exceed 1.
struct Score {
    double ours = 1;
    double peer = 1;
};

Score errorRates(const QList<Utterance>& files)
{
    TranscriptEngine engine;
    QList<QList<TranscriptWord>> perClip;
    transcribeWhole(engine, files, &perClip);
    // Errors are pooled over the files before dividing, so long sentences weigh more. One error in
    // 10 words and five in 30 give 6 / 40 = 0.15. The total is the divisor, so the files need at
    // least one reference word between them.
    int errors = 0, peerErrors = 0, total = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QStringList reference = wordsOf(files[i].reference);
        QStringList heard;
        for (const TranscriptWord& w : perClip[i])
            heard << w.word;
        // The engine's words are joined and split again by wordsOf, so both recognisers and the
        // reference follow the same rules for case and punctuation.
        errors += editDistance(reference, wordsOf(heard.join(QLatin1Char(' '))));
        peerErrors += editDistance(reference, wordsOf(peerHypothesis(files[i].path)));
        total += int(reference.size());
    }
    return {double(errors) / total, double(peerErrors) / total};
}

class TranscriptEngineTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};

    QString spoken(const QString& tag, const QString& text, const QString& voice = QStringLiteral("rms"))
    {
        // The file name is built from voice and tag, not from the text, so different texts in one
        // voice need different tags.
        return fixtures.make(QStringLiteral("speech_%1_%2_v1.wav").arg(voice, tag), [&](const QString& out) {
            if (voice == QStringLiteral("espeak"))
                return MediaFixtures::run(QStringLiteral("espeak-ng"), {"-w", out, text});
            return MediaFixtures::run(QStringLiteral("flite"), {"-voice", voice, "-t", text, "-o", out});
        });
    }
};

TEST_F(TranscriptEngineTest, RecognisesSynthesisedSentencesAboutAsWellAsPocketsphinxItself)
{
    QList<Utterance> files;
    int words = 0;
    for (int i = 0; i < int(std::size(kSentences)); ++i) {
        files.append(
            {spoken(QString::number(i), QString::fromLatin1(kSentences[i])), QString::fromLatin1(kSentences[i])});
        ASSERT_FALSE(files.last().path.isEmpty());
        words += int(wordsOf(files.last().reference).size());
    }
    // Fixes the divisor of the error rate, so the limits below keep their meaning: of 151 words,
    // 0.25 allows 37 errors, and the margin of 0.03 allows four more than pocketsphinx makes.
    EXPECT_EQ(words, 151);
    const Score score = errorRates(files);
    EXPECT_LE(score.ours, 0.25);
    EXPECT_LE(score.ours, score.peer + 0.03);
    // The rates are recorded as test properties, so a slow drift can be seen in the report even
    // while the limits hold.
    RecordProperty("wer", std::to_string(score.ours));
    RecordProperty("peer_wer", std::to_string(score.peer));
}

TEST_F(TranscriptEngineTest, RecognisesReadSpeechAboutAsWellAsPocketsphinxItself)
{
    const QString folder = QStringLiteral("/usr/share/pocketsphinx/test/data/librivox/");
    QFile transcription(folder + QStringLiteral("transcription"));
    ASSERT_TRUE(transcription.open(QIODevice::ReadOnly));
    QList<Utterance> files;
    // A line such as "<s> good morning </s> (abc)" yields the reference "good morning" and the
    // file abc.wav.
    const QRegularExpression line(QStringLiteral("^<s> (.*) </s> \\((.*)\\)$"));
    for (const QString& text :
         QString::fromUtf8(transcription.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Trimming removes a trailing carriage return or space, which would keep the closing
        // bracket from meeting the end anchor.
        const auto match = line.match(text.trimmed());
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        files.append({folder + match.captured(2) + QStringLiteral(".wav"), match.captured(1)});
    }
    // With fewer files the rates would be taken over a smaller sample and could pass for that
    // reason alone.
    ASSERT_EQ(files.size(), 5);
    const Score score = errorRates(files);
    EXPECT_LE(score.ours, 0.45);
    EXPECT_LE(score.ours, score.peer + 0.03);
    RecordProperty("wer", std::to_string(score.ours));
    RecordProperty("peer_wer", std::to_string(score.peer));
}

TEST_F(TranscriptEngineTest, WordsLandWhereTheClipPlacesThemAndOnlyInsideItsWindow)
{
    // Five seconds of silence, a sentence, two seconds of silence.
    const QString sentence = spoken(QStringLiteral("timing"), QString::fromLatin1(kSentences[4]));
    const QString file = fixtures.make(QStringLiteral("speech_timing_padded_v1.wav"), [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=16000:cl=mono:d=5", "-i", sentence, "-f",
                                      "lavfi", "-i", "anullsrc=r=16000:cl=mono:d=2", "-filter_complex",
                                      "[0:a][1:a][2:a]concat=n=3:v=0:a=1", "-c:a", "pcm_s16le", out});
    });
    ASSERT_FALSE(file.isEmpty());
    // ffmpeg's own view of where the speech starts.
    QProcess detect;
    // ffmpeg prints the silencedetect report on standard error, so the channels are merged before
    // readAll.
    detect.setProcessChannelMode(QProcess::MergedChannels);
    detect.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-hide_banner", "-i", file, "-af", "silencedetect=noise=-40dB:d=0.3", "-f", "null", "-"});
    ASSERT_TRUE(detect.waitForFinished(-1));
    // The first match is the end of the leading silence. It includes any quiet start of the
    // sentence itself, so the onset is measured and not assumed to be exactly 5 s.
    const auto onsetMatch =
        QRegularExpression(QStringLiteral("silence_end: ([0-9.]+)")).match(QString::fromUtf8(detect.readAll()));
    ASSERT_TRUE(onsetMatch.hasMatch());
    const double onset = onsetMatch.captured(1).toDouble();

    // The clip uses the file from 3 s, placed at frame 240, and stops 1.5 s into the sentence.
    const qint64 sourceIn = 90;
    // With an onset at 5.0 s the clip ends at 6.5 s, source frame 195, and is 195 - 90 = 105
    // frames long.
    const qint64 sourceOut = secondsToFrames(onset + 1.5);
    TranscriptEngine engine;
    engine.transcribe({clipFor(QStringLiteral("c"), 240, sourceIn, sourceOut - sourceIn, QStringLiteral("a"))},
                      {assetFor(QStringLiteral("a"), file)}, kRate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.isTranscribing(); }, kWaitMs));
    const QList<TranscriptWord> words = engine.words();
    ASSERT_FALSE(words.isEmpty());
    // The clip skips the first 3 s of the file, so an onset at 5.0 s is expected at 240 + 2 x 30 =
    // frame 300. The tolerance of 6 frames is 0.2 s.
    const double expectedFirst = 240 + (onset - 3.0) * kRate;
    EXPECT_NEAR(double(words.first().startFrame), expectedFirst, 6.0);
    const int whole = int(wordsOf(QString::fromLatin1(kSentences[4])).size());
    // The clip stops before the 16-word sentence is over, so hearing all of it would mean that
    // audio beyond the source out point was used.
    EXPECT_LT(words.size(), whole);
    for (const TranscriptWord& w : words) {
        EXPECT_GE(w.startFrame, 240);
        // The end frame is exclusive and may equal the clip's end, whereas a start there would lie
        // outside.
        EXPECT_LE(w.endFrame, 240 + (sourceOut - sourceIn));
        EXPECT_LT(w.startFrame, w.endFrame);
        EXPECT_FALSE(w.needsReview);
        EXPECT_EQ(w.id.size(), 36);
        EXPECT_GE(w.confidence, 0.0f);
        EXPECT_LE(w.confidence, 1.0f);
    }
    EXPECT_DOUBLE_EQ(engine.progress(), 1.0);
}

TEST_F(TranscriptEngineTest, AFileThatFailsStillCountsTowardsProgress)
{
    const QString good = spoken(QStringLiteral("short"), QStringLiteral("hello world"));
    // The file exists but holds plain text, so it enters the run and fails there, unlike the
    // missing path in RunsThatCannotStartSayWhy.
    const QString bad = fixtures.textFile(QStringLiteral("speech_not_audio.wav"), "not audio");
    TranscriptEngine engine;
    QList<double> seen;
    // Connected before the run starts, so that the first change is recorded as well.
    QObject::connect(&engine, &TranscriptEngine::changed, [&] { seen.append(engine.progress()); });
    engine.transcribe({clipFor(QStringLiteral("g"), 0, 0, 30, QStringLiteral("g")),
                       clipFor(QStringLiteral("b"), 60, 0, 30, QStringLiteral("b"))},
                      {assetFor(QStringLiteral("g"), good), assetFor(QStringLiteral("b"), bad)}, kRate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.isTranscribing(); }, kWaitMs));
    // Progress reaches the main thread coalesced: whether the half-way value is
    // still the newest when the main thread looks depends on how fast the good file
    // is heard. Every value seen is a whole number of files out of two, never
    // going back, and the run ends at one.
    ASSERT_FALSE(seen.isEmpty());
    for (qsizetype i = 0; i < seen.size(); ++i) {
        // Exact comparison works because 0, 0.5 and 1 have exact binary values.
        EXPECT_TRUE(seen[i] == 0.0 || seen[i] == 0.5 || seen[i] == 1.0) << seen[i];
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
    EXPECT_EQ(seen.last(), 1.0);
    // One unreadable file does not turn the run into an error while another file gives words.
    EXPECT_FALSE(engine.errorMessage());
    EXPECT_FALSE(engine.words().isEmpty());
}

TEST_F(TranscriptEngineTest, EspeakSpeechIsHeardAsSomething)
{
    // The en-us models do not understand espeak-ng's voice well enough to score it.
    const QString path =
        spoken(QStringLiteral("presence"), QString::fromLatin1(kSentences[0]), QStringLiteral("espeak"));
    ASSERT_FALSE(path.isEmpty());
    TranscriptEngine engine;
    // The reference is left empty because transcribeWhole reads only the path.
    EXPECT_FALSE(transcribeWhole(engine, {{path, {}}}).isEmpty());
}

TEST_F(TranscriptEngineTest, RunsThatCannotStartSayWhy)
{
    TranscriptEngine engine;
    Clip title = clipFor(QStringLiteral("t"), 0, 0, 30, QStringLiteral("img"));
    Clip loose = clipFor(QStringLiteral("l"), 0, 0, 30, QStringLiteral("x"));
    // clipFor always sets an asset id, so the case of a clip without one has to be made by hand.
    loose.assetId.reset();
    // Each clip is unusable for its own reason: a still image, a file that does not exist, and no
    // asset at all. One usable clip would let the run start.
    engine.transcribe({title, clipFor(QStringLiteral("m"), 30, 0, 30, QStringLiteral("gone")), loose},
                      {assetFor(QStringLiteral("img"), fixtures.stillJpeg(), NLEMediaAssetType::image),
                       assetFor(QStringLiteral("gone"), QStringLiteral("/nonexistent.wav"))},
                      kRate);
    EXPECT_FALSE(engine.isTranscribing());
    EXPECT_EQ(engine.errorMessage(), QStringLiteral("No file-backed audio/video clips to transcribe."));
    EXPECT_DOUBLE_EQ(engine.progress(), 0.0);
    EXPECT_TRUE(engine.words().isEmpty());

    // The clip and its audio are usable here, so the empty model folder is what stops the run.
    auto empty = test::makeTempDir();
    TranscriptEngine withoutModels(empty->path());
    withoutModels.transcribe(
        {clipFor(QStringLiteral("c"), 0, 0, 30, QStringLiteral("a"))},
        {assetFor(QStringLiteral("a"), spoken(QStringLiteral("short"), QStringLiteral("hello world")))}, kRate);
    EXPECT_EQ(withoutModels.errorMessage(), QStringLiteral("Speech recognition not available on this device."));
    EXPECT_FALSE(withoutModels.isTranscribing());
    EXPECT_TRUE(engine.requestAuthorization());
}

TEST(TranscriptEngine, HeardWordsMapOntoTheTimeline)
{
    Clip clip = clipFor(QStringLiteral("c"), 100, 60, 90, QStringLiteral("a")); // source 2 s … 5 s
    // Decoded from 1.5 s (half a second before the window).
    const QList<RecognizedWord> heard{
        {QStringLiteral("before"), 0.2, 0.3, 0.9f}, // 1.7 s: outside
        {QStringLiteral("start"), 0.5, 0.01, 0.8f}, // exactly 2 s: the clip's first frame, one frame long
        {QStringLiteral("long"), 3.0, 2.0, 0.7f}, // 4.5 s, ends past the clip: cut at its end
        {QStringLiteral("edge"), 3.5, 0.2, 0.6f}, // exactly 5 s: outside
    };
    // A word's source time is the decode start plus its own start, and its frame is counted from
    // the clip's source in point. "long" starts at 1.5 + 3.0 = 4.5 s, source frame 135, so 135 -
    // 60 = 75 frames into the clip.
    const QList<TranscriptWord> words = TranscriptEngine::wordsForClip(heard, 1.5, clip, 30);
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].word, QStringLiteral("start"));
    EXPECT_EQ(words[0].startFrame, 100);
    // 0.01 s is less than a frame at 30 fps, yet the word still gets one whole frame.
    EXPECT_EQ(words[0].endFrame, 101);
    EXPECT_FLOAT_EQ(words[0].confidence, 0.8f);
    EXPECT_EQ(words[1].startFrame, 100 + 75);
    // Uncut, the word would end at 6.5 s, which is frame 235. The clip ends at 100 + 90 = 190.
    EXPECT_EQ(words[1].endFrame, 190);
    // A rate below 1 counts as 1 frame a second.
    EXPECT_EQ(TranscriptEngine::wordsForClip({{QStringLiteral("w"), 3.0, 1.0, 1}}, 0,
                                             clipFor(QStringLiteral("c"), 0, 2, 5, {}), 0)
                  .first()
                  .startFrame,
              1);
}

} // namespace
} // namespace oryn
