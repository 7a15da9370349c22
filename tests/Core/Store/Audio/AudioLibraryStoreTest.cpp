// The library panels' shared library: folders kept in the settings, their files
// indexed as a job with progress and Cancel, the index written and read back.

#include "Core/Store/Audio/AudioLibraryStore.h"
#include "Core/Store/Audio/MusicLibraryStore.h"
#include "Core/Store/Audio/SoundLibraryStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/MediaFixtures.h"
#include "support/TempDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

// Each test gets its own settings, music folder, index file and job registry, so nothing is
// carried over between tests. The order of the members matters: folder and indexPath are built
// from dir.
class AudioLibraryStoreTest : public ::testing::Test {
protected:
    test::TempDefaults defaults;
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    JobRegistry jobs{2};
    QString folder = dir->path() + QStringLiteral("/Music");
    QString indexPath = dir->path() + QStringLiteral("/support/audio-library.json");

    // Makes an MP3 with ffmpeg, holding a 330 Hz sine with title and artist tags, and returns its
    // path. The tempo tag is written only if a bpm is given, which later decides whether the file
    // counts as music or as a sound.
    QString tagged(const QString& name, double seconds, const QString& title, const QString& bpm = {})
    {
        // Creates the music folder on the first call and does no harm on later ones.
        QDir().mkpath(folder);
        const QString out = folder + u'/' + name;
        QStringList args = {"-f",        "lavfi",          "-i",        QStringLiteral("sine=f=330:d=%1").arg(seconds),
                            "-metadata", "title=" + title, "-metadata", "artist=R. Vale"};
        if (!bpm.isEmpty())
            args += {"-metadata", "TBPM=" + bpm};
        // The output path has to come last, as ffmpeg applies the options before it to that file.
        args += {"-c:a", "libmp3lame", "-id3v2_version", "3", out};
        // EXPECT and not ASSERT, because GoogleTest's fatal checks can't be used in a function
        // that returns a value.
        EXPECT_TRUE(MediaFixtures::ffmpeg(args));
        return out;
    }
    static void waitForIndex(AudioLibraryStore& library)
    {
        // Covers reading the stored index as well as indexing. A timeout fails the test but leaves
        // only this helper, so the caller still goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !library.isIndexing() && !library.isLoading(); }, 600'000));
    }
};

TEST_F(AudioLibraryStoreTest, AFolderIsIndexedWithProgressKeptAndReadBackByTheNextStore)
{
    tagged(QStringLiteral("night.mp3"), 2, QStringLiteral("Night Drive"), QStringLiteral("96"));
    tagged(QStringLiteral("walk.mp3"), 1, QStringLiteral("Walk"));
    // Begins like a WAV file but holds no sound, so it is picked up by its name and then fails to
    // be read.
    QFile broken(folder + QStringLiteral("/broken.wav"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("RIFF this is not a sound");
    broken.close();
    {
        // The block ends the first store before a second one is opened on the same settings and
        // index.
        AudioLibraryStore library(*defaults, indexPath, jobs);
        QList<double> progress;
        // Connected before the folder is added so that early changes are seen. The list must come
        // out sorted, meaning that progress never runs backwards.
        QObject::connect(&library, &AudioLibraryStore::changed, [&] {
            if (library.isIndexing())
                progress.append(library.progress());
        });
        ASSERT_TRUE(library.addFolder(folder));
        EXPECT_TRUE(library.isIndexing());
        waitForIndex(library);
        // The folder is kept in its canonical form, so the test has to resolve the temporary path
        // too. It may lead through a symbolic link.
        EXPECT_EQ(library.folders(), QStringList{QFileInfo(folder).canonicalFilePath()});
        // Three entries for two good files, because the unreadable one is listed as well.
        ASSERT_EQ(library.entries().size(), 3);
        EXPECT_EQ(library.unreadableCount(), 1) << "an unreadable file is listed and the others indexed";
        EXPECT_EQ(library.status(), QStringLiteral("2 files indexed. 1 could not be read."));
        EXPECT_FALSE(progress.isEmpty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_TRUE(QFileInfo::exists(indexPath));
        // A folder already in, or inside one, or none at all, is refused and says why.
        EXPECT_FALSE(library.addFolder(folder));
        EXPECT_FALSE(library.addFolder(dir->path() + QStringLiteral("/nowhere")));
        EXPECT_FALSE(library.status().isEmpty());
    }
    AudioLibraryStore again(*defaults, indexPath, jobs);
    waitForIndex(again);
    EXPECT_EQ(again.folders(), QStringList{QFileInfo(folder).canonicalFilePath()});
    ASSERT_EQ(again.entries().size(), 3) << "the index is read back";

    // The music of the library sits beside the catalogue: the tagged tempo counts as
    // music, the one-second file without one does not.
    FakeScheduler clock;
    MusicLibraryStore music(jobs, clock, dir->path() + QStringLiteral("/cache"));
    // Later counts are taken relative to the built-in tracks, so the test doesn't depend on how
    // many there are.
    const qsizetype catalogue = music.tracks().size();
    // The library is passed by pointer. It was created before the music and sound stores here and
    // is therefore destroyed after them.
    music.setLibrary(&again);
    ASSERT_EQ(music.tracks().size(), catalogue + 1);
    // The library's tracks follow the catalogue, so the added one is the last.
    const MusicTrack track = music.tracks().last();
    EXPECT_TRUE(MusicLibraryStore::isLibraryTrack(track));
    EXPECT_EQ(track.title, QStringLiteral("Night Drive"));
    EXPECT_EQ(track.bpm, 96);
    EXPECT_EQ(track.filePath, QFileInfo(folder).canonicalFilePath() + QStringLiteral("/night.mp3"));
    EXPECT_EQ(track.waveformSamples.size(), 60);
    // Lower case on purpose: it has to match the artist R. Vale.
    music.setSearchText(QStringLiteral("vale"));
    EXPECT_EQ(music.filteredTracks().size(), 1) << "the artist is searched";
    MusicTrack handed;
    // For a file of the user's own the callback runs before the call returns, which is why the
    // next line can check the result without waiting.
    music.prepareInsert(track.id, [&](const MusicTrack& t) { handed = t; });
    EXPECT_EQ(handed.filePath, track.filePath) << "the user's own file, where it lies";

    // The short file without a tempo is a sound of the sound library, handed over as it is.
    SoundLibraryStore sounds(jobs, clock, dir->path() + QStringLiteral("/cache"));
    const qsizetype builtIn = sounds.sounds().size();
    sounds.setLibrary(&again);
    ASSERT_EQ(sounds.sounds().size(), builtIn + 1);
    const SoundAsset walk = sounds.sounds().last();
    EXPECT_EQ(walk.name, QStringLiteral("Walk"));
    EXPECT_EQ(walk.duration, QStringLiteral("0:01"));
    QString handedPath;
    sounds.addToTimeline(walk.id, [&](const SoundAsset&, const QString& path) { handedPath = path; });
    EXPECT_EQ(handedPath, QFileInfo(folder).canonicalFilePath() + QStringLiteral("/walk.mp3"));

    // Removing the folder takes its files out of the library and the lists.
    again.removeFolder(again.folders().first());
    waitForIndex(again);
    EXPECT_TRUE(again.entries().isEmpty());
    EXPECT_EQ(music.tracks().size(), catalogue);
    EXPECT_EQ(sounds.sounds().size(), builtIn);
    // The settings must forget the folder too, or the next store would index it again.
    EXPECT_TRUE(defaults->stringListValue(QString::fromLatin1(AudioLibraryStore::kFoldersKey))->isEmpty());
}

// Indexes three files, adds five and cancels the rescan before it starts. The old three must
// remain, and a second rescan must bring the total to eight.
TEST_F(AudioLibraryStoreTest, CancelKeepsWhatWasIndexedAndARescanReadsOnlyTheRest)
{
    for (int i = 0; i < 3; ++i)
        tagged(QStringLiteral("take%1.mp3").arg(i), 1, QStringLiteral("Take %1").arg(i));
    // One worker, held busy while the run is asked for and cancelled: the cancel is
    // there before the run reads its first file.
    JobRegistry single{1};
    AudioLibraryStore library(*defaults, indexPath, single);
    ASSERT_TRUE(library.addFolder(folder));
    waitForIndex(library);
    ASSERT_EQ(library.entries().size(), 3);
    for (int i = 3; i < 8; ++i)
        tagged(QStringLiteral("take%1.mp3").arg(i), 1, QStringLiteral("Take %1").arg(i));
    // Starts with nothing to acquire, so the job below blocks its worker until release is called.
    QSemaphore hold;
    auto busy = single.start([&hold](JobContext&) { hold.acquire(); });
    // The order is what makes this repeatable: the rescan queues behind the blocked job, the
    // cancel reaches it while it waits, and only then is the worker let go. Releasing earlier
    // would let the run read some files first.
    library.rescan();
    library.cancelIndexing();
    hold.release();
    waitForIndex(library);
    EXPECT_EQ(library.entries().size(), 3) << "the files indexed before are kept, the new ones not read";
    EXPECT_EQ(library.status(), QStringLiteral("Indexing cancelled: 3 files kept."));
    // A cancelled run must not block the next one or mark the unread files as done.
    library.rescan();
    waitForIndex(library);
    EXPECT_EQ(library.entries().size(), 8);
    EXPECT_EQ(library.status(), QStringLiteral("8 files indexed."));
}

} // namespace
} // namespace oryn
