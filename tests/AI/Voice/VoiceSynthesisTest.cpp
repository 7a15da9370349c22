/*
 * Checks speech synthesis through VoiceSynthesisStore on real files. A request goes in with an id,
 * a text and a voice, and its outcome is read from results() under the same id. resultOf() bridges
 * the asynchronous part by running the event loop until that id appears. The length and level of
 * the sound are measured by ffprobe and ffmpeg, independently of the store's own figures.
 */
#include "AI/Voice/VoiceSynthesisStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// A program that cannot be started yields an empty string. Its number then parses as 0 or its
// pattern does not match, so the caller's checks fail.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    // ffmpeg writes its filter report to the error channel and ffprobe prints its answer on the
    // standard one; merging them lets one helper read both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    p.waitForFinished(600'000);
    return QString::fromUtf8(p.readAll());
}

// Waits for the store's result of `id` through the event loop.
VoiceoverResult resultOf(VoiceSynthesisStore& store, const QString& id)
{
    // A result that is already there is returned without waiting. If ten minutes pass without a
    // signal, a default-constructed result goes back and the caller's checks have to report it.
    QSignalSpy spy(&store, &VoiceSynthesisStore::resultChanged);
    while (!store.results().contains(id))
        if (!spy.wait(600'000))
            break;
    return store.results().value(id);
}

} // namespace

TEST(VoiceSynthesis, HelloWorldBecomesAWavWhoseLengthIsMeasured)
{
    auto dir = test::makeTempDir();
    JobRegistry jobs(1);
    VoiceSynthesisStore store(dir->path() + QStringLiteral("/voice"), &jobs);
    store.synthesize(QStringLiteral("a"), QStringLiteral("hello world"), QStringLiteral("en"));
    EXPECT_TRUE(store.isRunning(QStringLiteral("a")));
    const VoiceoverResult r = resultOf(store, QStringLiteral("a"));
    ASSERT_EQ(r.status, QStringLiteral("done")) << r.error.value_or(QString()).toStdString();
    ASSERT_TRUE(r.audioURL);
    EXPECT_FALSE(r.error);
    const QString path = r.audioURL->toLocalFile();
    ASSERT_TRUE(QFileInfo(path).isFile());

    const double probed =
        run(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), path})
            .trimmed()
            .toDouble();
    EXPECT_GT(r.durationSeconds, 0.3);
    // Ten milliseconds of leeway: 1.000 s against a probed 1.008 s passes, 1.020 s does not.
    EXPECT_NEAR(r.durationSeconds, probed, 0.010);

    const QString stats =
        run(QStringLiteral("ffmpeg"),
            {QStringLiteral("-hide_banner"), QStringLiteral("-i"), path, QStringLiteral("-af"),
             QStringLiteral("volumedetect"), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    const auto level = QRegularExpression(QStringLiteral("max_volume: (-?[0-9.]+) dB")).match(stats);
    ASSERT_TRUE(level.hasMatch()) << stats.toStdString();
    // −40 dB is a hundredth of full scale, so a file of the right length that holds only silence
    // fails.
    EXPECT_GT(level.captured(1).toDouble(), -40.0);
    EXPECT_FALSE(store.isRunning(QStringLiteral("a")));
}

TEST(VoiceSynthesis, RefusalsCarryAnErrorAndLeaveNoFile)
{
    auto dir = test::makeTempDir();
    const QString folder = dir->path() + QStringLiteral("/voice");
    JobRegistry jobs(1);
    VoiceSynthesisStore store(folder, &jobs);
    store.synthesize(QStringLiteral("unknown"), QStringLiteral("hello"), QStringLiteral("no-such-voice"));
    // A voice name shaped like a path has to end like any other unknown voice.
    store.synthesize(QStringLiteral("escape"), QStringLiteral("hello"), QStringLiteral("../../etc/passwd"));
    // Text made only of spaces counts as empty.
    store.synthesize(QStringLiteral("empty"), QStringLiteral("   "), QStringLiteral("en"));
    store.synthesize(QStringLiteral("long"), QString(20'001, QLatin1Char('a')), QStringLiteral("en"));
    // The over-long text is refused at once, without a job.
    EXPECT_FALSE(store.isRunning(QStringLiteral("long")));
    for (const char* id : {"unknown", "escape", "empty", "long"}) {
        const VoiceoverResult r = resultOf(store, QString::fromLatin1(id));
        EXPECT_EQ(r.status, QStringLiteral("failed")) << id;
        EXPECT_TRUE(r.error && !r.error->isEmpty()) << id;
        EXPECT_FALSE(r.audioURL) << id;
    }
    // Looked at after all four requests have ended, so a partly written file left behind by one of
    // them would be found.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST(VoiceSynthesis, ResultsReadBackAndOptionalKeysAreLeftOut)
{
    VoiceoverResult r;
    r.id = QStringLiteral("a");
    r.voiceID = QStringLiteral("en");
    r.durationSeconds = 1.25;
    r.status = QStringLiteral("failed");
    const QByteArray json = *encodeValue(r);
    // Compared byte for byte, so key order and number format are fixed too; the unset error and
    // audioURL give no key at all, not a null.
    EXPECT_EQ(json, QByteArray(R"({"id":"a","voiceID":"en","durationSeconds":1.25,"status":"failed"})"));
    EXPECT_EQ(decodeValue<VoiceoverResult>(json), r);
    // The status is missing here, and without it the record is refused.
    EXPECT_FALSE(decodeValue<VoiceoverResult>(QByteArrayView(R"({"id":"a","voiceID":"en","durationSeconds":1})")));
    VoiceoverResult withEmptyError = r;
    // Assigning even a null string sets the optional, so an empty error is not the same as no
    // error.
    withEmptyError.error = QString();
    EXPECT_NE(withEmptyError, r);
}
