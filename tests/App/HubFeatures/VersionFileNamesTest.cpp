#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace oryn {
namespace {

class VersionFileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = test::makeTempDir();
        StandardLocations::setOverrideRoot(m_dir->path());
    }
    void TearDown() override { StandardLocations::setOverrideRoot({}); }

    static Timeline numbered(int n)
    {
        return test::timeline(QStringLiteral("T%1").arg(n), {test::clip(QStringLiteral("c"), 0, n)});
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Names far longer in bytes than a file name may be save; the file name is cut
// to fit (with its tag), while the version keeps its whole name.
TEST_F(VersionFileNames, LongNamesSaveAndKeepTheirWholeName)
{
    const QString latin = QString(240, u'v');
    const QString cjk = QString(120, QChar(0x7248)); // 360 bytes in UTF-8
    const QString mixed = QString(100, u'/') + QStringLiteral("\U0001F3AC").repeated(60); // separators, surrogate pairs
    int n = 0;
    for (const QString& name : {latin, cjk, mixed}) {
        SCOPED_TRACE(name.toStdString());
        const auto saved = AutoSaveStore::saveNamedVersion(QStringLiteral("P1"), numbered(++n), name);
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, name);
    }
    const QList<NamedVersion> versions = AutoSaveStore::namedVersions(QStringLiteral("P1"));
    ASSERT_EQ(versions.size(), 3);
    QSet<QString> names;
    for (const NamedVersion& version : versions) {
        names.insert(version.name);
        const QString file = QFileInfo(version.url).fileName();
        EXPECT_LE(QFile::encodeName(file).size(), 200) << file.toStdString();
        EXPECT_TRUE(file.startsWith(u"version-")) << file.toStdString();
        EXPECT_FALSE(file.contains(QChar::ReplacementCharacter)) << file.toStdString();
        EXPECT_TRUE(QFile::exists(version.url.chopped(4) + QStringLiteral("meta")));
    }
    EXPECT_EQ(names, (QSet<QString>{latin, cjk, mixed}));
}

// Two long names that differ only beyond the cut, or one name saved twice in a
// second, are two versions, not one file written twice.
TEST_F(VersionFileNames, NamesThatMeetInTheirFileNameStayTwoVersions)
{
    const QString common = QString(230, u'x');
    ASSERT_TRUE(AutoSaveStore::saveNamedVersion(QStringLiteral("P1"), numbered(1), common + QStringLiteral("A")));
    ASSERT_TRUE(AutoSaveStore::saveNamedVersion(QStringLiteral("P1"), numbered(2), common + QStringLiteral("B")));
    ASSERT_TRUE(AutoSaveStore::saveNamedVersion(QStringLiteral("P1"), numbered(3), QStringLiteral("Same")));
    ASSERT_TRUE(AutoSaveStore::saveNamedVersion(QStringLiteral("P1"), numbered(4), QStringLiteral("Same")));
    QList<Timeline> timelines;
    for (const NamedVersion& version : AutoSaveStore::namedVersions(QStringLiteral("P1")))
        timelines.append(version.timeline);
    ASSERT_EQ(timelines.size(), 4);
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(timelines.contains(numbered(n))) << n;
}

} // namespace
} // namespace oryn
