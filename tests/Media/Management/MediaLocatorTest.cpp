/*
 * Runs MediaLocator over small folder trees in temporary directories and checks which files it
 * offers for a lost path, in what order and on what grounds. A test writes its files, puts queries
 * and the roots to walk into a LocatorRequest, and reads the candidates back under the query's
 * key. The walk itself is tested too: link loops, pipes, absent roots, depth and entry limits, and
 * cancelling through a JobContext. The name helpers normalizedStem() and editDistance() are called
 * directly, without touching the disk.
 */
#include "Media/Management/MediaLocator.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace oryn;

namespace {

// Makes the parent folders first, because QFile does not create them. One byte is enough where a
// test matches by name and does not read the media.
QString touch(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QString copyTo(const QString& source, const QString& target)
{
    QDir().mkpath(QFileInfo(target).path());
    EXPECT_TRUE(QFile::copy(source, target));
    return target;
}

// Takes the file name from the original path and passes no fingerprint, so such a query can be
// matched by path or name alone.
LocatorQuery query(const QString& key, const QString& originalPath)
{
    return LocatorQuery{key, originalPath, QFileInfo(originalPath).fileName(), std::nullopt};
}

} // namespace

TEST(MediaLocator, StemsIgnoreCasePunctuationAndTakeNumbers)
{
    // Case, punctuation, the last extension and a trailing take, version or copy number drop out:
    // "A001_Take 03.MOV" loses ".MOV" and "Take 03" and ends as "a001". Digits that belong to the
    // name stay, as in "c0042", and inner dots vanish without cutting the name.
    const struct {
        const char* name;
        const char* stem;
    } cases[] = {
        {"A001_Take 03.MOV", "a001"},   {"a001-take3.mov", "a001"},          {"Interview (2).mp4", "interview"},
        {"Interview.mp4", "interview"}, {"beach_v2.mov", "beach"},           {"beach-tk12.mov", "beach"},
        {"C0042.MP4", "c0042"},         {"my.clip.final.mov", "myclipfinal"}};
    for (const auto& c : cases)
        EXPECT_EQ(MediaLocator::normalizedStem(QString::fromUtf8(c.name)), QString::fromUtf8(c.stem)) << c.name;
    // The third argument is the largest distance of interest. One replaced letter gives 1;
    // "sunset" and "moonrise" are at least 5 edits apart, yet the result is 3, the limit plus one,
    // which stands for "too far".
    EXPECT_EQ(MediaLocator::editDistance(QStringLiteral("sunset"), QStringLiteral("sunsat"), 2), 1);
    EXPECT_EQ(MediaLocator::editDistance(QStringLiteral("sunset"), QStringLiteral("moonrise"), 2), 3);
}

TEST(MediaLocator, RightCandidateComesFirstByStrategy)
{
    auto dir = test::makeTempDir();
    const QString root = dir->filePath(QStringLiteral("drive"));
    // This folder is not created, so paths under it are lost. The trailing slash lets the cases
    // below append a bare file name.
    const QString gone = dir->filePath(QStringLiteral("old/"));
    touch(root + QStringLiteral("/2024/moved/Harbour.mov"));
    touch(root + QStringLiteral("/cards/SUNSET.MOV"));
    touch(root + QStringLiteral("/takes/interview_take2.mp4"));
    touch(root + QStringLiteral("/takes/unrelated.mp4"));
    const QString back = touch(dir->filePath(QStringLiteral("back/again.mov")));

    // "Interview-Take 1" and "interview_take2" share the stem "interview" but not the name, so the
    // pair matches with fuzzy on and yields nothing with it off. The "back" file lies outside the
    // root and is reached by its original path.
    const struct {
        const char* key;
        QString original;
        bool fuzzy;
        const char* expected; // relative to the temporary folder; empty: none
        LocatorStrategy strategy;
    } cases[] = {
        {"moved", gone + QStringLiteral("Harbour.mov"), false, "drive/2024/moved/Harbour.mov",
         LocatorStrategy::fileName},
        {"case", gone + QStringLiteral("sunset.mov"), false, "drive/cards/SUNSET.MOV", LocatorStrategy::fileName},
        {"take", gone + QStringLiteral("Interview-Take 1.mp4"), true, "drive/takes/interview_take2.mp4",
         LocatorStrategy::fuzzyName},
        {"takeStrict", gone + QStringLiteral("Interview-Take 1.mp4"), false, "", LocatorStrategy::fileName},
        {"back", back, false, "back/again.mov", LocatorStrategy::exactPath},
    };
    for (const auto& c : cases) {
        LocatorRequest request;
        request.queries = {query(QString::fromUtf8(c.key), c.original)};
        request.roots = {root};
        request.fuzzy = c.fuzzy;
        const LocatorResult result = MediaLocator::run(request);
        const LocatorCandidate* best = result.best(QString::fromUtf8(c.key));
        // An empty expected path stands for no candidate, and the case ends here, before best is
        // dereferenced.
        if (!*c.expected) {
            EXPECT_EQ(best, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(best, nullptr) << c.key;
        EXPECT_EQ(best->path, dir->filePath(QString::fromUtf8(c.expected))) << c.key;
        EXPECT_EQ(best->strategy, c.strategy) << c.key;
    }
}

TEST(MediaLocator, ConfidenceOrdersExactNameOverCaseOverStem)
{
    auto dir = test::makeTempDir();
    const QString root = dir->filePath(QStringLiteral("r"));
    // Against "Clip.mov" the three files differ in nothing, in case, and in a number that the stem
    // drops.
    touch(root + QStringLiteral("/a/Clip.mov"));
    touch(root + QStringLiteral("/b/clip.mov"));
    touch(root + QStringLiteral("/c/clip_02.mov"));
    LocatorRequest request;
    request.queries = {query(QStringLiteral("k"), QStringLiteral("/nowhere/Clip.mov"))};
    request.roots = {root};
    request.fuzzy = true;
    const auto list = MediaLocator::run(request).candidates.value(QStringLiteral("k"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_TRUE(list[0].path.endsWith(QStringLiteral("/a/Clip.mov")));
    EXPECT_TRUE(list[1].path.endsWith(QStringLiteral("/b/clip.mov")));
    EXPECT_TRUE(list[2].path.endsWith(QStringLiteral("/c/clip_02.mov")));
    EXPECT_GT(list[0].confidence, list[1].confidence);
    EXPECT_GT(list[1].confidence, list[2].confidence);
}

TEST(MediaLocator, FingerprintRulesOutADecoyOfAnotherLength)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString shortClip = fixtures.colourToneMp4(QStringLiteral("blue"), 440, 1);
    const QString longClip = fixtures.colourToneMp4(QStringLiteral("blue"), 440, 2);
    ASSERT_FALSE(shortClip.isEmpty());
    ASSERT_FALSE(longClip.isEmpty());
    auto dir = test::makeTempDir();
    const QString root = dir->filePath(QStringLiteral("r"));
    copyTo(longClip, root + QStringLiteral("/a/shot.mp4")); // decoy: same name, other length
    // Name and fingerprint both speak for this copy; the next one has the fingerprint alone and
    // must rank second.
    const QString right = copyTo(shortClip, root + QStringLiteral("/b/shot.mp4"));
    const QString renamed = copyTo(shortClip, root + QStringLiteral("/c/renamed.mp4"));

    const auto print = MediaFingerprint::probe(shortClip);
    ASSERT_TRUE(print.has_value());
    LocatorRequest request;
    request.queries = {
        LocatorQuery{QStringLiteral("k"), QStringLiteral("/gone/shot.mp4"), QStringLiteral("shot.mp4"), print}};
    request.roots = {root};
    request.fingerprint = true;
    const auto list = MediaLocator::run(request).candidates.value(QStringLiteral("k"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].path, right);
    EXPECT_EQ(list[0].strategy, LocatorStrategy::fingerprint);
    EXPECT_EQ(list[1].path, renamed);

    request.fingerprint = false; // by name alone the decoy is a candidate too
    // Both runs give two candidates, but not the same two: right and renamed with the fingerprint,
    // the two files called shot.mp4 without it.
    EXPECT_EQ(MediaLocator::run(request).candidates.value(QStringLiteral("k")).size(), 2);
}

TEST(MediaLocator, LinkLoopsFifosAndMissingRootsEndTheWalk)
{
    auto dir = test::makeTempDir();
    const QString root = dir->filePath(QStringLiteral("r"));
    QDir().mkpath(root + QStringLiteral("/a/b"));
    // A relative target resolves from the link's own folder, so a/b/up leads back to a, while
    // a/loop leads back to the root. Following them blindly would meet the same folders again and
    // again.
    ASSERT_EQ(::symlink("..", QFile::encodeName(root + QStringLiteral("/a/b/up")).constData()), 0);
    ASSERT_EQ(
        ::symlink(QFile::encodeName(root).constData(), QFile::encodeName(root + QStringLiteral("/a/loop")).constData()),
        0);
    // Opening a FIFO for reading blocks until a writer appears, so a pipe with the wanted name
    // must be passed over unopened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/a/wanted.mov")).constData(), 0644), 0);
    const QString real = touch(root + QStringLiteral("/a/b/wanted.mov"));
    const QString link = root + QStringLiteral("/linked.mov");
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);

    LocatorRequest request;
    request.queries = {query(QStringLiteral("w"), QStringLiteral("/gone/wanted.mov")),
                       query(QStringLiteral("l"), QStringLiteral("/gone/linked.mov"))};
    request.roots = {root, dir->filePath(QStringLiteral("unmounted"))};
    const LocatorResult result = MediaLocator::run(request);
    ASSERT_EQ(result.candidates.value(QStringLiteral("w")).size(), 1); // the FIFO is no candidate
    EXPECT_EQ(result.best(QStringLiteral("w"))->path, real);
    ASSERT_NE(result.best(QStringLiteral("l")), nullptr);
    // A linked file is reported under the link's path, not its target's.
    EXPECT_EQ(result.best(QStringLiteral("l"))->path, link);
    EXPECT_EQ(result.unreadableRoots, QStringList{dir->filePath(QStringLiteral("unmounted"))});
}

TEST(MediaLocator, DepthAndEntryCapsBoundTheWalk)
{
    auto dir = test::makeTempDir();
    QString deep = dir->filePath(QStringLiteral("r"));
    // Puts the file under ten nested folders, d0 to d9: beyond the default depth, but within the
    // 12 set later.
    for (int level = 0; level < 10; ++level)
        deep += QStringLiteral("/d%1").arg(level);
    touch(deep + QStringLiteral("/deep.mov"));
    LocatorRequest request;
    request.queries = {query(QStringLiteral("d"), QStringLiteral("/gone/deep.mov"))};
    request.roots = {dir->filePath(QStringLiteral("r"))};
    EXPECT_EQ(MediaLocator::run(request).best(QStringLiteral("d")), nullptr);
    request.maxDepth = 12;
    EXPECT_NE(MediaLocator::run(request).best(QStringLiteral("d")), nullptr);
    // The depth stays at 12, so it is the entry cap that cuts this walk short, and truncated must
    // say so.
    request.maxEntries = 3;
    const LocatorResult capped = MediaLocator::run(request);
    EXPECT_TRUE(capped.truncated);
    EXPECT_LE(capped.entriesVisited, 3);
}

TEST(MediaLocator, CancelStopsAJobEarly)
{
    auto dir = test::makeTempDir();
    for (int i = 0; i < 2000; ++i)
        touch(dir->filePath(QStringLiteral("r/f%1/x.mov").arg(i % 50))
                  .replace(QStringLiteral("x.mov"), QStringLiteral("x%1.mov").arg(i)));
    JobRegistry jobs;
    LocatorRequest request;
    request.queries = {query(QStringLiteral("k"), QStringLiteral("/gone/none.mov"))};
    request.roots = {dir->filePath(QStringLiteral("r"))};
    // The context is cancelled before the job starts, so the outcome does not depend on timing.
    // Capturing the request by value gives the job its own copy.
    auto job = [&] {
        auto context = std::make_shared<JobContext>();
        context->cancel();
        return jobs.start([request](JobContext& c) { return MediaLocator::run(request, &c); }, context);
    }();
    job.waitForFinished();
    EXPECT_TRUE(job.result().cancelled);
}
