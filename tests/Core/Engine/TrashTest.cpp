/*
 * Checks that moving a file system item to the trash takes it from its place, files it under a
 * free name and writes a matching info file.
 */
#include "Core/Engine/Trash.h"

#include "PersistenceFixture.h"

#include <QFileInfo>

using namespace oryn;

namespace {

class TrashTest : public test::PersistenceTest {};

} // namespace

TEST_F(TrashTest, MovesAFolderWithItsInfoAndKeepsNamesUnique)
{
    // Both rounds trash a folder of the same name. The file's content is the round number, which
    // shows that the first keeps its name and the second gets the suffix " 2".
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
    // The path is stored percent-encoded, a space as %20, and the line must end right after it.
    EXPECT_TRUE(info.contains("/My%20Film.orynproj\n")) << info.toStdString();
    EXPECT_TRUE(info.contains("\nDeletionDate=")) << info.toStdString();
    EXPECT_EQ(QFileInfo(trashFolder()).permissions() & QFileDevice::ReadOther, 0);
}

TEST_F(TrashTest, MovesALinkNotItsTarget)
{
    writeFile(root() + "/keep/file.txt", "keep");
    // The link points to a folder with content, so following it would move or empty that folder.
    ASSERT_TRUE(QFile::link(root() + "/keep", root() + "/link.orynproj"));
    ASSERT_TRUE(Trash::moveToTrash(root() + "/link.orynproj"));
    EXPECT_EQ(readFile(root() + "/keep/file.txt"), "keep");
    EXPECT_TRUE(QFileInfo(trashFolder() + "/files/link.orynproj").isSymLink());
}

TEST_F(TrashTest, MissingItemIsAnError)
{
    EXPECT_FALSE(Trash::moveToTrash(root() + "/nothing"));
}
