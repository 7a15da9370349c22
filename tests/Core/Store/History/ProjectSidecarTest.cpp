/*
 * Checks how JSON documents and archived timelines are kept inside a project package, mostly by
 * comparing the stores' answers with the files on disk. Documents are changed in memory with
 * setDocument() or removeDocument() and reach the metadata folder with save(); load() reads them
 * back and lists what it could not read. The timeline archive has no such pending state: its
 * functions take the package path and an id and work on the file directly. Damaged files,
 * unsuitable names and a full volume are produced on purpose, to show that earlier data stays
 * intact.
 */
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TinyVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

// Creates missing parent folders and replaces earlier content. The file is closed on return, so
// the bytes are on disk for the code under test. A failed assertion here ends this helper, not the
// test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened gives an empty result, the same as an empty file, so callers
// compare with content that is not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProjectSidecar, DocumentsSurviveSaveAndReopen)
{
    auto dir = test::makeTempDir();
    const QString package = dir->path() + QStringLiteral("/Film.orynproj");
    ProjectSidecarStore store(package);
    // The package folder does not exist yet. Loading then gives no documents and is not a failure.
    store.load();
    EXPECT_TRUE(store.names().isEmpty());
    QSignalSpy changed(&store, &ProjectSidecarStore::documentChanged);
    // Keys in sorted order, as the file stores them.
    Json info = {{"rating", 4}, {"title", "Film"}};
    ASSERT_TRUE(store.setDocument(QStringLiteral("project-info.json"), info));
    EXPECT_TRUE(store.isModified(QStringLiteral("project-info.json")));
    // Setting an equal document succeeds but is no change, so the signal count stays at 1.
    EXPECT_TRUE(store.setDocument(QStringLiteral("project-info.json"), info));
    EXPECT_EQ(changed.count(), 1);
    // A name has to be a plain visible file name ending in .json. Path parts are refused because
    // they could lead out of the metadata folder.
    for (const char* bad : {"../escape.json", "a/b.json", ".hidden.json", "notes.txt", ""})
        EXPECT_FALSE(store.setDocument(QString::fromUtf8(bad), info)) << bad;
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.isModified());
    EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/metadata/project-info.json")));
    EXPECT_FALSE(QFileInfo::exists(dir->path() + QStringLiteral("/escape.json")));

    ProjectSidecarStore reopened(package);
    reopened.load();
    EXPECT_EQ(reopened.document(QStringLiteral("project-info.json")), info);
    EXPECT_TRUE(reopened.problems().isEmpty());
    // The removal is followed by save() before the file is checked, as changes to documents are
    // carried to disk by saving.
    reopened.removeDocument(QStringLiteral("project-info.json"));
    ASSERT_TRUE(reopened.save());
    EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/metadata/project-info.json")));
}

TEST(ProjectSidecar, UnreadableFilesAreSetAsideAndReported)
{
    auto dir = test::makeTempDir();
    const QString package = dir->path() + QStringLiteral("/Film.orynproj");
    const QString metadata = package + QStringLiteral("/metadata");
    writeFile(metadata + QStringLiteral("/good.json"), R"({"a": 1})");
    writeFile(metadata + QStringLiteral("/truncated.json"), R"({"a": [1, 2)");
    // One byte over the limit, so it is refused for its size. It marks the exact boundary: the
    // limit itself is not exceeded until this byte.
    writeFile(metadata + QStringLiteral("/huge.json"), QByteArray(ProjectSidecarStore::kMaxDocumentBytes + 1, ' '));
    // A folder with a .json name is passed over silently; it appears neither among the names nor
    // among the three problems.
    QDir().mkpath(metadata + QStringLiteral("/folder.json"));
    // The link is made before its target, which symbolic links permit. The target is then filled
    // with valid JSON, so the refusal is due to the link and not to its content.
    ASSERT_TRUE(QFile::link(dir->path() + QStringLiteral("/outside.json"), metadata + QStringLiteral("/link.json")));
    writeFile(dir->path() + QStringLiteral("/outside.json"), R"({"secret": true})");

    ProjectSidecarStore store(package);
    store.load();
    EXPECT_EQ(store.names(), QStringList{QStringLiteral("good.json")});
    QStringList problems = store.problems();
    // Sorted so that the checks do not depend on the order in which the folder is read.
    problems.sort();
    ASSERT_EQ(problems.size(), 3) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith(u"Could not read “huge.json”: "));
    EXPECT_TRUE(problems[1].startsWith(u"Could not read “link.json”: "));
    EXPECT_TRUE(problems[2].startsWith(u"Could not read “truncated.json”: "));
    // The damaged file is kept under another name; a later save writes a fresh one.
    EXPECT_EQ(readFile(metadata + QStringLiteral("/truncated.json.unreadable")), R"({"a": [1, 2)");
    // Saving under the old name must leave the set-aside copy alone, so the user's damaged data
    // can still be recovered by hand.
    ASSERT_TRUE(store.setDocument(QStringLiteral("truncated.json"), Json{{"a", 3}}));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readFile(metadata + QStringLiteral("/truncated.json.unreadable")), R"({"a": [1, 2)");
    // The file behind the link keeps its content: neither loading nor saving wrote through the
    // link.
    EXPECT_EQ(readFile(dir->path() + QStringLiteral("/outside.json")), R"({"secret": true})");
}

TEST(ProjectSidecar, AFullDiskKeepsTheEarlierFileAndSaysSo)
{
    test::TinyVolume volume("size=64k");
    // The volume may not be mountable on the machine running the tests. That skips the test with a
    // reason instead of failing it.
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    const QString package = volume.path() + QStringLiteral("/Film.orynproj");
    ProjectSidecarStore store(package);
    ASSERT_TRUE(store.setDocument(QStringLiteral("notes.json"), Json{{"text", "first"}}));
    ASSERT_TRUE(store.save());
    // 200 KiB cannot fit on a 64 KiB volume, while the first short document does. The second save
    // therefore fails for lack of space.
    std::string big(200 * 1024, 'x');
    ASSERT_TRUE(store.setDocument(QStringLiteral("notes.json"), Json{{"text", big}}));
    auto saved = store.save();
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().startsWith(u"Could not save the project's metadata: "));
    // The document stays marked as modified after the failure, so a later save can try again.
    EXPECT_TRUE(store.isModified(QStringLiteral("notes.json")));
    // A fresh store reads the file itself and finds the first text, so the failed save neither
    // truncated nor replaced it.
    ProjectSidecarStore reopened(package);
    reopened.load();
    EXPECT_EQ(reopened.document(QStringLiteral("notes.json")), (Json{{"text", "first"}}));
}

TEST(ProjectSidecar, TheArchiveKeepsTimelinesExactlyAndRefusesBadOnes)
{
    auto dir = test::makeTempDir();
    const QString package = dir->path() + QStringLiteral("/Film.orynproj");
    Timeline t = test::timeline(QStringLiteral("T"),
                                {test::clip(QStringLiteral("a"), 0, 30), test::clip(QStringLiteral("b"), 30, 45)});
    t.bpm = 120.5;
    auto size = TimelineHistoryArchive::store(package, QStringLiteral("0f3c-11"), t);
    ASSERT_TRUE(size) << size.error().toStdString();
    // The returned size is that of the stored file, which is what a caller can show without
    // looking at the disk again.
    EXPECT_EQ(*size, QFileInfo(TimelineHistoryArchive::pathFor(package, QStringLiteral("0f3c-11"))).size());
    EXPECT_EQ(TimelineHistoryArchive::load(package, QStringLiteral("0f3c-11")), t);

    Timeline broken = t;
    broken.frameRate = std::numeric_limits<double>::infinity();
    auto refused = TimelineHistoryArchive::store(package, QStringLiteral("bad"), broken);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains(u"not a finite number"));
    // The refusal must leave nothing behind, not even an empty or partial file under that id.
    EXPECT_FALSE(QFileInfo::exists(TimelineHistoryArchive::pathFor(package, QStringLiteral("bad"))));
    // Ids become part of a file name, so one with path parts is refused for storing and loading
    // alike.
    EXPECT_FALSE(TimelineHistoryArchive::store(package, QStringLiteral("../x"), t));
    EXPECT_FALSE(TimelineHistoryArchive::load(package, QStringLiteral("../../etc/passwd")));

    // Truncated and hand-edited files are refused with the reason.
    const QString path = TimelineHistoryArchive::pathFor(package, QStringLiteral("0f3c-11"));
    const QByteArray whole = readFile(path);
    // Nine bytes is more than the 8-byte gzip trailer, so the cut reaches into the compressed data
    // itself.
    writeFile(path, whole.left(whole.size() - 9));
    auto truncated = TimelineHistoryArchive::load(package, QStringLiteral("0f3c-11"));
    ASSERT_FALSE(truncated);
    EXPECT_TRUE(truncated.error().startsWith(u"Could not read “0f3c-11.timeline.json.gz”: "));
    // This is readable JSON but not gzip data, as when someone replaces the archive by hand with
    // plain text.
    writeFile(path, R"({"id": "T"})");
    EXPECT_FALSE(TimelineHistoryArchive::load(package, QStringLiteral("0f3c-11")));
    // Removal goes by id and does not need readable content, so a damaged archive can still be
    // deleted.
    EXPECT_TRUE(TimelineHistoryArchive::remove(package, QStringLiteral("0f3c-11")));
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
} // namespace oryn
