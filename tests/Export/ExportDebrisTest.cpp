// A direct export killed midway leaves its hidden partial file; the next start
// removes it, and nothing the application did not write.

#include "Core/Engine/Project/ExportPartialRecord.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/StandardLocations.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

using namespace oryn;

namespace {

constexpr const char* kRootEnv = "ORYN_EXPORT_DEBRIS_ROOT";
constexpr const char* kOutputEnv = "ORYN_EXPORT_DEBRIS_OUTPUT";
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
