// A lock left by a crashed editor is taken over by exactly one of the processes
// that open the project at once; a holder id no process can have is gone.

#include "Core/Engine/Project/ProjectLock.h"
#include "support/PipeBytes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace oryn;
using oryn::test::readAll;

namespace {

constexpr int kRacers = 12;
constexpr int kRounds = 500;

/// What one racer tells the parent: whether it took the lock, and its id.
struct Report {
    char kind = 0; // 'W' took the lock, 'L' told it is held, 'F' neither
    qint64 pid = 0;
};

void writeLock(const QString& package, const QByteArray& bytes)
{
    QFile file(ProjectLock::lockPath(package));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray lockNaming(qint64 pid, const QString& host, qint64 start = 0)
{
    return QStringLiteral(R"({"host":"%1","pid":%2,"processStart":%3,"since":"2026-01-01T00:00:00Z"})")
        .arg(host)
        .arg(pid)
        .arg(start)
        .toUtf8();
}

/// A process that has ended and been reaped: its id names nobody now.
qint64 deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

/// Twelve processes forked from this test program once, each racing for the
/// package's lock in every round. A round starts for all at one moment (each waits
/// for its byte on one pipe, written at once); each says what it got and holds it
/// until every one has spoken, so a winner that let go early cannot leave the name
/// free for a later one. Then each lets go and says so before the next round.
class Racers {
public:
    explicit Racers(const QString& package)
    {
        if (::pipe(m_go) != 0 || ::pipe(m_told) != 0 || ::pipe(m_release) != 0 || ::pipe(m_done) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        for (pid_t& child : m_children) {
            child = ::fork();
            if (child == 0)
                run(package);
        }
        for (const int end : {m_go[0], m_told[1], m_release[0], m_done[1]})
            ::close(end);
    }
    ~Racers()
    {
        // End of file on the starting pipe ends every racer.
        ::close(m_go[1]);
        ::close(m_release[1]);
        for (const pid_t child : m_children) {
            int status = 0;
            if (child > 0)
                ::waitpid(child, &status, 0);
        }
        ::close(m_told[0]);
        ::close(m_done[0]);
    }
    Racers(const Racers&) = delete;
    Racers& operator=(const Racers&) = delete;

    /// Starts a round and gives what each racer got; they hold it until release().
    std::array<Report, kRacers> start()
    {
        std::array<Report, kRacers> reports{};
        const std::array<char, kRacers> bytes{};
        (void)::write(m_go[1], bytes.data(), bytes.size());
        for (Report& report : reports)
            if (!readAll(m_told[0], &report, sizeof report))
                ADD_FAILURE() << "a racer said nothing";
        return reports;
    }
    /// Every racer lets go of what it got.
    void release()
    {
        std::array<char, kRacers> bytes{};
        (void)::write(m_release[1], bytes.data(), bytes.size());
        if (!readAll(m_done[0], bytes.data(), bytes.size()))
            ADD_FAILURE() << "a racer did not let go";
    }

private:
    [[noreturn]] void run(const QString& package)
    {
        for (const int end : {m_go[1], m_told[0], m_release[1], m_done[0]})
            ::close(end);
        char byte = 0;
        while (::read(m_go[0], &byte, 1) == 1) {
            ProjectLock::Result result = ProjectLock::acquire(package);
            Report report;
            report.kind = result.lock ? 'W' : result.heldBy ? 'L' : 'F';
            report.pid = ::getpid();
            (void)::write(m_told[1], &report, sizeof report);
            (void)::read(m_release[0], &byte, 1);
            result.lock.reset();
            (void)::write(m_done[1], &byte, 1);
        }
        ::_exit(0);
    }

    int m_go[2]{-1, -1};
    int m_told[2]{-1, -1};
    int m_release[2]{-1, -1};
    int m_done[2]{-1, -1};
    std::array<pid_t, kRacers> m_children{};
};

} // namespace

TEST(StaleLockRace, OneOfTwelveRacersTakesAStaleLockEveryRound)
{
    const auto dir = test::makeTempDir();
    const QString package = dir->filePath(QStringLiteral("Race.orynproj"));
    ASSERT_TRUE(QDir().mkpath(package));
    const QString host = ProjectLock::self().host;
    // The locks a crash or a forger leaves, taken in turn. Nobody holds them, so
    // what they say decides nothing: not a live process's id on this host (a pid
    // seen from another namespace), nor any spelling of a host name.
    const QList<QByteArray> staleLocks{
        lockNaming(deadPid(), host),
        lockNaming(qint64(1) << 62, host),
        lockNaming(qint64(INT_MAX) + 1, host),
        lockNaming(-7, host),
        lockNaming(qint64(1) << 62, QStringLiteral("elsewhere")),
        lockNaming(::getpid(), host, ProjectLock::self().processStart),
        lockNaming(1, host),
        lockNaming(4242, QStringLiteral("VM")),
        lockNaming(4242, QStringLiteral("vm.")),
        lockNaming(4242, QStringLiteral("vm.local")),
        lockNaming(4242, QStringLiteral("localhost")),
        lockNaming(4242, QStringLiteral("\uff56\uff4d")),
        QByteArray("{\"pid\":"),
    };
    int doubleWinners = 0;
    int noWinner = 0;
    int wrongHolder = 0;
    Racers racers(package);
    for (int round = 0; round < kRounds; ++round) {
        writeLock(package, staleLocks[round % staleLocks.size()]);
        const auto reports = racers.start();
        int winners = 0;
        qint64 winner = 0;
        for (const Report& report : reports) {
            EXPECT_NE(report.kind, 'F') << "round " << round;
            if (report.kind == 'W') {
                ++winners;
                winner = report.pid;
            }
        }
        doubleWinners += winners > 1 ? 1 : 0;
        noWinner += winners == 0 ? 1 : 0;
        const auto holder = ProjectLock::holderOf(package);
        if (winners == 1 && (!holder || holder->pid != winner))
            ++wrongHolder;
        racers.release();
        QFile::remove(ProjectLock::lockPath(package));
    }
    EXPECT_EQ(doubleWinners, 0) << "rounds with two writers";
    EXPECT_EQ(noWinner, 0) << "rounds where the stale lock was kept";
    EXPECT_EQ(wrongHolder, 0) << "rounds where the lock does not name its winner";
}

// A lock file nobody holds is taken over at once, whatever holder it names: a
// live process (this one), another host, or an id no process can have.
TEST(StaleLockRace, WhatAnUnheldLockNamesDecidesNothing)
{
    const ProjectLockHolder me = ProjectLock::self();
    struct Case {
        const char* what;
        qint64 pid;
        QString host;
    };
    const QList<Case> cases{
        {"this very process", me.pid, me.host},
        {"an ordinary id on another host", 4242, QStringLiteral("elsewhere")},
        {"2^62, which kill() would see as 0", qint64(1) << 62, me.host},
        {"just past int", qint64(INT_MAX) + 1, me.host},
        {"zero", 0, me.host},
        {"negative, a process group", -1, me.host},
        {"a process that ended", deadPid(), me.host},
    };
    const auto dir = test::makeTempDir();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString package = dir->filePath(QStringLiteral("Forged%1.orynproj").arg(++n));
        ASSERT_TRUE(QDir().mkpath(package));
        writeLock(package, lockNaming(c.pid, c.host, c.pid == me.pid ? me.processStart : 0));
        const ProjectLock::Result taken = ProjectLock::acquire(package);
        ASSERT_TRUE(taken.lock);
        ASSERT_TRUE(taken.tookOverFrom);
        EXPECT_EQ(taken.tookOverFrom->pid, c.pid);
        EXPECT_EQ(ProjectLock::holderOf(package)->pid, me.pid) << "the file names its new holder";
    }
}

// What is not a regular file at the lock's name is never removed, written or
// followed: no lock can be made, and the project opens read-only saying why.
TEST(StaleLockRace, AnythingButARegularLockFileIsLeftAlone)
{
    const auto dir = test::makeTempDir();
    const QString elsewhere = dir->filePath(QStringLiteral("precious.txt"));
    struct Case {
        const char* what;
        std::function<bool(const QString& lock)> plant;
    };
    const Case cases[] = {
        {"a link to a file outside the package",
         [&](const QString& lock) {
             QFile precious(elsewhere);
             return precious.open(QIODevice::WriteOnly) && precious.write("keep me") == 7 && (precious.close(), true)
                 && QFile::link(elsewhere, lock);
         }},
        {"a dangling link",
         [&](const QString& lock) { return QFile::link(dir->filePath(QStringLiteral("none")), lock); }},
        {"a folder", [](const QString& lock) { return QDir().mkpath(lock); }},
        {"a pipe", [](const QString& lock) { return ::mkfifo(QFile::encodeName(lock).constData(), 0644) == 0; }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString package = dir->filePath(QStringLiteral("Odd%1.orynproj").arg(++round));
        ASSERT_TRUE(QDir().mkpath(package));
        const QString lock = ProjectLock::lockPath(package);
        ASSERT_TRUE(c.plant(lock));
        struct stat before { };
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &before), 0);
        const ProjectLock::Result result = ProjectLock::acquire(package);
        EXPECT_FALSE(result.lock);
        EXPECT_FALSE(result.heldBy);
        EXPECT_FALSE(result.failure.isEmpty()) << "the refusal says why";
        struct stat after { };
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "left where it was";
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    QFile precious(elsewhere);
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), QByteArray("keep me"));
}
