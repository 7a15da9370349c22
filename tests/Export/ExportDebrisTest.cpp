// A direct export killed midway leaves its hidden partial file; the next start
// removes it, and nothing the application did not write.

#include "Core/Engine/Project/ExportPartialRecord.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/StandardLocations.h"
#include "support/HelperProcess.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <cstdio>

using namespace oryn;

namespace {

constexpr const char* kRootEnv = "ORYN_EXPORT_DEBRIS_ROOT";
constexpr const char* kOutputEnv = "ORYN_EXPORT_DEBRIS_OUTPUT";
constexpr const char* kHeldEnv = "ORYN_EXPORT_DEBRIS_HELD";
constexpr int kWaitMs = 600'000;

QStringList hiddenFilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

// Helper mode of the test below: exports in a child process and, at its first
// progress, says so and waits there until it is killed.
TEST(ExportDebrisHelper, ExportUntilKilled)
{
    const QByteArray root = qgetenv(kRootEnv);
    if (root.isEmpty())
        GTEST_SKIP() << "helper mode of the debris test";
    StandardLocations::setOverrideRoot(QString::fromLocal8Bit(root));
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    TimelineExportRequest request;
    request.clips = {{fixtures.silentH264Mp4(2), 0, 2}};
    request.outputPath = QString::fromLocal8Bit(qgetenv(kOutputEnv));
    request.renderSizeOverride = QSize(160, 90);
    bool said = false;
    TimelineExporter::run(request, [&](float) {
        if (said)
            return;
        said = true;
        std::printf("encoding\n");
        std::fflush(stdout);
        QFile input;
        if (input.open(stdin, QIODevice::ReadOnly))
            input.readLine();
    });
}

// Helper mode of the ownership test: records the partial file named in its
// environment as a running export does, says so, and keeps it until its input
// closes or it is killed.
TEST(ExportDebrisHelper, RecordsAPartialFileUntilKilled)
{
    const QByteArray held = qgetenv(kHeldEnv);
    if (held.isEmpty())
        GTEST_SKIP() << "helper mode of the ownership test";
    StandardLocations::setOverrideRoot(QString::fromLocal8Bit(qgetenv(kRootEnv)));
    const ExportPartialRecord::Noted noted(QString::fromLocal8Bit(held));
    ASSERT_TRUE(noted.record());
    std::printf("recorded\n");
    std::fflush(stdout);
    QFile input;
    ASSERT_TRUE(input.open(stdin, QIODevice::ReadOnly));
    input.readLine();
}

// Whose partial file is it: the record's lock says, held by the exporter for as
// long as it runs, wherever it runs. A live exporter's file is never swept, a
// killed one's always is, and what a record says about a process decides nothing.
TEST(ExportDebris, ALiveExportersFileIsKeptAndADeadOnesIsSweptWhereverItRan)
{
    const auto dir = test::makeTempDir();
    const QString root = dir->filePath(QStringLiteral("root"));
    StandardLocations::setOverrideRoot(root);
    const auto records = ExportPartialRecord::folder();
    ASSERT_TRUE(records);
    struct Case {
        const char* what;
        bool ownPidNamespace = false;
        /// The exporter ends cleanly (its record goes with it; its file is then not ours to remove).
        bool endsCleanly = false;
    };
    QList<Case> cases{{"an exporter killed here"}, {"an exporter that ends cleanly", false, true}};
    const bool unshare = test::canUnsharePids();
    if (unshare)
        cases.append({"an exporter killed in another pid namespace", true});
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString partial = writeFile(dir->filePath(QStringLiteral(".Film%1.mp4.abcd.partial").arg(++round)), "x");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kRootEnv), root);
        env.insert(QLatin1String(kHeldEnv), partial);
        QProcess exporter;
        test::startHelper(exporter, env, QStringLiteral("ExportDebrisHelper.RecordsAPartialFileUntilKilled"),
                          c.ownPidNamespace);
        ASSERT_EQ(test::awaitWord(exporter, {"recorded"}), "recorded") << exporter.readAllStandardError().toStdString();
        ASSERT_EQ(hiddenFilesIn(*records).size(), 1);

        // The exporter is alive: a start now (two of them, say) keeps its file.
        EXPECT_EQ(ExportPartialRecord::sweep(), 0);
        EXPECT_EQ(ExportPartialRecord::sweep(), 0);
        EXPECT_TRUE(QFile::exists(partial));
        EXPECT_EQ(hiddenFilesIn(*records).size(), 1) << "a live exporter's record stays";

        if (c.endsCleanly) {
            exporter.closeWriteChannel();
            ASSERT_TRUE(exporter.waitForFinished(test::kHelperWaitMs));
            EXPECT_EQ(ExportPartialRecord::sweep(), 0);
            EXPECT_TRUE(QFile::exists(partial)) << "a file no record names is never touched";
        } else {
            test::killHelper(exporter, c.ownPidNamespace);
            EXPECT_EQ(ExportPartialRecord::sweep(), 1);
            EXPECT_FALSE(QFile::exists(partial)) << "a killed exporter's file goes";
        }
        EXPECT_TRUE(hiddenFilesIn(*records).isEmpty()) << hiddenFilesIn(*records).join(u' ').toStdString();
    }

    // A record nobody holds is a dead exporter's, whatever process it names: this
    // very one, on this host, as records once said.
    const QString named = writeFile(dir->filePath(QStringLiteral(".Named.mp4.abcd.partial")), "x");
    writeFile(QDir(*records).filePath(QStringLiteral("old.json")),
              QStringLiteral(R"({"path":"%1","pid":%2,"host":"%3","processStart":0})")
                  .arg(named)
                  .arg(QCoreApplication::applicationPid())
                  .arg(QSysInfo::machineHostName())
                  .toUtf8());
    EXPECT_EQ(ExportPartialRecord::sweep(), 1);
    EXPECT_FALSE(QFile::exists(named));
    EXPECT_TRUE(hiddenFilesIn(*records).isEmpty());
    if (!unshare)
        std::printf("no pid namespace here: an exporter elsewhere is covered by the record naming this process\n");
    StandardLocations::setOverrideRoot({});
}

TEST(ExportDebris, AKilledExportsPartialFileIsSweptAtTheNextStartAndNothingElse)
{
    const auto dir = test::makeTempDir();
    const QString root = dir->filePath(QStringLiteral("root"));
    const QString outputs = dir->filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(outputs));
    const QString output = outputs + QStringLiteral("/Film.mp4");
    // The user's own files, one named like a partial file: not the application's.
    writeFile(outputs + QStringLiteral("/.Film.mp4.mine.partial"), "user's");
    writeFile(outputs + QStringLiteral("/Film.mov"), "user's");

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kRootEnv), root);
    env.insert(QLatin1String(kOutputEnv), output);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ExportDebrisHelper.ExportUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(kWaitMs));
    QByteArray said;
    while (!said.contains("encoding\n")) {
        ASSERT_TRUE(child.waitForReadyRead(kWaitMs)) << said.toStdString();
        said += child.readAllStandardOutput();
    }
    child.kill();
    ASSERT_TRUE(child.waitForFinished(kWaitMs));
    const QStringList left = hiddenFilesIn(outputs);
    ASSERT_EQ(left.size(), 3) << left.join(u' ').toStdString();

    // An export still running here keeps its partial file and record.
    StandardLocations::setOverrideRoot(root);
    const QString running = outputs + QStringLiteral("/.Other.mp4.abcd.partial");
    writeFile(running, "in flight");
    {
        const ExportPartialRecord::Noted noted(running);
        ASSERT_TRUE(noted.record());

        EXPECT_EQ(ExportPartialRecord::sweep(), 1);
        EXPECT_TRUE(QFile::exists(running));
        EXPECT_TRUE(QFile::exists(*noted.record()));
    }
    EXPECT_EQ(hiddenFilesIn(outputs),
              (QStringList{QStringLiteral(".Film.mp4.mine.partial"), QStringLiteral(".Other.mp4.abcd.partial"),
                           QStringLiteral("Film.mov")}));
    EXPECT_TRUE(hiddenFilesIn(*ExportPartialRecord::folder()).isEmpty()) << "every record is gone";
    EXPECT_EQ(ExportPartialRecord::sweep(), 0);
    StandardLocations::setOverrideRoot({});
}

// A record that names something other than an export's partial file (a link, a
// folder, a file with an ordinary name) removes nothing, however it got there.
TEST(ExportDebris, ARecordNeverRemovesWhatIsNotAPartialFile)
{
    const auto dir = test::makeTempDir();
    StandardLocations::setOverrideRoot(dir->filePath(QStringLiteral("root")));
    const QString precious = writeFile(dir->filePath(QStringLiteral("Film.mp4")), "finished");
    const QString link = dir->filePath(QStringLiteral(".Film.mp4.zz.partial"));
    ASSERT_TRUE(QFile::link(precious, link));
    const QString folder = dir->filePath(QStringLiteral(".Dir.mp4.zz.partial"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto records = ExportPartialRecord::folder();
    ASSERT_TRUE(records);
    int n = 0;
    for (const QString& named : {precious, link, folder}) {
        // As a record of a process long gone would name them.
        writeFile(QDir(*records).filePath(QStringLiteral("r%1.json").arg(++n)),
                  QStringLiteral(R"({"path":"%1","pid":999999999,"host":"%2","processStart":1})")
                      .arg(named, QSysInfo::machineHostName())
                      .toUtf8());
    }
    EXPECT_EQ(ExportPartialRecord::sweep(), 0);
    EXPECT_TRUE(QFile::exists(precious));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    StandardLocations::setOverrideRoot({});
}
