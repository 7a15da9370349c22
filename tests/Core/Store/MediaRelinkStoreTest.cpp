/*
 * Checks how media named in a web handoff is found again and copied into a project package. The
 * usual order is to fill the store from a bundle and a package path, queue the chooser's answers,
 * relink one entry or all from a folder, and then apply. Located files are remembered in the
 * defaults, so a later store can resolve them without asking. The tests work on real files in a
 * temporary folder and read the disk afterwards, because the main rule is that applying must not
 * damage sources or anything outside the package.
 */
#include "Core/Store/MediaRelinkStore.h"

#include "Core/Engine/WebHandoff/WebHandoffBundle.h"

#include "Platform/Foundation/UserDefaults.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace oryn;
using Status = MediaRelinkStore::RelinkStatus;

namespace {

// The chooser handed to a store captures this fixture and uses its queues, so a store must not
// outlive the fixture. The tests keep their stores as locals.
class MediaRelinkStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = test::makeTempDir();
        m_defaults = std::make_unique<UserDefaults>(path("config/defaults.ini"));
        // Only the package and the sources folder are made. A media folder exists before apply
        // only where a test creates it.
        QDir().mkpath(package());
        QDir().mkpath(path("sources"));
    }

    QString path(const QString& relative) const { return m_dir->path() + u'/' + relative; }
    QString package() const { return path("Film.orynproj"); }

    // Missing parent folders are created and an existing file is replaced. A failed ASSERT here
    // ends only this helper, not the test that called it.
    void write(const QString& relative, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray read(const QString& relative) const
    {
        QFile file(path(relative));
        // A file that cannot be opened gives a marker text, so it is not mistaken for an empty
        // one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static WebHandoffBundle bundleOf(const QList<std::pair<QString, QString>>& assets)
    {
        WebHandoffBundle bundle;
        bundle.schemaVersion = WebHandoffBundle::kSchemaVersion;
        bundle.mediaRelinkRequired = true;
        // The tests vary only ids and names; the other values are the same for each asset.
        for (const auto& [id, name] : assets)
            bundle.bundle.assets.append({id, name, 100, 2.5, std::nullopt});
        return bundle;
    }

    /// A chooser that answers from a queue and records what it was asked.
    RelinkChooser chooser()
    {
        return [this](const RelinkChooserRequest& request) -> std::optional<QString> {
            m_requests.append(request);
            // An empty queue behaves like a cancelled dialog. Each answer is used once, so a test
            // queues a new one before every relink that should succeed.
            if (m_answers.isEmpty())
                return std::nullopt;
            return m_answers.takeFirst();
        };
    }

    // Members are destroyed in reverse order, so the defaults object goes before the folder that
    // holds its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    QList<std::optional<QString>> m_answers;
    QList<RelinkChooserRequest> m_requests;
};

} // namespace

TEST_F(MediaRelinkStoreTest, BundleWithoutAssetsIsPendingAndNotPresented)
{
    MediaRelinkStore store(chooser(), m_defaults.get());
    store.populateFromHandoff(bundleOf({}), package());
    EXPECT_TRUE(store.entries().isEmpty());
    // An empty list is not reported as resolved, although no entry is left to locate.
    EXPECT_EQ(store.status(), Status::pending);
    EXPECT_FALSE(store.isPresented());
}

TEST_F(MediaRelinkStoreTest, LocatedFilesAreRememberedAcrossStores)
{
    write("sources/a.mov", "A");
    write("sources/b.mov", "B");
    const auto bundle = bundleOf({{"a", "a.mov"}, {"b", "b.mov"}});
    {
        // This store ends with the block; only the shared defaults carry its choices on to the
        // second one.
        MediaRelinkStore first(chooser(), m_defaults.get());
        first.populateFromHandoff(bundle, package());
        EXPECT_TRUE(first.isPresented());
        m_answers = {path("sources/a.mov")};
        first.relinkEntry(first.entries().at(0));
        EXPECT_EQ(first.status(), Status::partiallyResolved);
        ASSERT_EQ(m_requests.size(), 1);
        EXPECT_EQ(m_requests[0].title, "Locate a.mov");
        EXPECT_EQ(m_requests[0].message, "Locate the original file for: a.mov");
        EXPECT_EQ(m_requests[0].confirmLabel, "Select");
        EXPECT_FALSE(m_requests[0].chooseFolder);

        m_answers = {std::nullopt}; // cancelled: nothing changes
        first.relinkEntry(first.entries().at(1));
        EXPECT_EQ(first.status(), Status::partiallyResolved);

        m_answers = {path("sources/b.mov")};
        first.relinkEntry(first.entries().at(1));
        EXPECT_EQ(first.status(), Status::resolved);
    }
    // The file was renamed meanwhile; the remembered reference still finds it.
    ASSERT_TRUE(QFile::rename(path("sources/b.mov"), path("sources/b final.mov")));
    MediaRelinkStore second(chooser(), m_defaults.get());
    // The answer queue is empty by now, so both entries must be resolved from the defaults. With
    // nothing left to locate, the panel is not presented.
    second.populateFromHandoff(bundle, package());
    EXPECT_EQ(second.status(), Status::resolved);
    EXPECT_FALSE(second.isPresented());
    EXPECT_EQ(second.entries().at(1).resolvedURL, path("sources/b final.mov"));
}

TEST_F(MediaRelinkStoreTest, EntryNotInTheListChangesNothing)
{
    write("sources/a.mov", "A");
    MediaRelinkStore store(chooser(), m_defaults.get());
    store.populateFromHandoff(bundleOf({{"a", "a.mov"}}), package());
    m_answers = {path("sources/a.mov")};
    // The queued answer is a real file, so the unchanged list is due to the unknown entry and not
    // to a failed choice.
    store.relinkEntry({"other", "x.mov", 0, 0, std::nullopt});
    EXPECT_EQ(store.status(), Status::pending);
    EXPECT_FALSE(store.entries().at(0).isResolved());
}

TEST_F(MediaRelinkStoreTest, FolderMatchIgnoresCaseAndTakesTheFirstListed)
{
    // Two names that differ only in case need a file system that tells them apart. CLIP.MOV is
    // expected even though clip.mov is the exact match, because the first listed file wins.
    write("folder/CLIP.MOV", "upper");
    write("folder/clip.mov", "lower");
    write("folder/Intro.wav", "intro");
    write("sources/outro.mp3", "outro");
    MediaRelinkStore store(chooser(), m_defaults.get());
    // The first and last entries ask for the same name, and one file may serve both.
    store.populateFromHandoff(bundleOf({{"c", "clip.mov"}, {"i", "intro.WAV"}, {"o", "outro.mp3"}, {"d", "clip.mov"}}),
                              package());
    m_answers = {path("sources/outro.mp3")};
    // Located by hand first, so that relinkAll() meets an entry that is already resolved but has
    // no match in the folder.
    store.relinkEntry(store.entries().at(2));

    m_answers = {path("folder")};
    store.relinkAll();
    ASSERT_EQ(m_requests.last().title, "Locate Media Folder");
    EXPECT_EQ(m_requests.last().message, "Select the folder containing the original media files");
    EXPECT_EQ(m_requests.last().confirmLabel, "Use Folder");
    EXPECT_TRUE(m_requests.last().chooseFolder);
    EXPECT_EQ(store.entries().at(0).resolvedURL, path("folder/CLIP.MOV"));
    EXPECT_EQ(store.entries().at(1).resolvedURL, path("folder/Intro.wav"));
    EXPECT_EQ(store.entries().at(2).resolvedURL, path("sources/outro.mp3")); // no match: kept
    EXPECT_EQ(store.entries().at(3).resolvedURL, path("folder/CLIP.MOV"));
    EXPECT_EQ(store.status(), Status::resolved);
}

TEST_F(MediaRelinkStoreTest, ApplyCopiesIntoTheOneMediaFolder)
{
    write("sources/a.mov", "new A");
    write("sources/b.mov", "B");
    write("sources/c.mov", "C");
    write("Film.orynproj/media/a.mov", "old A");
    MediaRelinkStore store(chooser(), m_defaults.get());
    // The copy takes the last part of the entry's name, not the name of the chosen file.
    // "clips/b.mov" becomes b.mov, and entry c, located at c.mov, is written to b.mov as well, so
    // the later content C remains.
    store.populateFromHandoff(bundleOf({{"a", "a.mov"}, {"b", "clips/b.mov"}, {"c", "b.mov"}}), package());
    for (const QString name : {"a", "b", "c"}) {
        m_answers = {path("sources/" + name + ".mov")};
        store.relinkEntry(store.entries().at(name == "a" ? 0 : name == "b" ? 1 : 2));
    }
    store.applyRelinkedAssets();
    EXPECT_EQ(read("Film.orynproj/media/a.mov"), "new A"); // replaced
    EXPECT_EQ(read("Film.orynproj/media/b.mov"), "C"); // the second of two same names wins
    EXPECT_FALSE(QFileInfo::exists(package() + "/Media")); // no second folder beside "media"
    // Hidden files are listed too, so a leftover temporary file with a dotted name would also show
    // up.
    EXPECT_EQ(QDir(package() + "/media").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.mov", "b.mov"})); // no staging leftovers
    EXPECT_EQ(read("sources/a.mov"), "new A"); // sources untouched
}

TEST_F(MediaRelinkStoreTest, FileAlreadyInPlaceIsNotDestroyed)
{
    write("Film.orynproj/media/a.mov", "the only copy");
    QFile::link(package(), path("alias.orynproj"));
    MediaRelinkStore store(chooser(), m_defaults.get());
    store.populateFromHandoff(bundleOf({{"a", "a.mov"}, {"b", "b.mov"}}), package());
    // Source and destination are the same file. Clearing the destination before copying would
    // destroy the only content. The second entry stays unresolved and does not hinder apply.
    m_answers = {path("Film.orynproj/media/a.mov")};
    store.relinkEntry(store.entries().at(0));
    store.applyRelinkedAssets();
    EXPECT_EQ(read("Film.orynproj/media/a.mov"), "the only copy");

    // The same file reached through a link to the package.
    m_answers = {path("alias.orynproj/media/a.mov")};
    store.relinkEntry(store.entries().at(0));
    store.applyRelinkedAssets();
    EXPECT_EQ(read("Film.orynproj/media/a.mov"), "the only copy");
}

TEST_F(MediaRelinkStoreTest, FolderHoldingTheDestinationIsNotCopiedIntoItself)
{
    write("Film.orynproj/media/b.mov", "B");
    MediaRelinkStore store(chooser(), m_defaults.get());
    store.populateFromHandoff(bundleOf({{"m", "media"}}), package());
    // The chosen folder is the package itself and the entry is called "media", so the destination
    // would be media/media, inside its own source. A recursive copy would keep meeting what it had
    // just written.
    m_answers = {package()};
    store.relinkEntry(store.entries().at(0));
    store.applyRelinkedAssets();
    EXPECT_EQ(read("Film.orynproj/media/b.mov"), "B");
    EXPECT_FALSE(QFileInfo::exists(package() + "/media/media"));
}

TEST_F(MediaRelinkStoreTest, AMediaLinkOutOfThePackageIsNeverWrittenThrough)
{
    write("sources/a.mov", "A");
    write("elsewhere/keep.txt", "keep");
    // The package's media folder is a link to a folder outside. Applying must leave that folder
    // with its one file, even though the source is valid and located.
    ASSERT_TRUE(QFile::link(path("elsewhere"), package() + "/media"));
    MediaRelinkStore store(chooser(), m_defaults.get());
    store.populateFromHandoff(bundleOf({{"a", "a.mov"}}), package());
    m_answers = {path("sources/a.mov")};
    store.relinkEntry(store.entries().at(0));
    store.applyRelinkedAssets();
    EXPECT_EQ(QDir(path("elsewhere")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"keep.txt"});
}

TEST_F(MediaRelinkStoreTest, APipeIsNotCopied)
{
    // Opening a pipe for reading normally blocks until something opens it for writing, so copying
    // it like a file would hang the store.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("sources/a.mov")).constData(), 0600), 0);
    MediaRelinkStore store(chooser(), m_defaults.get());
    store.populateFromHandoff(bundleOf({{"a", "a.mov"}}), package());
    m_answers = {path("sources/a.mov")};
    store.relinkEntry(store.entries().at(0));
    store.applyRelinkedAssets(); // returns instead of waiting for a writer
    // Listing a folder that does not exist also gives an empty list, so this holds whether or not
    // apply created the folder.
    EXPECT_EQ(QDir(package() + "/media").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});
}

TEST_F(MediaRelinkStoreTest, WithoutPackageApplyDoesNothing)
{
    write("sources/a.mov", "A");
    MediaRelinkStore store(chooser(), m_defaults.get());
    // The store was not filled from a handoff and so knows no package. The folder on disk exists
    // all the same, and it must not gain a media folder.
    store.applyRelinkedAssets();
    EXPECT_FALSE(QFileInfo::exists(package() + "/media"));
}
