// Importing and duplicating a project package copy it in a job: a pipe in the package
// never blocks the copy (or the GUI thread), only files and folders are copied, links
// out of the package refuse the copy, and a copy can be cancelled.

#include "AppFixture.h"

#include "Core/Engine/Project/PackageCopy.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace oryn {
namespace {

class PackageCopyJobs : public test::AppTest {
protected:
    /// Adds a pipe (made with mkfifo) at `relative` inside `package`.
    static QString addPipe(const QString& package, const QString& relative)
    {
        const QString path = package + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << path.toStdString();
        return path;
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    bool settle(ORYNApp& app)
    {
        return QTest::qWaitFor([&] { return !app.isCopyingPackage(); }, 600'000);
    }
};

/// A guard for code that opens a pipe for reading and waits for a writer: if nobody
/// has called `release()` after a long while, it opens the pipe for writing once, so
/// such code gets an end of file and the test ends (and says it had to step in)
/// instead of hanging.
class PipeRescue {
public:
    explicit PipeRescue(const QString& pipe)
        : m_thread([this, path = QFile::encodeName(pipe)] {
            std::unique_lock lock(m_mutex);
            if (m_released.wait_for(lock, std::chrono::seconds(30), [this] { return m_done; }))
                return;
            m_rescued = true;
            if (const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                ::close(fd);
        })
    {
    }
    ~PipeRescue() { release(); }

    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_released.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    bool rescued() const { return m_rescued; }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_done = false;
    std::atomic<bool> m_rescued{false};
    std::thread m_thread;
};

bool isPipe(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST_F(PackageCopyJobs, DuplicatingAPackageWithAPipeNeitherWaitsForItNorCopiesIt)
{
    const auto a = newProject(QStringLiteral("Piped"));
    const QString pipe = addPipe(a.filePath, QStringLiteral("media/feed"));
    PipeRescue rescue(pipe);
    const auto copy = ProjectCatalogStore::duplicateProject(a.id);
    rescue.release();
    EXPECT_FALSE(rescue.rescued()) << "the copy waited for a writer on the pipe";
    ASSERT_TRUE(copy && *copy);
    EXPECT_TRUE(QFileInfo((*copy)->filePath + QStringLiteral("/nle_project.json")).isFile());
    EXPECT_FALSE(QFileInfo::exists((*copy)->filePath + QStringLiteral("/media/feed")));
    EXPECT_TRUE(isPipe(pipe)) << "the source package is left as it was";
}

TEST_F(PackageCopyJobs, ImportRunsAsAJobAndListsWhatItSkipped)
{
    auto app = make();
    app->windowContentShown();
    const QString outside = makePackage(QStringLiteral("elsewhere/Field Trip.orynproj"));
    addPipe(outside, QStringLiteral("cache/live"));
    addPipe(outside, QStringLiteral("z-pipe"));
    writeFile(outside + QStringLiteral("/media/clip.txt"), "frames");
    ASSERT_TRUE(QFile::link(QStringLiteral("media/clip.txt"), outside + QStringLiteral("/latest")));
    chosenPackage = outside;

    app->importProject();
    EXPECT_TRUE(app->isCopyingPackage()) << "the call returns while the job copies";
    ASSERT_TRUE(settle(*app));
    ASSERT_TRUE(app->workspaceProject());
    const QString copy = app->workspaceProject()->filePath;
    EXPECT_EQ(copy, defaultProjectsFolder() + QStringLiteral("/Field Trip.orynproj"));
    EXPECT_EQ(app->lastCopySkipped(), (QStringList{QStringLiteral("cache/live"), QStringLiteral("z-pipe")}));
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/cache")).isDir());
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/cache/live")));
    // A link within the package stays a link, into the copy.
    const QFileInfo latest(copy + QStringLiteral("/latest"));
    EXPECT_TRUE(latest.isSymLink());
    EXPECT_EQ(latest.canonicalFilePath(), QFileInfo(copy + QStringLiteral("/media/clip.txt")).canonicalFilePath());
    EXPECT_TRUE(app->projectBrowserErrorMessage()->contains(QStringLiteral("cache/live")));
}

TEST_F(PackageCopyJobs, ALinkOutOfThePackageRefusesTheCopy)
{
    writeFile(root() + QStringLiteral("/secret.txt"), "not yours");
    struct Case {
        const char* name;
        QString target;
    } cases[] = {
        {"absolute", root() + QStringLiteral("/secret.txt")},
        {"climbing", QStringLiteral("../../secret.txt")},
        {"dangling", QStringLiteral("nowhere/at/all")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make();
        app->windowContentShown();
        const QString outside = makePackage(QStringLiteral("elsewhere/Linked %1.orynproj").arg(++n));
        ASSERT_TRUE(QFile::link(c.target, outside + QStringLiteral("/media.txt")));
        chosenPackage = outside;
        app->importProject();
        ASSERT_TRUE(settle(*app));
        EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't import that .orynproj package."));
        EXPECT_FALSE(QFileInfo::exists(defaultProjectsFolder() + QStringLiteral("/Linked %1.orynproj").arg(n)))
            << "the half copy is removed";
        EXPECT_TRUE(onDisk().isEmpty());
    }
}

TEST_F(PackageCopyJobs, ACancelledDuplicateLeavesNothingBehind)
{
    const auto a = newProject(QStringLiteral("Big"));
    writeFile(a.filePath + QStringLiteral("/media/take.bin"), QByteArray(4 * 1024 * 1024, 'x'));
    // One worker, held busy until the cancel has been asked for, so the copy starts
    // only after it: no race with a copy that finishes first.
    JobRegistry oneWorker(1);
    std::mutex gate;
    gate.lock();
    oneWorker.start([&](JobContext&) { std::lock_guard hold(gate); });
    jobs = &oneWorker;
    auto app = make();
    app->windowContentShown();
    app->duplicateProject(a.id);
    EXPECT_TRUE(app->isCopyingPackage());
    app->cancelPackageCopy();
    gate.unlock();
    ASSERT_TRUE(settle(*app));
    EXPECT_EQ(app->projectBrowserErrorMessage(), std::nullopt);
    EXPECT_EQ(onDisk().size(), 1);
    EXPECT_EQ(QDir(defaultProjectsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Big.orynproj")});
    app.reset();
    oneWorker.shutdown();
}

} // namespace
} // namespace oryn
