/*
 * Checks where StandardLocations puts the application's folders, that it creates them, and what it
 * refuses. The fixture tests point it at a temporary override root, a setting shared by the whole
 * process that is cleared after each test. The last test runs without that root and steers the
 * lookup through environment variables, which it puts back before comparing results.
 */
#include "Platform/Foundation/StandardLocations.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class StandardLocationsTest : public testing::Test {
protected:
    void SetUp() override { StandardLocations::setOverrideRoot(m_root->path()); }
    // Clearing the root matters beyond this fixture: the XDG test expects no override to be in
    // force.
    void TearDown() override { StandardLocations::setOverrideRoot({}); }
    QString under(const char* relative) const { return m_root->path() + u'/' + QString::fromUtf8(relative); }
    // GoogleTest builds a new fixture object for each test, so each starts with its own folder,
    // ready before SetUp reads its path.
    std::unique_ptr<QTemporaryDir> m_root = test::makeTempDir();
};

TEST_F(StandardLocationsTest, FoldersLiveUnderTheOverrideRootAndAreCreated)
{
    struct Case {
        std::expected<QString, FileError> folder;
        const char* expected;
    };
    // The calls run while this table is built, so the folders are already made when the loop looks
    // for them.
    const Case cases[] = {
        {StandardLocations::applicationSupport(), "data/ORYN"},
        {StandardLocations::applicationSupport(u"recovery/6F9619FF-8B86-D011-B42D-00C04FC964FF"),
         "data/ORYN/recovery/6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        {StandardLocations::projects(), "Videos/ORYN Projects"},
        {StandardLocations::caches(), "cache/ORYN"},
        {StandardLocations::caches(u"thumbnails"), "cache/ORYN/thumbnails"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.folder.has_value()) << c.expected << ": " << c.folder.error().message().toStdString();
        EXPECT_EQ(*c.folder, under(c.expected));
        EXPECT_TRUE(QFileInfo(*c.folder).isDir()) << c.expected;
    }
    // Asking again for an existing folder is no error.
    EXPECT_EQ(StandardLocations::projects(), under("Videos/ORYN Projects"));
}

TEST_F(StandardLocationsTest, SubfoldersCannotLeaveTheApplicationFolder)
{
    // The first four climb out or start at the root; "../escape" under data/ORYN would land in
    // data/escape. The last three stay inside but are refused as well, for their dot, empty or
    // trailing part.
    const char16_t* const cases[] = {u"..", u"../escape", u"a/../../escape", u"/tmp/escape", u"./a", u"a//b", u"a/"};
    for (const char16_t* subfolder : cases) {
        const auto result = StandardLocations::applicationSupport(subfolder);
        EXPECT_FALSE(result.has_value()) << QString::fromUtf16(subfolder).toStdString();
    }
    // A refusal must also leave nothing behind on disk.
    EXPECT_FALSE(QFileInfo::exists(under("escape")));
    EXPECT_FALSE(QFileInfo::exists(under("data/escape")));
}

TEST_F(StandardLocationsTest, AFileInTheWayIsReported)
{
    ASSERT_TRUE(QDir().mkpath(under("cache")));
    // A plain file takes the name of the application's cache folder, so no thumbnails folder can
    // be made below it.
    QFile blocker(under("cache/ORYN"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto result = StandardLocations::caches(u"thumbnails");
    ASSERT_FALSE(result.has_value());
    EXPECT_FALSE(result.error().message().isEmpty());
}

// Without an override the folders follow the XDG variables; they point into a
// temporary folder here so the user's own folders stay untouched.
TEST(StandardLocationsXdg, FollowTheXdgBaseDirectories)
{
    const auto root = test::makeTempDir();
    const QString config = root->filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config));
    QFile userDirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_VIDEOS_DIR=\"" + root->filePath(QStringLiteral("Films")).toUtf8() + "\"\n");
    userDirs.close();

    const char* const names[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"};
    QByteArray saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        // Remembered apart from the value, because writing back an empty value would leave a
        // variable set that was not set before.
        had[i] = qEnvironmentVariableIsSet(names[i]);
        saved[i] = qgetenv(names[i]);
    }
    qputenv("XDG_DATA_HOME", root->filePath(QStringLiteral("share")).toUtf8());
    qputenv("XDG_CACHE_HOME", root->filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());

    // The results are kept and compared after the variables are restored. A failing ASSERT between
    // the two would return early and leave the changed environment to later tests.
    const auto support = StandardLocations::applicationSupport();
    const auto projects = StandardLocations::projects();
    const auto caches = StandardLocations::caches();

    for (int i = 0; i < 3; ++i) {
        if (had[i])
            qputenv(names[i], saved[i]);
        else
            qunsetenv(names[i]);
    }
    EXPECT_EQ(support, root->filePath(QStringLiteral("share/ORYN")));
    EXPECT_EQ(projects, root->filePath(QStringLiteral("Films/ORYN Projects")));
    EXPECT_EQ(caches, root->filePath(QStringLiteral("cache/ORYN")));
}

} // namespace
} // namespace oryn
