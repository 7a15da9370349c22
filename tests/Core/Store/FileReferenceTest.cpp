/*
 * Follows a file by a stored reference that can still find it after a rename. A reference is made
 * from an existing path, turned into bytes and back, and resolved to a current path with a stale
 * flag, or to nothing once the file is gone. Each test works on real files in its own temporary
 * folder.
 */
#include "Core/Store/FileReference.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// An ASSERT leaves only this helper, so a failed open is reported but the calling test carries on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(FileReference, FindsTheFileAtItsPathAndAfterARename)
{
    const auto dir = test::makeTempDir();
    const QString original = dir->path() + "/take 1.mov";
    write(original, "frames");
    const auto ref = FileReference::make(original);
    ASSERT_TRUE(ref);
    EXPECT_EQ(FileReference::fromData(ref->toData()), *ref);

    auto found = ref->resolve();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, original);
    EXPECT_FALSE(found->stale);

    ASSERT_TRUE(QFile::rename(original, dir->path() + "/take 1 final.mov"));
    // The reference itself was not updated. It finds the file under its new name and reports it
    // stale, which tells the caller to store a fresh one.
    found = ref->resolve();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, dir->path() + "/take 1 final.mov");
    EXPECT_TRUE(found->stale);

    QFile::remove(dir->path() + "/take 1 final.mov");
    EXPECT_FALSE(ref->resolve());
}

TEST(FileReference, AChangedFileIsStale)
{
    const auto dir = test::makeTempDir();
    const QString path = dir->path() + "/a.wav";
    write(path, "one");
    const auto ref = FileReference::make(path);
    ASSERT_TRUE(ref);
    // Same path but different size and content, so the file is found and still flagged.
    write(path, "longer content");
    const auto found = ref->resolve();
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->stale);
}

TEST(FileReference, RejectsMalformedData)
{
    for (const QByteArray& data :
         {QByteArray(), QByteArray("{}"),
          QByteArray(R"({"path":"/a","device":"x","inode":"1","size":1,"modifiedNs":1})"), QByteArray("not json")})
        EXPECT_FALSE(FileReference::fromData(data)) << data.toStdString();
}
