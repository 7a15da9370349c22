#pragma once

// Runs a piece of a test in a child process whose address space is capped, so a
// reader that runs out of memory there shows what it does then (refuse, or end the
// process) without touching the test program.

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace oryn::test {

/// This process's address space in bytes, or -1 where /proc does not say.
inline qint64 currentAddressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

/// Runs `work()` in a child whose address space may grow by `headroomMb` only and
/// gives its exit status (what `work` returned); a child ended by a signal
/// (std::bad_alloc's abort, say) fails the test and gives -1.
template <class Work>
int exitOfBoundedChild(qint64 headroomMb, Work work)
{
    const qint64 used = currentAddressSpace();
    const pid_t child = ::fork();
    if (child == 0) {
        const rlim_t limit = rlim_t(used) + rlim_t(headroomMb) * 1024 * 1024;
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the child was killed by signal " << WTERMSIG(status);
        return -1;
    }
    return WEXITSTATUS(status);
}

/// Takes all the memory the child may have, in pieces of a megabyte, and gives
/// back `leftMb` of them: what runs next has that much and little more (memory
/// freed earlier may still lie in the heap). The pieces stay held until `held` goes.
inline void leaveOnly(qint64 leftMb, std::vector<std::unique_ptr<char[]>>& held)
{
    try {
        for (;;) {
            held.push_back(std::make_unique<char[]>(1024 * 1024));
            held.back()[0] = 1;
        }
    } catch (const std::bad_alloc&) {
    }
    held.resize(qsizetype(held.size()) > leftMb ? held.size() - std::size_t(leftMb) : 0);
}

} // namespace oryn::test
