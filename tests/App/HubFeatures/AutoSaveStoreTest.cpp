#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace oryn;
using namespace oryn::test;

namespace {

class AutoSaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = makeTempDir();
        StandardLocations::setOverrideRoot(m_dir->path());
        m_defaults = std::make_unique<UserDefaults>(m_dir->path() + QStringLiteral("/defaults.ini"));
    }
    void TearDown() override { StandardLocations::setOverrideRoot({}); }

    QString folder(const char* area) const
    {
        return *StandardLocations::applicationSupport() + u'/' + QLatin1String(area) + QStringLiteral("/P1");
    }
    /// A file in the project's folder with the given content and modification time (seconds ago).
    QString place(const char* area, const QString& name, const QByteArray& bytes, int secondsAgo) const
    {
        QDir().mkpath(folder(area));
        const QString path = folder(area) + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush();
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
        return path;
    }
    static QByteArray encoded(const Timeline& t) { return *encodeValue(t); }
    static Timeline numbered(int n)
    {
        return timeline(QStringLiteral("T%1").arg(n), {clip(QStringLiteral("c"), 0, n)});
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
};

TEST_F(AutoSaveStoreTest, ASnapshotIsWrittenRememberedAndReadBackAsTheNewest)
{
    const auto path = AutoSaveStore::snapshot(QStringLiteral("P1"), numbered(5), m_defaults.get());
    ASSERT_TRUE(path);
    EXPECT_TRUE(QFileInfo(*path).fileName().startsWith(u"snapshot-"));
    EXPECT_EQ(m_defaults->stringValue(QLatin1String(AutoSaveStore::kLastSnapshotKey)), *path);
    const auto latest = AutoSaveStore::latestSnapshot(QStringLiteral("P1"));
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->timeline, numbered(5));
    EXPECT_EQ(latest->url, *path);
    EXPECT_TRUE(latest->savedAt.isValid());
}

TEST_F(AutoSaveStoreTest, OnlyTheNewestTenSnapshotsStayAndOtherFilesAreLeftAlone)
{
    for (int i = 0; i < 10; ++i)
        place("recovery", QStringLiteral("snapshot-%1.json").arg(1000 + i), encoded(numbered(i)), 100 - i);
    const QString stranger = place("recovery", QStringLiteral("notes.json"), "{}", 500);
    const QString otherKind = place("recovery", QStringLiteral("snapshot-1.txt"), "x", 500);
    ASSERT_TRUE(AutoSaveStore::snapshot(QStringLiteral("P1"), numbered(42), m_defaults.get()));
    const QStringList left = QDir(folder("recovery")).entryList({QStringLiteral("snapshot-*.json")});
    EXPECT_EQ(left.size(), 10);
    EXPECT_FALSE(left.contains(QStringLiteral("snapshot-1000.json"))); // the oldest went
    EXPECT_TRUE(QFile::exists(stranger));
    EXPECT_TRUE(QFile::exists(otherKind));
    EXPECT_EQ(AutoSaveStore::latestSnapshot(QStringLiteral("P1"))->timeline, numbered(42));
}

TEST_F(AutoSaveStoreTest, TheNewestByModificationTimeCountsAndADamagedNewestFallsBackToTheNextOne)
{
    place("recovery", QStringLiteral("snapshot-9.json"), encoded(numbered(9)), 60);
    place("recovery", QStringLiteral("snapshot-1.json"), encoded(numbered(1)), 5); // touched later
    EXPECT_EQ(AutoSaveStore::latestSnapshot(QStringLiteral("P1"))->timeline, numbered(1));
    EXPECT_EQ(AutoSaveStore::latestSnapshot(QStringLiteral("P1"))->damagedNewer, 0);
    place("recovery", QStringLiteral("snapshot-10.json"), "{not json", 1);
    EXPECT_EQ(AutoSaveStore::latestSnapshot(QStringLiteral("P1"))->timeline, numbered(1));
    EXPECT_EQ(AutoSaveStore::latestSnapshot(QStringLiteral("P1"))->damagedNewer, 1);
}

TEST_F(AutoSaveStoreTest, AProjectIdThatIsNotOneFolderNameGetsNoFolderAndNoFile)
{
    for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                              QStringLiteral("..\\x"), QStringLiteral("a\nb")}) {
        EXPECT_FALSE(AutoSaveStore::recoveryDir(id)) << id.toStdString();
        EXPECT_FALSE(AutoSaveStore::snapshot(id, numbered(1), m_defaults.get()));
        EXPECT_FALSE(AutoSaveStore::latestSnapshot(id));
        EXPECT_FALSE(AutoSaveStore::saveNamedVersion(id, numbered(1), QStringLiteral("v")));
        EXPECT_TRUE(AutoSaveStore::namedVersions(id).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(*StandardLocations::applicationSupport() + QStringLiteral("/a")));
}

TEST_F(AutoSaveStoreTest, ANamedVersionKeepsItsTypedNameWhileItsFileNameIsSanitised)
{
    const auto name = AutoSaveStore::saveNamedVersion(QStringLiteral("P1"), numbered(3),
                                                      QStringLiteral(" \tA/B:C*?\"<>|\\ ..\nend\t "));
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, QStringLiteral("A/B:C*?\"<>|\\ ..\nend"));
    const auto versions = AutoSaveStore::namedVersions(QStringLiteral("P1"));
    ASSERT_EQ(versions.size(), 1);
    EXPECT_EQ(versions.first().name, *name);
    EXPECT_EQ(versions.first().timeline, numbered(3));
    const QString file = QFileInfo(versions.first().url).fileName();
    EXPECT_TRUE(file.endsWith(u"-A-B-C------- ..-end.json")) << file.toStdString();
    EXPECT_TRUE(QFile::exists(versions.first().url.chopped(4) + QStringLiteral("meta")));
}

TEST_F(AutoSaveStoreTest, ABlankNameBecomesTheLocalDateAndTime)
{
    const auto name = AutoSaveStore::saveNamedVersion(QStringLiteral("P1"), numbered(1), QStringLiteral(" \t "));
    ASSERT_TRUE(name);
    EXPECT_TRUE(QDateTime::fromString(*name, QStringLiteral("yyyy-MM-dd HH.mm.ss")).isValid()) << name->toStdString();
}

TEST_F(AutoSaveStoreTest, VersionsListNewestFirstFallBackToTheFileNameAndSkipUnreadableOnes)
{
    place("versions", QStringLiteral("version-1-old.json"), encoded(numbered(1)), 300);
    place("versions", QStringLiteral("version-1-old.meta"), R"({"name":"Old"})", 300);
    place("versions", QStringLiteral("version-2-nometa.json"), encoded(numbered(2)), 200);
    place("versions", QStringLiteral("version-3-badmeta.json"), encoded(numbered(3)), 100);
    place("versions", QStringLiteral("version-3-badmeta.meta"), R"({"name":7})", 100);
    place("versions", QStringLiteral("version-4-broken.json"), "{", 50);
    place("versions", QStringLiteral("draft.json"), encoded(numbered(5)), 10);
    const auto versions = AutoSaveStore::namedVersions(QStringLiteral("P1"));
    QStringList names;
    for (const NamedVersion& v : versions)
        names.append(v.name);
    EXPECT_EQ(
        names,
        (QStringList{QStringLiteral("version-3-badmeta"), QStringLiteral("version-2-nometa"), QStringLiteral("Old")}));
    EXPECT_TRUE(AutoSaveStore::namedVersions(QStringLiteral("P2")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(*StandardLocations::applicationSupport() + QStringLiteral("/versions/P2")));
}

TEST_F(AutoSaveStoreTest, TheFiftyFirstVersionPrunesTheOldestWithItsSidecar)
{
    for (int i = 0; i < 50; ++i) {
        place("versions", QStringLiteral("version-%1-v.json").arg(i), encoded(numbered(i)), 1000 - i);
        place("versions", QStringLiteral("version-%1-v.meta").arg(i), R"({"name":"v"})", 1000 - i);
    }
    ASSERT_TRUE(AutoSaveStore::saveNamedVersion(QStringLiteral("P1"), numbered(99), QStringLiteral("new")));
    EXPECT_FALSE(QFile::exists(folder("versions") + QStringLiteral("/version-0-v.json")));
    EXPECT_FALSE(QFile::exists(folder("versions") + QStringLiteral("/version-0-v.meta")));
    EXPECT_TRUE(QFile::exists(folder("versions") + QStringLiteral("/version-1-v.json")));
    EXPECT_EQ(AutoSaveStore::namedVersions(QStringLiteral("P1")).size(), 50);
}

} // namespace
