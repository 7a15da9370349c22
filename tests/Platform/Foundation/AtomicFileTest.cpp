/*
 * Exercises whole-file replacement on a real file system: tests write through AtomicFile, read the
 * target back and often list the folder, so that both the bytes and any leftover temporary are
 * checked. The fixture gives each test a directory of its own, and two helpers read and seed files
 * without the class under test. Failures come from blocked paths, folder permissions, a NaN in
 * JSON, a producer that gives up and a full volume; the former contents must survive them. The
 * last test sends writes by path into an open folder descriptor for as long as a HeldFolder is in
 * scope.
 */
#include "Platform/Foundation/AtomicFile.h"

#include "support/TestSupport.h"
#include "support/TinyVolume.h"
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace oryn {
namespace {

// A file that cannot be opened yields a marker text, so a missing file is not mistaken for an
// empty one where a test expects "".
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The ASSERT returns from this helper only; a caller that must stop as well wraps the call in
// ASSERT_NO_FATAL_FAILURE. The bytes are flushed when the QFile goes out of scope, so they can be
// read once this returns.
void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class AtomicFileTest : public testing::Test {
protected:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QStringList entries(const QString& folder) const
    {
        // Hidden entries are included so that a temporary with a leading dot would show up, and
        // sorting by name lets the tests compare against fixed lists.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    std::unique_ptr<QTemporaryDir> m_dir = test::makeTempDir();
};

TEST_F(AtomicFileTest, ReplacesTheWholeFile)
{
    const QString file = path(QStringLiteral("a.json"));
    // The first content is longer than the second: writing "short" over 4096 bytes without
    // replacing the file would leave 4091 old bytes behind it.
    writePlain(file, QByteArray(4096, 'x'));
    ASSERT_TRUE(AtomicFile::write(file, "short").has_value());
    EXPECT_EQ(readAll(file), "short");
    ASSERT_TRUE(AtomicFile::write(file, "").has_value());
    EXPECT_EQ(readAll(file), "");
    EXPECT_EQ(entries(m_dir->path()), QStringList{QStringLiteral("a.json")}); // no temporary left over
}

TEST_F(AtomicFileTest, CreatesTheParentFolderOnlyWhenAsked)
{
    const QString file = path(QStringLiteral("one/two/a.json"));
    const auto refused = AtomicFile::write(file, "x");
    ASSERT_FALSE(refused.has_value());
    EXPECT_FALSE(refused.error().message().isEmpty());
    // Checks the topmost missing folder, so a refused write that had already made part of the path
    // would be noticed.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("one"))));

    ASSERT_TRUE(AtomicFile::write(file, "x", AtomicFile::ParentFolder::create).has_value());
    EXPECT_EQ(readAll(file), "x");
}

TEST_F(AtomicFileTest, FailuresLeaveWhatWasThereUntouched)
{
    // A folder where the file should be, and a file where a folder should be.
    const QString folder = path(QStringLiteral("folder"));
    // The entry inside gives the listing further down something to miss if the folder were removed
    // or replaced.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    const QString blocker = path(QStringLiteral("blocker"));
    writePlain(blocker, "old");

    // Two targets with two parent modes make four writes. Even ParentFolder::create cannot help
    // the second target, since a file stands where its parent folder would go.
    const QString targets[] = {folder, blocker + QStringLiteral("/a.json")};
    for (const QString& target : targets) {
        for (const auto parent : {AtomicFile::ParentFolder::mustExist, AtomicFile::ParentFolder::create}) {
            const auto result = AtomicFile::write(target, "new", parent);
            ASSERT_FALSE(result.has_value()) << target.toStdString();
            EXPECT_FALSE(result.error().reason.isEmpty());
        }
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("inside")});
    EXPECT_EQ(readAll(blocker), "old");
    EXPECT_EQ(entries(m_dir->path()), (QStringList{QStringLiteral("blocker"), QStringLiteral("folder")}));
}

TEST_F(AtomicFileTest, AReadOnlyFolderKeepsTheOldFile)
{
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/a.json");
    writePlain(file, "old");
    // Without the write permission no entry can be created or renamed in the folder, while a.json
    // itself stays writable. An implementation that wrote in place would therefore succeed and be
    // caught.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const bool stillWritable = QFileInfo(folder).isWritable(); // true for root, who ignores permissions
    const auto result = AtomicFile::write(file, "new");
    // Restored before any check can leave the test, because a folder without write permission
    // would also keep its contents from being deleted at cleanup.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (stillWritable)
        GTEST_SKIP() << "permissions are not enforced for this user";
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(readAll(file), "old");
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("a.json")});
}

TEST_F(AtomicFileTest, WritesJsonInTheRequestedStyle)
{
    const QString file = path(QStringLiteral("a.json"));
    const Json value = Json::object({{"b", 1}, {"a", "x/y"}});
    ASSERT_TRUE(AtomicFile::writeJson(file, value, JsonStyle::compact()).has_value());
    // Compact style keeps "b" ahead of "a", the order of insertion, and escapes the slash.
    EXPECT_EQ(readAll(file), R"({"b":1,"a":"x\/y"})");
    ASSERT_TRUE(AtomicFile::writeJson(file, value, JsonStyle::prettySorted()).has_value());
    // Compared with what encodeJson gives for the same style, so this proves that the two agree,
    // not what the sorted text looks like.
    EXPECT_EQ(readAll(file), *encodeJson(value, JsonStyle::prettySorted()));
}

TEST_F(AtomicFileTest, AJsonValueThatCannotBeEncodedWritesNothing)
{
    const QString file = path(QStringLiteral("a.json"));
    writePlain(file, "old");
    // JSON has no number for NaN, so the failure arises in the encoding and not in the file
    // system.
    const Json value = Json::object({{"x", std::numeric_limits<double>::quiet_NaN()}});
    const auto result = AtomicFile::writeJson(file, value, JsonStyle::compact());
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().reason.contains(QStringLiteral("encode")));
    EXPECT_EQ(readAll(file), "old");
}

TEST_F(AtomicFileTest, ALargeDocumentGoesOutInPiecesWithTheSameBytes)
{
    // Some 3 MiB, so the text is handed over in several pieces.
    Json value = Json::array();
    // The quote and newline force escapes into each name and i / 7.0 mostly gives long fractions,
    // so the pieces must join up across text of varying length.
    for (int i = 0; i < 30000; ++i)
        value.push_back(Json::object({{"name", "clip/" + std::to_string(i) + "\"\n"}, {"frame", i}, {"x", i / 7.0}}));
    const auto whole = encodeJson(value, JsonStyle::prettySorted());
    ASSERT_TRUE(whole);
    QByteArray joined;
    int pieces = 0;
    ASSERT_TRUE(encodeJsonInPieces(value, JsonStyle::prettySorted(), [&](QByteArrayView piece) {
        joined += piece;
        ++pieces;
        return true;
    }));
    EXPECT_GT(pieces, 2);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of several megabytes.
    EXPECT_TRUE(joined == *whole);

    const QString file = path(QStringLiteral("a.json"));
    ASSERT_TRUE(AtomicFile::writeJson(file, value, JsonStyle::prettySorted()).has_value());
    EXPECT_TRUE(readAll(file) == *whole);

    // A sink that stops taking pieces fails the encoding.
    int taken = 0;
    // Takes the first piece (1 < 2) and refuses the second (2 < 2 is false), so the encoding has
    // to stop midway.
    EXPECT_FALSE(encodeJsonInPieces(value, JsonStyle::prettySorted(), [&](QByteArrayView) { return ++taken < 2; }));
}

TEST_F(AtomicFileTest, AProducerThatFailsHalfWayKeepsTheOldFile)
{
    const QString file = path(QStringLiteral("a.json"));
    writePlain(file, "old");
    // A text returned by the producer means failure and becomes the error's reason, even though
    // the piece before it was accepted. Those bytes must reach neither the target nor a file left
    // beside it.
    const auto result =
        AtomicFile::writeInPieces(file, [](const std::function<bool(QByteArrayView)>& write) -> std::optional<QString> {
            EXPECT_TRUE(write("half of "));
            return QStringLiteral("ran out of words");
        });
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().reason, QStringLiteral("ran out of words"));
    EXPECT_EQ(readAll(file), "old");
    EXPECT_EQ(entries(m_dir->path()), QStringList{QStringLiteral("a.json")});
}

TEST_F(AtomicFileTest, AFullDiskFailsTheWriteAndKeepsTheOldFile)
{
    test::TinyVolume volume;
    // Where the small volume cannot be mounted, the test is skipped with the volume's own reason
    // and does not count as failed.
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    const QString file = volume.path() + QStringLiteral("/settings.json");
    const QByteArray old = QByteArray(900, 'o');
    ASSERT_TRUE(AtomicFile::write(file, old).has_value());
    const QString link = volume.path() + QStringLiteral("/link.json");
    ASSERT_TRUE(QFile::link(file, link));
    // Comes after the file and the link are made, since a full volume may have no room left for
    // either.
    volume.fill();

    // Small writes (which sit in a buffer until the end) and large ones alike.
    for (const qsizetype size : {qsizetype(5), qsizetype(200'000)}) {
        for (const QString& target : {file, link}) {
            const auto result = AtomicFile::write(target, QByteArray(size, 'n'));
            ASSERT_FALSE(result.has_value()) << size;
            EXPECT_TRUE(result.error().reason.contains(QStringLiteral("disk is full")))
                << result.error().message().toStdString();
            // Read through the real file whichever target was written, as the link leads to the
            // same contents.
            EXPECT_EQ(readAll(file), old);
        }
    }
    // Besides the two entries made here only the volume's filler remains, so four failed writes
    // have left no temporary that would go on taking up space.
    EXPECT_EQ(entries(volume.path()),
              (QStringList{QStringLiteral(".filler"), QStringLiteral("link.json"), QStringLiteral("settings.json")}));

    volume.drain();
    // With room again, a write to the link replaces the file it points to and the link stays a
    // link. Inside a held folder the rule differs: there the link itself is replaced.
    ASSERT_TRUE(AtomicFile::write(link, "new").has_value());
    EXPECT_EQ(readAll(file), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// A folder held open keeps every write by its path, whatever takes the path: the
// write goes relative to the folder held, down its own subfolders, and never
// through a link.
TEST_F(AtomicFileTest, WritesIntoAHeldFolderGoThroughTheFolderHeld)
{
    const QString held = path(QStringLiteral("Held"));
    const QString aside = path(QStringLiteral("Aside"));
    const QString outside = path(QStringLiteral("Outside"));
    ASSERT_TRUE(QDir().mkpath(held + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_NO_FATAL_FAILURE(writePlain(outside + QStringLiteral("/target.txt"), "outside"));
    // The descriptor refers to the directory itself and not to its name, so it still leads there
    // after the rename below.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        // From here to the end of the block, writes to paths under held are resolved from the
        // descriptor. The scope matters: the last write of the test relies on the redirection
        // having ended.
        const AtomicFile::HeldFolder through(fd, {held});
        ::close(fd); // the held folder keeps a descriptor of its own
        // Moved aside, and another folder put at its path.
        ASSERT_TRUE(QDir().rename(held, aside));
        // The path now names a new, empty folder. A write that resolved the path as usual would
        // land here and show in the listing of held at the end.
        ASSERT_TRUE(QDir().mkpath(held));
        ASSERT_TRUE(AtomicFile::write(held + QStringLiteral("/doc.json"), "held"));
        // Only the folder moved aside has a "sub", so a write by plain path would fail for want of
        // a parent folder.
        ASSERT_TRUE(AtomicFile::write(held + QStringLiteral("/sub/part.json"), "held sub"));
        ASSERT_TRUE(
            AtomicFile::write(held + QStringLiteral("/new/deep.json"), "made", AtomicFile::ParentFolder::create));
        EXPECT_FALSE(AtomicFile::write(held + QStringLiteral("/none/x.json"), "no folder"));
        // A link at a file's name is replaced; a link for a subfolder is not followed.
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/target.txt"), aside + QStringLiteral("/linked.json")));
        // This link leads to a folder that does hold a target.txt, so following it would let the
        // write below succeed and change that file.
        ASSERT_TRUE(QFile::link(outside, aside + QStringLiteral("/out")));
        ASSERT_TRUE(AtomicFile::write(held + QStringLiteral("/linked.json"), "replaced"));
        EXPECT_FALSE(AtomicFile::write(held + QStringLiteral("/out/target.txt"), "through a link"));
    }
    EXPECT_EQ(readAll(aside + QStringLiteral("/doc.json")), "held");
    EXPECT_EQ(readAll(aside + QStringLiteral("/sub/part.json")), "held sub");
    EXPECT_EQ(readAll(aside + QStringLiteral("/new/deep.json")), "made");
    EXPECT_FALSE(QFileInfo(aside + QStringLiteral("/linked.json")).isSymLink());
    EXPECT_EQ(readAll(aside + QStringLiteral("/linked.json")), "replaced");
    // Covers both links at once: neither the write to linked.json nor the one through "out" may
    // have reached this file.
    EXPECT_EQ(readAll(outside + QStringLiteral("/target.txt")), "outside");
    EXPECT_EQ(entries(outside), QStringList{QStringLiteral("target.txt")});
    EXPECT_TRUE(entries(held).isEmpty()) << "the folder at the path got nothing";
    // Let go, the path is the path again.
    ASSERT_TRUE(AtomicFile::write(held + QStringLiteral("/doc.json"), "by path"));
    EXPECT_EQ(readAll(held + QStringLiteral("/doc.json")), "by path");
}

} // namespace
} // namespace oryn
