/*
 * Runs camera cards through ingest: a source folder is added and listed, its media files are
 * copied into bins under the media folder, compared with the originals, and given proxies and
 * thumbnails if the options ask for them. The store works in the background and reports through
 * signals, so tests set the folder and options first, then wait for sourceAdded, start the ingest
 * and wait for ingestFinished. Results are read from the status of the source and from the list of
 * ingested files. The cards are real folders built from generated media, which lets the tests
 * damage a copy, pull a card out or fill the disk.
 */
#include "Core/Models/Media/MediaAsset.h"
#include "Export/ProxyGenerator.h"
#include "Media/Management/MediaIngestStore.h"
#include "Media/MediaProbe.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/StandardLocations.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TinyVolume.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace oryn;
using Status = IngestSource::IngestStatus;

namespace {

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Passing the open file lets the hash read it in pieces, so a whole movie need not be held in
    // memory.
    hash.addData(&file);
    return hash.result();
}

QString copyTo(const QString& source, const QString& target)
{
    // QFile::copy does not create folders, so the target's parent has to exist first.
    QDir().mkpath(QFileInfo(target).path());
    EXPECT_TRUE(QFile::copy(source, target));
    return target;
}

/// A camera card: a tagged 1080p movie, a still, a sound file and a text file.
struct Card {
    QString root;
    QString movie;
    QString still;
    QString sound;
};

// Three files count as media and README.txt does not, which is why the tests expect three clips.
// Just the movie is given make and model tags here; the tests rely on that to tell tagged from
// untagged placement.
Card makeCard(const QString& root)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    // Test programs run in parallel: the movie is made once, under the fixtures' lock.
    const QString tagged = fixtures.make(QStringLiteral("ingest_tagged_1080_v1.mov"), [](const QString& out) {
        // The clip lasts one second, the length checked after ingest, and its size of 1920x1080 is
        // what the proxy is measured against. The make and model tags later name its bin.
        return test::MediaFixtures::ffmpeg(
            {"-f",        "lavfi",        "-i",        "testsrc2=size=1920x1080:rate=30:duration=1",
             "-f",        "lavfi",        "-i",        "sine=frequency=300:sample_rate=48000:duration=1",
             "-c:v",      "libx264",      "-preset",   "ultrafast",
             "-c:a",      "aac",          "-metadata", "make=Canon",
             "-metadata", "model=EOS R5", "-shortest", out});
    });
    EXPECT_FALSE(tagged.isEmpty());
    Card card{root, copyTo(tagged, root + QStringLiteral("/DCIM/100CANON/MVI_0001.MOV")),
              copyTo(fixtures.stillJpeg(), root + QStringLiteral("/DCIM/100CANON/IMG_0002.JPG")),
              copyTo(fixtures.sineWav(48000), root + QStringLiteral("/AUDIO/ZOOM0003.WAV"))};
    QFile notes(root + QStringLiteral("/README.txt"));
    EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not media");
    return card;
}

// The store is declared after the job registry it refers to, so it is destroyed first. The media
// folder is only named here, not created.
struct Fixture {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    JobRegistry jobs;
    MediaIngestStore store{jobs};
    QString media = dir->filePath(QStringLiteral("Project/media"));

    Fixture() { store.setMediaFolder(media); }
    void add(const QString& folder)
    {
        // The spy must exist before addSource is called, or a signal sent early would be missed.
        // Its wait runs the event loop, through which the listing reports back.
        QSignalSpy added(&store, &MediaIngestStore::sourceAdded);
        store.addSource(folder);
        ASSERT_TRUE(added.wait(600'000));
    }
    void ingest()
    {
        // Finishing is signalled for a failed ingest as well, so callers have to look at the
        // source's status to learn how it went.
        QSignalSpy finished(&store, &MediaIngestStore::ingestFinished);
        store.startIngest();
        ASSERT_TRUE(finished.wait(600'000));
    }
};

} // namespace

TEST(MediaIngest, CardIsCopiedVerifiedOrganisedAndProxied)
{
    Fixture f;
    const Card card = makeCard(f.dir->filePath(QStringLiteral("CARD")));
    // The proxy maker below holds this generator by reference, so it has to live until the ingest
    // is over.
    ProxyGenerator generator(f.dir->filePath(QStringLiteral("proxies")), &f.jobs);
    // The ingest expects a finished proxy path from this call, so it blocks until the generator's
    // job is done. The cancel flag it is handed is not used here.
    f.store.setProxyMaker([&generator](const QString& path, const std::atomic<bool>*) -> std::optional<QString> {
        MediaAsset asset;
        // Hashing the path gives each copy an id of its own that stays the same for the same path.
        asset.id = QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
        asset.filePath = path;
        auto job = generator.generate(asset);
        job.waitForFinished();
        return job.result();
    });
    IngestOptions options;
    options.binNamingScheme = IngestOptions::BinNaming::byCamera;
    f.store.setOptions(options);
    f.add(card.root);
    ASSERT_EQ(f.store.sources().size(), 1);
    EXPECT_EQ(f.store.sources()[0].clipCount, 3); // the text file is no clip
    EXPECT_EQ(f.store.sources()[0].status, Status::ready);

    f.ingest();
    ASSERT_EQ(f.store.sources()[0].status, Status::complete) << f.store.sources()[0].message.toStdString();
    EXPECT_DOUBLE_EQ(f.store.totalProgress(), 1.0);
    const QList<IngestedFile>& files = f.store.ingestedFiles();
    ASSERT_EQ(files.size(), 3);
    for (const IngestedFile& file : files) {
        EXPECT_TRUE(file.path.startsWith(f.media + u'/')) << file.path.toStdString();
        // Equal SHA-256 digests show that the copy matches its source byte for byte, whichever bin
        // it went to.
        EXPECT_EQ(digest(file.path), digest(file.sourcePath)) << file.path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(file.sourcePath)); // nothing leaves the card
        // A still has no running time, so only the movie and the sound are probed for their one
        // second.
        if (file.kind != u"image") {
            const auto probed = MediaProbe::probeNow(QUrl::fromLocalFile(file.path));
            ASSERT_TRUE(probed.has_value());
            EXPECT_NEAR(probed->durationSeconds, 1.0, 0.1);
        }
    }
    // The order of the ingested files is not relied on, so the video is looked for by kind. If
    // neither of the first two tests matches, files[0] is taken and the next line confirms that it
    // is the video.
    const IngestedFile& movie = files[1].kind == u"video" ? files[1] : files[2].kind == u"video" ? files[2] : files[0];
    ASSERT_EQ(movie.kind, QStringLiteral("video"));
    // The make "Canon" and the model "EOS R5" are joined with a space to name the bin. The DCIM
    // folders of the card are not carried over.
    EXPECT_EQ(movie.path, f.media + QStringLiteral("/Canon EOS R5/MVI_0001.MOV"));
    ASSERT_TRUE(movie.proxyPath.has_value());
    // The proxy has half the width and height: 1920x1080 becomes 960x540. ffprobe prints the two
    // values on separate lines.
    EXPECT_EQ(test::MediaFixtures::ffprobe(*movie.proxyPath, QStringLiteral("stream=width,height"),
                                           {QStringLiteral("-select_streams"), QStringLiteral("v:0")}),
              QStringLiteral("960\n540"));
    EXPECT_TRUE(movie.thumbnailPath && QFileInfo(*movie.thumbnailPath).isFile());
    // A still has its thumbnail too, read from the picture itself.
    const auto still =
        std::find_if(files.cbegin(), files.cend(), [](const IngestedFile& file) { return file.kind == u"image"; });
    ASSERT_NE(still, files.cend());
    ASSERT_TRUE(still->thumbnailPath.has_value());
    const QImage stillThumbnail(*still->thumbnailPath);
    EXPECT_FALSE(stillThumbnail.isNull());
    EXPECT_EQ(stillThumbnail.size(), QImage(card.still).size()); // already smaller than a tile's picture
    EXPECT_FALSE(QFileInfo::exists(f.media + QStringLiteral("/CARD/README.txt")));
}

TEST(MediaIngest, BinSchemesPlaceCopiesInTheirFolders)
{
    // The still shows each rule because it has no camera tags: by media type it goes to "Stills",
    // and by camera it falls back to the card folder's own name. Manual naming puts it straight
    // into the media folder, and so does turning bins off, even with a camera scheme set.
    const struct {
        bool organize;
        IngestOptions::BinNaming scheme;
        const char* still;
    } cases[] = {{true, IngestOptions::BinNaming::byMediaType, "Stills/IMG_0002.JPG"},
                 {true, IngestOptions::BinNaming::byCamera, "CARD/IMG_0002.JPG"},
                 {true, IngestOptions::BinNaming::manual, "IMG_0002.JPG"},
                 {false, IngestOptions::BinNaming::byCamera, "IMG_0002.JPG"}};
    for (const auto& c : cases) {
        // A new fixture for each case gives an empty media folder, so a file placed by an earlier
        // case cannot satisfy a later one.
        Fixture f;
        const Card card = makeCard(f.dir->filePath(QStringLiteral("CARD")));
        IngestOptions options;
        options.organizeIntoBins = c.organize;
        options.binNamingScheme = c.scheme;
        // Only the placement of the copies is of interest, so the slower extra steps are switched
        // off.
        options.createProxies = false;
        options.generateThumbnails = false;
        f.store.setOptions(options);
        f.add(card.root);
        f.ingest();
        EXPECT_TRUE(QFileInfo::exists(f.media + u'/' + QString::fromUtf8(c.still))) << c.still;
    }
}

TEST(MediaIngest, CorruptCopyEndsInErrorAndIsNotHandedOver)
{
    Fixture f;
    const Card card = makeCard(f.dir->filePath(QStringLiteral("CARD")));
    IngestOptions options;
    options.createProxies = false;
    options.generateThumbnails = false;
    f.store.setOptions(options);
    // The hook gets at a copy after it is written and before it is verified, which is the moment
    // to damage it.
    f.store.setCopyHook([](const QString& copy) {
        if (!copy.endsWith(QStringLiteral(".WAV")))
            return;
        QFile file(copy);
        // ReadWrite opens the file without truncating it. Four bytes are overwritten at offset
        // 100, so the length stays the same and only a comparison of the content can notice the
        // change.
        if (file.open(QIODevice::ReadWrite)) {
            file.seek(100);
            file.write("XXXX");
        }
    });
    f.add(card.root);
    f.ingest();
    const IngestSource& source = f.store.sources()[0];
    EXPECT_EQ(source.status, Status::error);
    EXPECT_TRUE(source.message.contains(QStringLiteral("ZOOM0003.WAV"))) << source.message.toStdString();
    // One bad file holds back the whole source: the movie and the still were copied intact, yet
    // nothing is handed over.
    EXPECT_TRUE(f.store.ingestedFiles().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(card.sound));
    // The search goes through the subfolders because the bin of the sound file depends on the
    // naming scheme.
    QDirIterator it(f.media, {QStringLiteral("*.WAV")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext()); // the bad copy is gone
}

TEST(MediaIngest, UnavailableSourcesAndNoMediaFolderSayWhy)
{
    Fixture f;
    // Called directly and not through f.add(), which waits for sourceAdded. A path that does not
    // exist is refused straight away, with a message and no new row.
    f.store.addSource(f.dir->filePath(QStringLiteral("not-there")));
    EXPECT_TRUE(f.store.sources().isEmpty());
    EXPECT_FALSE(f.store.message().isEmpty());

    const QString card = f.dir->filePath(QStringLiteral("CARD"));
    // An empty folder is accepted as a source, so it can be listed first and then vanish before
    // the ingest.
    QDir().mkpath(card);
    f.add(card);
    QDir(card).removeRecursively(); // pulled out after it was listed
    f.ingest();
    EXPECT_EQ(f.store.sources()[0].status, Status::error);
    EXPECT_FALSE(f.store.sources()[0].message.isEmpty());

    // This store is given no media folder. Listing a card works all the same, and it is the ingest
    // that ends in an error, still followed by ingestFinished.
    MediaIngestStore unsaved(f.jobs);
    QDir().mkpath(card);
    QSignalSpy added(&unsaved, &MediaIngestStore::sourceAdded);
    unsaved.addSource(card);
    ASSERT_TRUE(added.wait(600'000));
    QSignalSpy finished(&unsaved, &MediaIngestStore::ingestFinished);
    unsaved.startIngest();
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_EQ(unsaved.sources()[0].status, Status::error);
}

TEST(MediaIngest, OptionsAndSourcesDecodeStrictly)
{
    IngestOptions options;
    options.binNamingScheme = IngestOptions::BinNaming::byMediaType;
    // Enums are stored as their display text, so changing a label would also change the stored
    // form.
    Json json = toJson(options);
    EXPECT_EQ(json["binNamingScheme"], "By Media Type");
    IngestOptions back;
    ASSERT_TRUE(fromJson(json, back).has_value());
    EXPECT_EQ(back, options);
    // A missing option makes decoding fail. That matters for a flag such as this one, where a
    // silent default would decide what happens to the card.
    json.erase("deleteFromCardAfter");
    EXPECT_FALSE(fromJson(json, back).has_value());

    IngestSource source;
    source.id = QStringLiteral("s");
    source.mediaType = IngestSource::IngestMediaType::drone;
    source.status = Status::creatingProxy;
    Json sj = toJson(source);
    // The stored word is shorter than the enumerator: creatingProxy is written as "Proxy" and must
    // be read back as the same status.
    EXPECT_EQ(sj["status"], "Proxy");
    IngestSource sback;
    ASSERT_TRUE(fromJson(sj, sback).has_value());
    EXPECT_EQ(sback, source);
    // A word that names no known media type is an error and does not fall back to some general
    // type.
    sj["mediaType"] = "Tape";
    EXPECT_FALSE(fromJson(sj, sback).has_value());
}

TEST(MediaIngest, AFullMediaFolderIsRefusedBeforeCopying)
{
    test::TinyVolume volume("size=64k");
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    auto dir = test::makeTempDir();
    const QString card = dir->filePath(QStringLiteral("CARD"));
    QDir().mkpath(card);
    QFile big(card + QStringLiteral("/BIG.MOV"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 512 KiB of filler against a volume of 64 KiB. The content is no real movie, which does not
    // matter because the refusal comes before copying.
    big.write(QByteArray(512 * 1024, 'm'));
    // Closing writes out what QFile still buffers, so the store sees the file at its full size.
    big.close();
    JobRegistry jobs;
    MediaIngestStore store(jobs);
    store.setMediaFolder(volume.path() + QStringLiteral("/media"));
    QSignalSpy added(&store, &MediaIngestStore::sourceAdded);
    store.addSource(card);
    ASSERT_TRUE(added.wait(600'000));
    QSignalSpy finished(&store, &MediaIngestStore::ingestFinished);
    store.startIngest();
    ASSERT_TRUE(finished.wait(600'000));
    // A refusal takes the same way out as other failures: the source ends in an error, its message
    // gives the reason and nothing is handed over.
    EXPECT_EQ(store.sources()[0].status, Status::error);
    EXPECT_TRUE(store.sources()[0].message.contains(QStringLiteral("free space")))
        << store.sources()[0].message.toStdString();
    EXPECT_TRUE(store.ingestedFiles().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(card + QStringLiteral("/BIG.MOV")));
}

TEST(MediaIngest, HostileFileNamesStayInsideTheMediaFolder)
{
    auto dir = test::makeTempDir();
    const QString card = dir->filePath(QStringLiteral("CARD"));
    QDir().mkpath(card + QStringLiteral("/sub"));
    // The name mixes a newline, a control character and a double dot before the extension. The
    // dots are part of a longer name and not a path step, so the name can be kept as it is.
    const QString odd = card + QStringLiteral("/sub/line\nbreak\x01..mov");
    QFile file(odd);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a movie");
    file.close();
    JobRegistry jobs;
    MediaIngestStore store(jobs);
    const QString media = dir->filePath(QStringLiteral("Project/media"));
    store.setMediaFolder(media);
    IngestOptions options;
    options.binNamingScheme = IngestOptions::BinNaming::byCamera; // no tags: the source's own name
    options.createProxies = false;
    options.generateThumbnails = false;
    store.setOptions(options);
    QSignalSpy added(&store, &MediaIngestStore::sourceAdded);
    store.addSource(card);
    ASSERT_TRUE(added.wait(600'000));
    QSignalSpy finished(&store, &MediaIngestStore::ingestFinished);
    store.startIngest();
    ASSERT_TRUE(finished.wait(600'000));
    // The file is ingested although its content is no movie: a failed probe leaves the probe empty
    // and does not stop the copy.
    ASSERT_EQ(store.ingestedFiles().size(), 1);
    const QString copy = store.ingestedFiles()[0].path;
    EXPECT_TRUE(copy.startsWith(media + QStringLiteral("/CARD/"))) << copy.toStdString();
    EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(odd).fileName());
    EXPECT_FALSE(store.ingestedFiles()[0].probe.has_value()); // the probe could not read it
}

TEST(IngestDemoSources, SampleCardsAreRealFilesInTheCacheAndIngest)
{
    Fixture f;
    StandardLocations::setOverrideRoot(f.dir->path());
    // A failing ASSERT leaves the test early, so the override is undone by a guard. The guard is
    // declared after the fixture and therefore runs before the temporary folder is removed.
    const auto restore = qScopeGuard([] { StandardLocations::setOverrideRoot({}); });
    QSignalSpy added(&f.store, &MediaIngestStore::sourceAdded);
    f.store.addDemoSources();
    // All three cards are in the list once the first signal has been waited for, so one wait is
    // enough.
    ASSERT_TRUE(added.wait(600'000));
    EXPECT_TRUE(f.store.message().isEmpty()) << f.store.message().toStdString();
    const QList<IngestSource> sources = f.store.sources();
    ASSERT_EQ(sources.size(), 3);
    const struct {
        const char* name;
        IngestSource::IngestMediaType type;
    } expected[] = {{"Camera A \u2014 Card 1", IngestSource::IngestMediaType::camera},
                    {"DJI Mavic 3 Pro", IngestSource::IngestMediaType::drone},
                    {"iPhone 15 Pro", IngestSource::IngestMediaType::phone}};
    const QString cache = f.dir->filePath(QStringLiteral("cache/ORYN"));
    // Keeps the modification time of each generated file, to compare after the second listing.
    QHash<QString, QDateTime> made;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(sources[i].deviceName, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(sources[i].mediaType, expected[i].type);
        EXPECT_EQ(sources[i].status, Status::ready);
        EXPECT_TRUE(sources[i].path.startsWith(cache + u'/')) << sources[i].path.toStdString();
        int files = 0;
        // The iterator starts before the first entry, so next() has to be called before fileInfo()
        // describes a file.
        for (QDirIterator it(sources[i].path, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            EXPECT_GT(it.fileInfo().size(), 0) << path.toStdString();
            EXPECT_FALSE(MediaIngestStore::kindOf(path).isEmpty()) << path.toStdString();
            made.insert(path, it.fileInfo().lastModified());
            ++files;
        }
        EXPECT_EQ(files, 2);
        EXPECT_EQ(sources[i].clipCount, files);
    }

    IngestOptions options;
    options.createProxies = false;
    options.generateThumbnails = false;
    f.store.setOptions(options);
    f.ingest();
    for (const IngestSource& source : f.store.sources())
        EXPECT_EQ(source.status, Status::complete) << source.message.toStdString();
    const QList<IngestedFile>& copies = f.store.ingestedFiles();
    // Three cards with two files each.
    ASSERT_EQ(copies.size(), 6);
    for (const IngestedFile& copy : copies) {
        EXPECT_TRUE(copy.path.startsWith(f.media + u'/')) << copy.path.toStdString();
        EXPECT_EQ(digest(copy.path), digest(copy.sourcePath));
        if (copy.kind == u"video") {
            // A video without a probe counts as 0.0 seconds, which lies outside the tolerance of
            // 0.1 around 1.0, so a missing probe fails here too.
            EXPECT_NEAR(copy.probe ? copy.probe->durationSeconds : 0.0, 1.0, 0.1) << copy.path.toStdString();
        }
    }

    // A second listing finds the cards made before and makes nothing again.
    MediaIngestStore again(f.jobs);
    QSignalSpy listed(&again, &MediaIngestStore::sourceAdded);
    again.addDemoSources();
    ASSERT_TRUE(listed.wait(600'000));
    ASSERT_EQ(again.sources().size(), 3);
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        EXPECT_EQ(QFileInfo(it.key()).lastModified(), it.value()) << it.key().toStdString();
}
