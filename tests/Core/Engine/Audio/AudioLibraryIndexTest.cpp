/*
 * Checks how sound files are found, read and remembered, by making real files with ffmpeg and
 * comparing the index with what ffprobe, fpcalc and ffmpeg say of the same files. Each test builds
 * a library folder inside its own temporary directory, then indexes one file or scans the folder.
 * A scan takes the entries of an earlier scan as its second argument, and those entries can be
 * saved to and loaded from a JSON file outside the library.
 */
#include "Core/Engine/Audio/AudioLibraryIndex.h"
#include "Core/Engine/Audio/AudioFingerprinter.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

// Reads one container tag as ffprobe sees it. The output options drop the section wrapper and the
// key, so only the value is left once the newline is trimmed. A missing tag or a tool that does
// not start gives an empty string, not an error.
QString ffprobeTag(const QString& path, const QString& tag)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format_tags=") + tag, QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Waits without a time limit and returns only standard output. A tool that cannot be started
// yields an empty string, so callers must look for text they expect.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class AudioLibraryIndexTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // directory and cannot see another's files.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();

    // Only the path: the folder does not exist until a test or tagged() creates it.
    QString library() const { return dir->path() + QStringLiteral("/library"); }

    /// Twelve seconds of pink noise at 44.1 kHz stereo: one recording.
    QString recording()
    {
        // The seed is fixed so that the noise, and with it the fingerprint, can be reproduced.
        return fixtures.make(QStringLiteral("library_recording_v1.wav"), [](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", "anoisesrc=d=12:c=pink:seed=3:a=0.3", "-ar", "44100", "-ac", "2", out});
        });
    }
    QString tagged(const QString& name, const QStringList& codec)
    {
        QDir().mkpath(library());
        const QString out = library() + QLatin1Char('/') + name;
        QStringList args = {
            "-f",        "lavfi",          "-i",        "sine=f=440:d=3",  "-metadata", "title=Night Drive",
            "-metadata", "artist=R. Vale", "-metadata", "genre=Synthwave", "-metadata", "comment=Take 4, mixed",
            "-metadata", "TBPM=96",        "-metadata", "TKEY=Am"};
        // ffmpeg applies options to the output named after them, so the codec has to be added
        // before the file name.
        args += codec;
        args.append(out);
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(MediaFixtures::ffmpeg(args));
        return out;
    }
};

TEST_F(AudioLibraryIndexTest, TagsReadAsFfprobeReadsThem)
{
    const struct {
        const char* name;
        QStringList codec;
    } cases[] = {
        {"a.mp3", {"-c:a", "libmp3lame", "-id3v2_version", "3"}},
        {"b.flac", {"-c:a", "flac"}},
        {"c.m4a", {"-c:a", "aac"}},
    };
    for (const auto& c : cases) {
        const QString path = tagged(QString::fromLatin1(c.name), c.codec);
        const AudioLibraryEntry e = AudioLibraryIndex::indexFile(path);
        ASSERT_TRUE(e.isReadable()) << c.name << ": " << e.problem.toStdString();
        EXPECT_EQ(e.title, ffprobeTag(path, QStringLiteral("title"))) << c.name;
        EXPECT_EQ(e.artist, ffprobeTag(path, QStringLiteral("artist"))) << c.name;
        EXPECT_EQ(e.genre, ffprobeTag(path, QStringLiteral("genre"))) << c.name;
        EXPECT_EQ(e.comment, ffprobeTag(path, QStringLiteral("comment"))) << c.name;
        // Two failed reads would both be empty and so agree with each other; comparing with the
        // literal rules that out.
        EXPECT_EQ(e.title, QStringLiteral("Night Drive")) << c.name;
        // Lossy encoders work in whole blocks and pad the ends. An MP3 frame at 44.1 kHz is 1152
        // samples, about 26 ms, so 0.06 s leaves room for two.
        EXPECT_NEAR(e.durationSeconds, 3.0, 0.06) << c.name;
        // Has to stop the test on a mismatch, because the next line dereferences the smallest
        // element and an empty list has none.
        ASSERT_EQ(e.peaks.size(), AudioLibraryEntry::kPeakBuckets);
        EXPECT_GT(*std::min_element(e.peaks.begin(), e.peaks.end()), 0.05) << "a steady tone fills every bucket";
        ASSERT_TRUE(e.loudnessLUFS.has_value());
        EXPECT_FALSE(e.fingerprint.isEmpty());
    }
    const AudioLibraryEntry mp3 = AudioLibraryIndex::indexFile(library() + QStringLiteral("/a.mp3"));
    ASSERT_TRUE(mp3.bpm.has_value());
    EXPECT_TRUE(mp3.bpmFromTag);
    EXPECT_EQ(*mp3.bpm, 96.0);
    EXPECT_EQ(mp3.key, QStringLiteral("Am"));
}

TEST_F(AudioLibraryIndexTest, TempoWithoutATagComesFromTheBeats)
{
    for (const double bpm : {100.0, 120.0, 128.0}) {
        const AudioLibraryEntry e = AudioLibraryIndex::indexFile(fixtures.clickTrackWav(bpm, 0.25, 20));
        ASSERT_TRUE(e.bpm.has_value()) << bpm;
        EXPECT_FALSE(e.bpmFromTag);
        EXPECT_NEAR(*e.bpm, bpm, 0.5);
    }
}

TEST_F(AudioLibraryIndexTest, OneRecordingAsWavAndMp3IsFlaggedAndItsFingerprintIsChromaprints)
{
    QDir().mkpath(library());
    const QString wav = library() + QStringLiteral("/take.wav");
    const QString mp3 = library() + QStringLiteral("/take copy.mp3");
    ASSERT_TRUE(QFile::copy(recording(), wav));
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-i", wav, "-c:a", "libmp3lame", "-b:a", "192k", mp3}));
    // The control: as long as the recording and also noise, but of another colour and seed, so
    // neither length nor mere noisiness may count as a match.
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=12:c=white:seed=8:a=0.3", "-ar", "44100",
                                       library() + QStringLiteral("/other.wav")}));
    const QList<AudioLibraryEntry> entries = AudioLibraryIndex::scan({library()}, {});
    ASSERT_EQ(entries.size(), 3);
    // The path must be one that was scanned, since the search result is dereferenced without a
    // check.
    const auto of = [&](const QString& path) {
        return *std::find_if(entries.begin(), entries.end(),
                             [&](const AudioLibraryEntry& e) { return e.path == path; });
    };
    EXPECT_TRUE(of(library() + QStringLiteral("/other.wav")).duplicateOf.isEmpty());
    const AudioLibraryEntry copy = of(mp3), original = of(wav);
    // Either file may be taken as the first of the pair, so the mark is accepted in both
    // directions.
    EXPECT_TRUE(copy.duplicateOf == wav || original.duplicateOf == mp3);

    const QString peerFile = dir->path() + QStringLiteral("/peer.txt");
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-i", wav, "-f", "chromaprint", "-fp_format", "base64", peerFile}));
    QFile peer(peerFile);
    ASSERT_TRUE(peer.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.fingerprint, QString::fromLatin1(peer.readAll()).trimmed());
    // fpcalc prints KEY=value lines, hence the prefix. This is a second, separate program agreeing
    // on the same fingerprint.
    const QString fpcalc = toolOutput(QStringLiteral("fpcalc"), {wav});
    EXPECT_TRUE(fpcalc.contains(QStringLiteral("FINGERPRINT=") + original.fingerprint));
}

TEST_F(AudioLibraryIndexTest, UnreadableFilesAreListedLinkLoopsAreNotFollowedAndUnchangedFilesAreKept)
{
    QDir().mkpath(library() + QStringLiteral("/sub"));
    const QString good = library() + QStringLiteral("/sub/tone.wav");
    ASSERT_TRUE(QFile::copy(recording(), good));
    QFile broken(library() + QStringLiteral("/broken.mp3"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    // A folder that links back to the library, and a link to a file outside it.
    ASSERT_TRUE(QFile::link(library(), library() + QStringLiteral("/sub/loop")));
    ASSERT_TRUE(QFile::link(recording(), library() + QStringLiteral("/outside.wav")));
    ASSERT_TRUE(QFile::link(good, library() + QStringLiteral("/inside.wav")));

    // The expected list fixes three things: the order is by path, the link to a file inside the
    // library is listed under its own name, and neither the looping folder nor the link leading
    // outside adds an entry.
    const QStringList files = AudioLibraryIndex::soundFilesIn({library()});
    EXPECT_EQ(
        files,
        (QStringList{library() + QStringLiteral("/broken.mp3"), library() + QStringLiteral("/inside.wav"), good}));
    QList<AudioLibraryEntry> first = AudioLibraryIndex::scan({library()}, {});
    // The entries follow the order of the file list above, so index 0 is the broken file and index
    // 2 is sub/tone.wav. The size is asserted first because both are indexed directly.
    ASSERT_EQ(first.size(), 3);
    EXPECT_FALSE(first[0].isReadable());
    EXPECT_FALSE(first[0].problem.isEmpty());
    EXPECT_TRUE(first[2].isReadable());

    // A second scan reads nothing again: a changed entry it was handed survives.
    first[2].title = QStringLiteral("kept from the index");
    const QList<AudioLibraryEntry> second = AudioLibraryIndex::scan({library()}, first);
    EXPECT_EQ(second[2].title, QStringLiteral("kept from the index"));

    // Nothing here creates the support folder, so saving succeeds only if it makes the missing
    // parent itself.
    const QString index = dir->path() + QStringLiteral("/support/audio-library.json");
    ASSERT_TRUE(AudioLibraryIndex::save(index, second));
    const auto loaded = AudioLibraryIndex::load(index);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, second);
    // JSON cut off in the middle has to give no index at all, not an empty or partial one.
    QFile damaged(index);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("{\"entries\": [");
    damaged.close();
    EXPECT_FALSE(AudioLibraryIndex::load(index).has_value());
}

TEST_F(AudioLibraryIndexTest, HostileTagsAreReadWithinCapsAsPlainText)
{
    QDir().mkpath(library());
    const QString cover = dir->path() + QStringLiteral("/cover.png");
    // Compression level 0 keeps the picture near its raw size: 2048 x 2048 x 3 bytes is about 12.6
    // MB. It is later copied into the MP3 unchanged, so the tag block ahead of the sound is very
    // large.
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=2048x2048:d=1", "-frames:v", "1", "-c:v", "png",
                                       "-compression_level", "0", cover}));
    const QString path = library() + QStringLiteral("/hostile.mp3");
    const QString hugeComment = QString(100000, QLatin1Char('a'));
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-f",
                                       "lavfi",
                                       "-i",
                                       "sine=f=440:d=2",
                                       "-i",
                                       cover,
                                       "-map",
                                       "0",
                                       "-map",
                                       "1",
                                       "-c:a",
                                       "libmp3lame",
                                       "-c:v",
                                       "copy",
                                       "-id3v2_version",
                                       "3",
                                       "-metadata",
                                       QStringLiteral("comment=") + hugeComment,
                                       "-metadata",
                                       QStringLiteral("title=line one\nline\ttwo\u0007"),
                                       path}));
    // Proves the picture really was embedded; without it two seconds of MP3 would be far smaller
    // and the test would show nothing.
    ASSERT_GT(QFileInfo(path).size(), 5'000'000);
    const AudioLibraryEntry e = AudioLibraryIndex::indexFile(path);
    ASSERT_TRUE(e.isReadable()) << e.problem.toStdString();
    // The comment was written with 100000 characters, so this passes only if it was cut on
    // reading.
    EXPECT_LE(e.comment.size(), 1024);
    EXPECT_FALSE(e.title.contains(QLatin1Char('\n')) || e.title.contains(QChar(7)));
}

TEST_F(AudioLibraryIndexTest, FingerprintsOfUnrelatedSoundsAreNotAlike)
{
    // An empty fingerprint is like nothing, so a file that could not be fingerprinted scores 0 and
    // not an error.
    EXPECT_EQ(AudioFingerprinter::similarity({}, QStringLiteral("AQAA")), 0.0);
    const QString a = AudioLibraryIndex::indexFile(recording()).fingerprint;
    EXPECT_NEAR(AudioFingerprinter::similarity(a, a), 1.0, 1e-9);
    // Brown noise against the pink recording: both are steady noise of the same length, a harder
    // pair to tell apart than noise and a tone.
    const QString other = fixtures.make(QStringLiteral("library_other_v1.wav"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=12:c=brown:seed=5:a=0.3", out});
    });
    EXPECT_LT(AudioFingerprinter::similarity(a, AudioLibraryIndex::indexFile(other).fingerprint), 0.75);
}

} // namespace
} // namespace oryn
