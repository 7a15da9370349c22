/*
 * Runs replaceFile against real files in a temporary folder. One test moves a new file to a free
 * name and then over an existing one; the other makes the move fail in four ways and checks that
 * both files keep their bytes. Both go through the same two small helpers to write and read.
 */
#include "Platform/Foundation/ReplaceFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace oryn {
namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as a marker, so a missing file is not mistaken for an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ReplaceFile, MovesTheNewFileOverTheOldOrCreatesIt)
{
    auto dir = test::makeTempDir();
    const QString next = dir->filePath(".movie.partial"), out = dir->filePath("movie.mp4");
    put(next, "new");
    ASSERT_TRUE(replaceFile(next, out));
    EXPECT_EQ(contents(out), "new");
    EXPECT_FALSE(QFile::exists(next));
    put(next, "newer");
    ASSERT_TRUE(replaceFile(next, out));
    EXPECT_EQ(contents(out), "newer");
}

TEST(ReplaceFile, AFailedMoveKeepsBothAndNamesTheDestination)
{
    auto dir = test::makeTempDir();
    const QString out = dir->filePath("movie.mp4");
    put(out, "old");
    struct Case {
        QString source;
        QString destination;
    };
    const QString folder = dir->filePath("folder.mp4");
    // The inner folder is what the last check looks for, to show that the folder at the
    // destination was left standing.
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    const QString next = dir->filePath("next");
    put(next, "new");
    for (const Case& c : {Case{dir->filePath("absent"), out}, Case{next, folder},
                          Case{next, dir->filePath("no/such/folder/movie.mp4")}, Case{next, QString()}}) {
        const auto moved = replaceFile(c.source, c.destination);
        ASSERT_FALSE(moved) << c.destination.toStdString();
        EXPECT_EQ(moved.error().path, c.destination);
        EXPECT_FALSE(moved.error().reason.isEmpty());
    }
    EXPECT_EQ(contents(out), "old");
    EXPECT_EQ(contents(next), "new");
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
}

} // namespace
} // namespace oryn
