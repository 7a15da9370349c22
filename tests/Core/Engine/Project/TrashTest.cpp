/*
 * Moves project folders and links to the trash and then inspects the disk to see what arrived,
 * what was recorded about it and what stayed behind. The first tests use the trash folder the
 * fixture provides, the last one a small mounted volume with a trash folder of its own. There,
 * each case plants something at the trash folder's name before the move, and clears it away again
 * before the next.
 */
#include "Core/Engine/Project/Trash.h"

#include "Core/Engine/PersistenceFixture.h"

#include "support/TinyVolume.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace oryn;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class TrashTest : public test::PersistenceTest { };

} // namespace

TEST_F(TrashTest, MovesAFolderWithItsInfoAndKeepsNamesUnique)
{
    // Both rounds trash a folder of the same name, and the round number written inside tells the
    // two apart afterwards. The second must land beside the first as "My Film.orynproj 2", with
    // the number after the extension.
    for (int round = 0; round < 2; ++round) {
        writeFile(root() + "/My Film.orynproj/nle_project.json", QByteArray::number(round));
        const auto moved = Trash::moveToTrash(root() + "/My Film.orynproj");
        ASSERT_TRUE(moved) << moved.error().message().toStdString();
        EXPECT_FALSE(QFileInfo::exists(root() + "/My Film.orynproj"));
    }
    EXPECT_EQ(readFile(trashFolder() + "/files/My Film.orynproj/nle_project.json"), "0");
    EXPECT_EQ(readFile(trashFolder() + "/files/My Film.orynproj 2/nle_project.json"), "1");
    const QByteArray info = readFile(trashFolder() + "/info/My Film.orynproj.trashinfo");
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=")) << info.toStdString();
    // The recorded path is percent-encoded, so the space becomes %20 while the slash stays.
    EXPECT_TRUE(info.contains("/My%20Film.orynproj\n")) << info.toStdString();
    EXPECT_TRUE(info.contains("\nDeletionDate=")) << info.toStdString();
    EXPECT_EQ(QFileInfo(trashFolder()).permissions() & QFileDevice::ReadOther, 0);
}

TEST_F(TrashTest, MovesALinkNotItsTarget)
{
    writeFile(root() + "/keep/file.txt", "keep");
    ASSERT_TRUE(QFile::link(root() + "/keep", root() + "/link.orynproj"));
    ASSERT_TRUE(Trash::moveToTrash(root() + "/link.orynproj"));
    EXPECT_EQ(readFile(root() + "/keep/file.txt"), "keep");
    EXPECT_TRUE(QFileInfo(trashFolder() + "/files/link.orynproj").isSymLink());
}

TEST_F(TrashTest, MissingItemIsAnError)
{
    EXPECT_FALSE(Trash::moveToTrash(root() + "/nothing"));
}

TEST_F(TrashTest, AVolumeTrashIsUsedOnlyWhenItIsTheUsersPrivateFolder)
{
    test::TinyVolume volume("size=256k");
    // Mounting may not be possible where the tests run, so the test is skipped then instead of
    // failing.
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    const QString trash = volume.path() + QStringLiteral("/.Trash-%1").arg(::getuid());
    const QString decoy = root() + "/decoy";
    ASSERT_TRUE(QDir().mkpath(decoy));
    const QByteArray trashName = QFile::encodeName(trash);

    struct Case {
        const char* what;
        std::function<void()> plant;
        bool used;
    };
    // The mode given to mkdir is cut down by the umask: with 022, 0777 would become 0755. The open
    // folder therefore gets a chmod as well.
    const Case cases[] = {
        {"none yet: made private", [] {}, true},
        {"the user's private folder", [&] { ::mkdir(trashName.constData(), 0700); }, true},
        {"a link planted elsewhere", [&] { QFile::link(decoy, trash); }, false},
        {"a folder open to everyone",
         [&] {
             ::mkdir(trashName.constData(), 0777);
             ::chmod(trashName.constData(), 0777);
         },
         false},
        {"someone else's folder",
         [&] {
             ::mkdir(trashName.constData(), 0700);
             // Checked because a chown that did nothing would leave the user's own 0700 folder,
             // which is the accepted case.
             EXPECT_EQ(::chown(trashName.constData(), ::getuid() + 4242, ::getgid()), 0);
         },
         false},
        {"a plain file", [&] { writeFile(trash, "x"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: this removes a link or plain file first, as the recursive removal
        // below would otherwise go through a link and empty the decoy. On a folder this call just
        // fails.
        QFile::remove(trash);
        QDir(trash).removeRecursively();
        writeFile(volume.path() + "/Film.orynproj/nle_project.json", "{}");
        c.plant();
        const auto moved = Trash::moveToTrash(volume.path() + "/Film.orynproj");
        EXPECT_EQ(moved.has_value(), c.used);
        // The decoy must stay empty in every case; an entry here would mean the move had followed
        // the planted link.
        EXPECT_EQ(QDir(decoy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
        if (c.used) {
            EXPECT_TRUE(QFileInfo::exists(trash + "/files/Film.orynproj/nle_project.json"));
            struct stat st { };
            ASSERT_EQ(::lstat(trashName.constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        } else {
            // A refused trash folder must leave the project where it was.
            EXPECT_TRUE(QFileInfo::exists(volume.path() + "/Film.orynproj/nle_project.json"));
        }
        QDir(volume.path() + "/Film.orynproj").removeRecursively();
    }
}
