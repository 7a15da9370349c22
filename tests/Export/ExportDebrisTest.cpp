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
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace oryn;

namespace {

constexpr const char* kRootEnv = "ORYN_EXPORT_DEBRIS_ROOT";
constexpr const char* kOutputEnv = "ORYN_EXPORT_DEBRIS_OUTPUT";
constexpr const char* kHeldEnv = "ORYN_EXPORT_DEBRIS_HELD";
constexpr const char* kDestinationEnv = "ORYN_EXPORT_DEBRIS_DESTINATION";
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

/// A record as the exporter writes it for `partial` (as the file is now) and
/// `destination`, with `extra` fields (a format with two more arguments) after them.
QString recordOf(const QString& partial, const QString& destination, const char* extra = nullptr)
{
    struct stat info { };
    EXPECT_EQ(::lstat(QFile::encodeName(partial).constData(), &info), 0) << partial.toStdString();
    QString text = QStringLiteral(R"({"path":"%1","destination":"%2","device":%3,"inode":%4,"size":%5)")
                       .arg(partial, destination)
                       .arg(quint64(info.st_dev))
                       .arg(quint64(info.st_ino))
                       .arg(qint64(info.st_size));
    if (extra)
        text += u',' + QLatin1String(extra);
    return text + u'}';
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
    const ExportPartialRecord::Noted noted(QString::fromLocal8Bit(held),
                                           QString::fromLocal8Bit(qgetenv(kDestinationEnv)));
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
        const QString partial =
            writeFile(dir->filePath(QStringLiteral(".Film%1.mp4.0000abcd.partial").arg(++round)), "x");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kRootEnv), root);
        env.insert(QLatin1String(kHeldEnv), partial);
        env.insert(QLatin1String(kDestinationEnv), dir->filePath(QStringLiteral("Film%1.mp4").arg(round)));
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
    const QString named = writeFile(dir->filePath(QStringLiteral(".Named.mp4.0000abcd.partial")), "x");
    writeFile(QDir(*records).filePath(QStringLiteral("old.json")),
              recordOf(named, dir->filePath(QStringLiteral("Named.mp4")), R"("pid":%1,"host":"%2","processStart":0)")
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
    const QString running = outputs + QStringLiteral("/.Other.mp4.0000abcd.partial");
    writeFile(running, "in flight");
    {
        const ExportPartialRecord::Noted noted(running, outputs + QStringLiteral("/Other.mp4"));
        ASSERT_TRUE(noted.record());

        EXPECT_EQ(ExportPartialRecord::sweep(), 1);
        EXPECT_TRUE(QFile::exists(running));
        EXPECT_TRUE(QFile::exists(*noted.record()));
    }
    EXPECT_EQ(hiddenFilesIn(outputs),
              (QStringList{QStringLiteral(".Film.mp4.mine.partial"), QStringLiteral(".Other.mp4.0000abcd.partial"),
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

// A record in the folder proves nothing by itself: planted there, left by an older
// build or naming a file that has since changed hands, it removes nothing. Only the
// very file an exporter made goes: beside its destination, named as the exporter
// names its partial files, with the device, inode and size the record took.
TEST(ExportDebris, APlantedOrStaleRecordNamingAUsersFileRemovesNothing)
{
    const auto dir = test::makeTempDir();
    StandardLocations::setOverrideRoot(dir->filePath(QStringLiteral("root")));
    const auto records = ExportPartialRecord::folder();
    ASSERT_TRUE(records);
    const QString outputs = dir->filePath(QStringLiteral("out"));
    const QString elsewhere = dir->filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(outputs));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString destination = outputs + QStringLiteral("/Film.mp4");
    const QString partialName = QStringLiteral("/.Film.mp4.0123abcd.partial");
    struct Case {
        const char* what;
        /// Makes the user's file and the record that names it; the file's path.
        std::function<QString(QString& record)> plant;
        bool removed = false;
    };
    const QList<Case> cases = {
        {"the exporter's own file, its exporter dead",
         [&](QString& record) {
             const QString p = writeFile(outputs + partialName, "partial");
             record = recordOf(p, destination);
             return p;
         },
         true},
        {"a record from before records noted the file's identity",
         [&](QString& record) {
             const QString p = writeFile(outputs + partialName, "user's");
             record = QStringLiteral(R"({"path":"%1"})").arg(p);
             return p;
         }},
        {"a file of the user's made in the partial's place since",
         [&](QString& record) {
             const QString p = writeFile(outputs + partialName, "partial");
             record = recordOf(p, destination);
             QFile::remove(p);
             writeFile(dir->filePath(QStringLiteral("keep")), "x"); // the freed inode goes elsewhere first
             writeFile(p, "user's");
             return p;
         }},
        {"a user's file named as a partial file, recorded with its identity, not beside the destination",
         [&](QString& record) {
             const QString p = writeFile(elsewhere + partialName, "user's");
             record = recordOf(p, destination);
             return p;
         }},
        {"a user's file with an ordinary name beside the destination",
         [&](QString& record) {
             const QString p = writeFile(outputs + QStringLiteral("/Film.mov"), "user's");
             record = recordOf(p, destination);
             return p;
         }},
        {"a partial file's name linked to a user's file",
         [&](QString& record) {
             const QString mine = writeFile(outputs + QStringLiteral("/Mine.mp4"), "user's");
             const QString p = outputs + partialName;
             EXPECT_TRUE(::link(QFile::encodeName(mine).constData(), QFile::encodeName(p).constData()) == 0);
             record = recordOf(p, destination);
             return mine;
         }},
        {"a file shorter than the record says it was made",
         [&](QString& record) {
             const QString p = writeFile(outputs + partialName, "partial");
             record = recordOf(p, destination).replace(QStringLiteral("\"size\":7"), QStringLiteral("\"size\":9000"));
             return p;
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& folder : {outputs, elsewhere})
            for (const QString& name : hiddenFilesIn(folder))
                QFile::remove(folder + u'/' + name);
        QString record;
        const QString file = c.plant(record);
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        writeFile(QDir(*records).filePath(QStringLiteral("r%1.json").arg(++n)), record.toUtf8());
        EXPECT_EQ(ExportPartialRecord::sweep(), c.removed ? 1 : 0);
        EXPECT_EQ(QFile::exists(file), !c.removed);
        if (!c.removed) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << "the user's file is as it was";
        }
        EXPECT_TRUE(hiddenFilesIn(*records).isEmpty()) << "the record goes either way";
    }
    StandardLocations::setOverrideRoot({});
}
