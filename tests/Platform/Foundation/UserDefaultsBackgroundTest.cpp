#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSemaphore>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class UserDefaultsBackgroundTest : public testing::Test {
protected:
    QString file() const { return m_dir->filePath(QStringLiteral("config/ORYN/defaults.ini")); }
    /// The lines of the file on disk, as another process would read them.
    QStringList onDisk() const
    {
        QFile in(file());
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    std::unique_ptr<QTemporaryDir> m_dir = test::makeTempDir();
};

TEST_F(UserDefaultsBackgroundTest, ValuesReadBackAtOnceAndAreOnDiskWhenFlushReturns)
{
    UserDefaults defaults(file());
    ASSERT_TRUE(defaults.setString(QStringLiteral("oryn.kept"), QStringLiteral("before")));
    ASSERT_TRUE(defaults.setString(QStringLiteral("oryn.gone"), QStringLiteral("x")));
    defaults.setBoolInBackground(QStringLiteral("oryn.flag"), false);
    defaults.setOrRemoveStringsInBackground(
        {{QStringLiteral("oryn.id"), QStringLiteral("1234")}, {QStringLiteral("oryn.gone"), std::nullopt}});
    EXPECT_EQ(defaults.boolValue(QStringLiteral("oryn.flag")), false);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.id")), QStringLiteral("1234"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("oryn.gone")));

    EXPECT_TRUE(defaults.flush());
    const QStringList lines = onDisk();
    EXPECT_TRUE(lines.contains(QStringLiteral("oryn.kept=before"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("oryn.flag=false"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("oryn.id=1234"))) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("oryn.gone")));
    EXPECT_FALSE(QFile::exists(file() + QStringLiteral(".pending")));
}

// Quitting without a flush still writes what was set in the background.
TEST_F(UserDefaultsBackgroundTest, TheStoreGoingAwayWritesWhatIsStillPending)
{
    {
        UserDefaults defaults(file());
        defaults.setBoolInBackground(QStringLiteral("oryn.flag"), true);
    }
    EXPECT_TRUE(onDisk().contains(QStringLiteral("oryn.flag=true")));
}

// The caller's thread never writes the file for a background value, not even from its
// event loop; the worker does, and nothing written before or after it is lost.
TEST_F(UserDefaultsBackgroundTest, TheWorkerWritesNotTheCallerAndKeepsEveryOtherValue)
{
    UserDefaults defaults(file());
    ASSERT_TRUE(defaults.setString(QStringLiteral("oryn.kept"), QStringLiteral("one")));
    QSemaphore held, release;
    JobRegistry::serial(QStringLiteral("oryn.defaults.write")).start([&](JobContext&) {
        held.release();
        release.acquire();
    });
    held.acquire();
    defaults.setBoolInBackground(QStringLiteral("oryn.flag"), false);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(onDisk().contains(QStringLiteral("oryn.flag=false")));
    release.release();
    ASSERT_TRUE(defaults.flush());
    EXPECT_TRUE(onDisk().contains(QStringLiteral("oryn.flag=false")));

    // A flushed write after a background one, then another background one: all stay.
    ASSERT_TRUE(defaults.setString(QStringLiteral("oryn.later"), QStringLiteral("two")));
    defaults.setBoolInBackground(QStringLiteral("oryn.flag"), true);
    ASSERT_TRUE(defaults.flush());
    const QStringList lines = onDisk();
    for (const char* line : {"oryn.kept=one", "oryn.later=two", "oryn.flag=true"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line << " in " << lines.join(u'|').toStdString();
}

// The worker's own write removes the last key from the file, before any flush.
TEST_F(UserDefaultsBackgroundTest, TheLastKeyRemovedInTheBackgroundLeavesTheFile)
{
    UserDefaults defaults(file());
    ASSERT_TRUE(defaults.setString(QStringLiteral("oryn.only"), QStringLiteral("x")));
    ASSERT_TRUE(onDisk().contains(QStringLiteral("oryn.only=x")));
    defaults.setOrRemoveStringsInBackground({{QStringLiteral("oryn.only"), std::nullopt}});
    // The queue is serial: a job started after the write returns after it.
    JobRegistry::serial(QStringLiteral("oryn.defaults.write")).start([](JobContext&) {}).waitForFinished();
    EXPECT_FALSE(onDisk().join(u'\n').contains(QStringLiteral("oryn.only")));
    EXPECT_FALSE(QFile::exists(file() + QStringLiteral(".pending")));

    UserDefaults reread(file());
    EXPECT_FALSE(reread.contains(QStringLiteral("oryn.only")));

    // A first change that leaves a new store empty still writes it, folder and all.
    const QString fresh = m_dir->filePath(QStringLiteral("new/folder/defaults.ini"));
    UserDefaults empty(fresh);
    empty.setOrRemoveStringsInBackground({{QStringLiteral("oryn.none"), std::nullopt}});
    JobRegistry::serial(QStringLiteral("oryn.defaults.write")).start([](JobContext&) {}).waitForFinished();
    EXPECT_TRUE(QFile::exists(fresh));
}

TEST_F(UserDefaultsBackgroundTest, AFileThatCannotBeWrittenIsReportedByFlush)
{
    // The store's folder is a plain file: neither the worker nor flush can write.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    QFile plain(blocker);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    UserDefaults defaults(blocker + QStringLiteral("/defaults.ini"));
    defaults.setBoolInBackground(QStringLiteral("oryn.flag"), true);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("oryn.flag")), true);
    EXPECT_FALSE(defaults.flush());
}

} // namespace
} // namespace oryn
