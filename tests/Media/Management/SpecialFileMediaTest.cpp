#include "Core/Models/Media/MediaAsset.h"
#include "Media/Management/MediaConsolidatorStore.h"
#include "Media/Management/MediaContentHash.h"
#include "Media/Management/MediaFileCopy.h"
#include "Media/Management/MediaIngestStore.h"
#include "Media/MediaProbe.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/SpecialFileSystem.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/StillPicture.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace oryn;

namespace {

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QString linkTo(const QString& target, const QString& link)
{
    QDir().mkpath(QFileInfo(link).path());
    EXPECT_TRUE(QFile::link(target, link)) << link.toStdString();
    return link;
}

/// Every file under `folder`, as bytes.
QList<QByteArray> contentsUnder(const QString& folder)
{
    QList<QByteArray> all;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all.append(file.readAll());
    }
    return all;
}

/// Files the kernel makes up: the editor's own environment, command line and
/// memory map, and a sysfs entry (which claims a size of a page).
QStringList systemFiles()
{
    QStringList files = {QStringLiteral("/proc/self/environ"), QStringLiteral("/proc/self/cmdline"),
                         QStringLiteral("/proc/self/maps")};
    if (QFileInfo(QStringLiteral("/sys/kernel/uevent_seqnum")).isFile())
        files.append(QStringLiteral("/sys/kernel/uevent_seqnum"));
    return files;
}

} // namespace

// Each reader of media and documents refuses a system file, however it is named:
// as it is, through a link from an ordinary folder, or with a media name.
TEST(SpecialFileMedia, EveryReaderRefusesAFileOfASystemFileSystem)
{
    const auto dir = test::makeTempDir();
    QStringList sources = systemFiles();
    sources.append(linkTo(QStringLiteral("/proc/self/environ"), dir->filePath(QStringLiteral("links/take.mov"))));
    sources.append(linkTo(QStringLiteral("/proc/self/maps"), dir->filePath(QStringLiteral("links/still.png"))));
    int n = 0;
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        ASSERT_TRUE(SpecialFileSystem::ofPath(source));

        const auto checked = RegularFile::check(source);
        ASSERT_FALSE(checked);
        EXPECT_TRUE(checked.error().reason.contains(QStringLiteral("system file")))
            << checked.error().message().toStdString();
        EXPECT_FALSE(RegularFile::read(source, RegularFile::kProjectDocumentCap));

        const QString folder = dir->filePath(QStringLiteral("out%1").arg(++n));
        QDir().mkpath(folder);
        EXPECT_FALSE(RegularFile::copy(source, folder + QStringLiteral("/copy")));
        EXPECT_FALSE(MediaFileCopy::copyInto(source, folder, QStringLiteral("copy.mov")));
        EXPECT_TRUE(contentsUnder(folder).isEmpty()) << "nothing is left behind";

        EXPECT_FALSE(MediaContentHash::of(source));
        EXPECT_FALSE(loadMediaFileInfo(source));
        EXPECT_FALSE(MediaProbe::probeNow(QUrl::fromLocalFile(source)));
        EXPECT_TRUE(StillPicture::read(source, {}, Qt::KeepAspectRatio, {1 << 20, 1 << 14}).isNull());
    }
}

// The judgement is the file system's, not the name's: a folder called "proc" on
// an ordinary disk holds ordinary files.
TEST(SpecialFileMedia, AnOrdinaryFileUnderASystemLikeNameIsRead)
{
    const auto dir = test::makeTempDir();
    const QString source = writeFile(dir->filePath(QStringLiteral("proc/self/environ")), "bytes");
    EXPECT_FALSE(SpecialFileSystem::ofPath(source));
    EXPECT_EQ(RegularFile::read(source, 100).value_or(QByteArray()), QByteArray("bytes"));
    const QString folder = dir->filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    const auto copied = MediaFileCopy::copyInto(source, folder, QStringLiteral("environ"));
    ASSERT_TRUE(copied) << copied.error().message().toStdString();
    EXPECT_EQ(contentsUnder(folder), QList<QByteArray>{QByteArray("bytes")});
}

// The kernel log blocks a blocking read until the kernel writes: the probe must
// turn it down on its non-blocking open (reading it needs root).
TEST(SpecialFileMedia, TheProbeOfTheKernelLogReturns)
{
    if (::access("/proc/kmsg", R_OK) != 0)
        GTEST_SKIP() << "/proc/kmsg cannot be opened by this user";
    EXPECT_FALSE(loadMediaFileInfo(QStringLiteral("/proc/kmsg")));
    EXPECT_FALSE(MediaProbe::probeNow(QUrl::fromLocalFile(QStringLiteral("/proc/kmsg"))));
    EXPECT_FALSE(RegularFile::check(QStringLiteral("/proc/kmsg")));
}

// Consolidation of a project whose media names the editor's environment copies the
// good media and not that file.
TEST(SpecialFileMedia, ConsolidationCopiesNoSystemFile)
{
    const auto dir = test::makeTempDir();
    JobRegistry jobs;
    const QString home = dir->filePath(QStringLiteral("home/ann"));
    MediaConsolidatorStore store{jobs, home};
    QList<MediaAsset> assets;
    const auto asset = [&](const QString& id, const QString& path) {
        MediaAsset a;
        a.id = id;
        a.name = id;
        a.filePath = path;
        assets.append(a);
    };
    asset(QStringLiteral("env"), QStringLiteral("/proc/self/environ"));
    asset(QStringLiteral("linked"), linkTo(QStringLiteral("/proc/self/maps"), home + QStringLiteral("/maps.mov")));
    asset(QStringLiteral("fine"), writeFile(home + QStringLiteral("/fine.mov"), "movie"));
    const QString destination = dir->filePath(QStringLiteral("bundle"));
    store.setDestinationPath(destination);
    store.scan(assets);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isScanning(); }, 600'000));
    store.consolidate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isCopying(); }, 600'000));

    EXPECT_EQ(store.copyErrors().size(), 2) << store.copyErrors().join(u'\n').toStdString();
    EXPECT_EQ(contentsUnder(destination), QList<QByteArray>{QByteArray("movie")});
}

// A card that links to the editor's own files hands none of them to the project.
TEST(SpecialFileMedia, CardIngestCopiesNoSystemFile)
{
    const auto dir = test::makeTempDir();
    JobRegistry jobs;
    MediaIngestStore store{jobs};
    const QString media = dir->filePath(QStringLiteral("Project/media"));
    store.setMediaFolder(media);
    const QString card = dir->filePath(QStringLiteral("CARD"));
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString sound = card + QStringLiteral("/AUDIO/ZOOM0001.WAV");
    QDir().mkpath(QFileInfo(sound).path());
    ASSERT_TRUE(QFile::copy(fixtures.sineWav(48000), sound));
    linkTo(QStringLiteral("/proc/self/environ"), card + QStringLiteral("/DCIM/MVI_0002.MOV"));
    linkTo(QStringLiteral("/proc/self/maps"), card + QStringLiteral("/DCIM/IMG_0003.JPG"));

    QSignalSpy added(&store, &MediaIngestStore::sourceAdded);
    store.addSource(card);
    ASSERT_TRUE(added.wait(600'000));
    QSignalSpy finished(&store, &MediaIngestStore::ingestFinished);
    store.startIngest();
    ASSERT_TRUE(finished.wait(600'000));

    QFile original(sound);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray soundBytes = original.readAll();
    const QList<QByteArray> copies = contentsUnder(media);
    EXPECT_FALSE(copies.isEmpty()) << "the card was ingested";
    for (const QByteArray& copied : copies)
        EXPECT_EQ(copied, soundBytes) << "only the sound file is copied";
}
