// Of any number of editors opening one project at the same moment, exactly one
// writes: over a lock a crashed editor left, over an older build's lock whose
// holder is gone, and over no lock at all. An older build's lock whose holder
// lives keeps every one of them read-only.

#include "Core/Engine/Project/ProjectLock.h"
#include "support/OlderBuildLock.h"
#include "support/PipeBytes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace oryn;
using oryn::test::readAll;
using oryn::test::writeAll;

namespace {

constexpr int kMostOpeners = 12;
constexpr int kFewestOpeners = 6;
constexpr int kRounds = 500;

/// What one opener tells the parent: whether it writes, and its id.
struct Report {
    char kind = 0; // 'W' writes, 'R' read-only (told who holds it), 'F' neither
    qint64 pid = 0;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

/// What an editor of this build killed while it held the project leaves: its lock
/// inside the package and its lock in the older place, nobody holding either. A
/// child process takes them and is killed (SIGKILL) once it holds them.
void leaveAKilledEditorsLocks(const QString& package)
{
    int held[2]{-1, -1};
    ASSERT_EQ(::pipe(held), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(held[0]);
        const ProjectLock::Result taken = ProjectLock::acquire(package);
        const char said = taken.lock ? 'W' : 'R';
        (void)writeAll(held[1], &said, 1);
        for (;;)
            ::pause();
    }
    ::close(held[1]);
    char said = 0;
    const bool heard = readAll(held[0], &said, 1);
    ::close(held[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(heard);
    ASSERT_EQ(said, 'W') << "the editor to be killed did not take the project";
}

/// Twelve editor processes forked once from this test program (each a process of
/// its own, with open files of its own, as editors are). In each round as many of
/// them as asked open the project at once: each takes one byte from the starting
/// pipe, opens, says what it got and holds it until every opener of the round has
/// spoken, so an early winner cannot leave the project free for a later one; then
/// each lets go and says so. The byte says how many steps of work the opener does
/// first (looks at the package, as an editor does before it opens): openers start
/// spread over about the time an open takes, so one opener's first look meets
/// another's taking of the lock, as windows opened at once by a user's session do.
class Openers {
public:
    explicit Openers(const QString& package)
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
    ~Openers()
    {
        // End of file on the starting pipe ends every opener.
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
    Openers(const Openers&) = delete;
    Openers& operator=(const Openers&) = delete;

    /// `count` openers open at once, after `round`'s spread of steps; what each got
    /// (they hold it until release()).
    QList<Report> open(int count, int round)
    {
        QList<Report> reports(count);
        std::array<unsigned char, kMostOpeners> bytes{};
        for (int i = 0; i < count; ++i)
            bytes[std::size_t(i)] = (unsigned char)((round * 37 + i * 89) % 256);
        if (!writeAll(m_go[1], bytes.data(), size_t(count)))
            ADD_FAILURE() << "the openers were not started";
        for (Report& report : reports)
            if (!readAll(m_told[0], &report, sizeof report))
                ADD_FAILURE() << "an opener said nothing";
        return reports;
    }
    /// The `count` openers of the round let go of what they got.
    void release(int count)
    {
        std::array<char, kMostOpeners> bytes{};
        if (!writeAll(m_release[1], bytes.data(), size_t(count)) || !readAll(m_done[0], bytes.data(), size_t(count)))
            ADD_FAILURE() << "an opener did not let go";
    }

private:
    [[noreturn]] void run(const QString& package)
    {
        for (const int end : {m_go[1], m_told[0], m_release[1], m_done[0]})
            ::close(end);
        const QByteArray packageName = QFile::encodeName(package);
        unsigned char byte = 0;
        while (::read(m_go[0], &byte, 1) == 1) {
            for (int step = 0; step < int(byte) / 2; ++step)
                (void)::access(packageName.constData(), F_OK);
            ProjectLock::Result result = ProjectLock::acquire(package);
            Report report;
            report.kind = result.lock ? 'W' : result.heldBy ? 'R' : 'F';
            report.pid = ::getpid();
            (void)writeAll(m_told[1], &report, sizeof report);
            (void)::read(m_release[0], &byte, 1);
            result.lock.reset();
            (void)writeAll(m_done[1], &byte, 1);
        }
        ::_exit(0);
    }

    int m_go[2]{-1, -1};
    int m_told[2]{-1, -1};
    int m_release[2]{-1, -1};
    int m_done[2]{-1, -1};
    std::array<pid_t, kMostOpeners> m_children{};
};

} // namespace

TEST(OneWriterOfManyOpeners, ExactlyOneOfSixToTwelveOpenersWritesEveryRound)
{
    const auto dir = test::makeTempDir();
    const QString package = dir->filePath(QStringLiteral("Race.orynproj"));
    ASSERT_TRUE(QDir().mkpath(package));
    const QString lock = ProjectLock::lockPath(package);
    const QString older = ProjectLock::olderLockPath(package);
    ProjectLockHolder gone = ProjectLock::self();
    gone.pid = deadPid();
    gone.processStart = 1;
    ProjectLockHolder living = ProjectLock::self();
    // What a killed editor leaves, made once by a real one and put back before
    // each of those rounds: files nobody holds.
    ASSERT_NO_FATAL_FAILURE(leaveAKilledEditorsLocks(package));
    const QByteArray killedLock = bytesOf(lock);
    const QByteArray killedOlderLock = bytesOf(older);
    ASSERT_FALSE(killedLock.isEmpty());
    ASSERT_FALSE(killedOlderLock.isEmpty());

    enum class Left { staleLock, staleOlderLock, nothing, livingOlderEditor };
    struct Tally {
        int rounds = 0;
        int twoWriters = 0;
        int noWriter = 0;
        int neither = 0;
        int wrongHolder = 0;
    };
    std::array<Tally, 4> tally{};
    Openers openers(package);
    for (int round = 0; round < kRounds; ++round) {
        // Every fifteenth round an older editor that lives holds the project.
        const Left left = round % 15 == 14 ? Left::livingOlderEditor : Left(round % 3);
        const int count = kFewestOpeners + round % (kMostOpeners - kFewestOpeners + 1);
        switch (left) {
        case Left::staleLock:
            ASSERT_NO_FATAL_FAILURE(writeFile(lock, killedLock));
            ASSERT_NO_FATAL_FAILURE(writeFile(older, killedOlderLock));
            break;
        case Left::staleOlderLock:
            ASSERT_NO_FATAL_FAILURE(writeFile(older, test::OlderBuildLock::holderText(gone)));
            break;
        case Left::livingOlderEditor:
            ASSERT_NO_FATAL_FAILURE(writeFile(older, test::OlderBuildLock::holderText(living)));
            break;
        case Left::nothing: break;
        }
        const QList<Report> reports = openers.open(count, round);
        Tally& t = tally[std::size_t(left)];
        ++t.rounds;
        int writers = 0;
        qint64 writer = 0;
        for (const Report& report : reports) {
            t.neither += report.kind == 'F' ? 1 : 0;
            if (report.kind == 'W') {
                ++writers;
                writer = report.pid;
            }
        }
        if (left == Left::livingOlderEditor) {
            t.twoWriters += writers > 0 ? 1 : 0; // any writer beside the living older one is a second
        } else {
            t.twoWriters += writers > 1 ? 1 : 0;
            t.noWriter += writers == 0 ? 1 : 0;
            const auto holder = ProjectLock::holderOf(package);
            if (writers == 1 && (!holder || holder->pid != writer))
                ++t.wrongHolder;
        }
        openers.release(count);
        QFile::remove(lock);
        QFile::remove(older);
    }
    const char* names[] = {"a crashed editor's lock", "an older build's lock, its holder gone", "no lock",
                           "an older build's lock, its holder alive"};
    for (std::size_t i = 0; i < tally.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_GT(tally[i].rounds, 0);
        EXPECT_EQ(tally[i].twoWriters, 0) << "rounds with two writers";
        EXPECT_EQ(tally[i].noWriter, 0) << "rounds with no writer";
        EXPECT_EQ(tally[i].neither, 0) << "openers told neither that they write nor who does";
        EXPECT_EQ(tally[i].wrongHolder, 0) << "rounds whose lock does not name its writer";
    }
}
