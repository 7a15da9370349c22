#pragma once

// Runs this very test program again as a second, real process in one of its
// helper modes (a test that skips unless its environment names its work), and
// ends it the way a crash does: what a lock or record left by another process
// does is then seen with the kernel's own process rules, not a stand-in's.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <signal.h>

namespace oryn::test {

/// The helpers' waits: a loaded machine is slow, never this slow.
constexpr int kHelperWaitMs = 600'000;

/// Starts this program running the single test `gtestName` ("Suite.Test") in
/// `environment`; inside a new pid namespace when asked (where it is process 1,
/// and its ids mean nothing outside).
inline void startHelper(QProcess& child, const QProcessEnvironment& environment, const QString& gtestName,
                        bool ownPidNamespace)
{
    child.setProcessEnvironment(environment);
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments{QStringLiteral("--gtest_filter=") + gtestName};
    if (ownPidNamespace)
        child.start(
            QStringLiteral("unshare"),
            QStringList{QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--kill-child"), program}
                + arguments);
    else
        child.start(program, arguments);
    ASSERT_TRUE(child.waitForStarted(kHelperWaitMs));
}

/// The same with this process's environment and `env` set to `value`.
inline void startHelper(QProcess& child, const char* env, const QString& value, const QString& gtestName,
                        bool ownPidNamespace)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(env), value);
    startHelper(child, environment, gtestName, ownPidNamespace);
}

/// The helper's next word (one of `words`, each said on a line of its own),
/// skipping the test program's own output; empty when it ends without one.
inline QByteArray awaitWord(QProcess& child, const QList<QByteArray>& words)
{
    for (;;) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (words.contains(line))
                return line;
        }
        if (!child.waitForReadyRead(kHelperWaitMs))
            return {};
    }
}

/// Kills a helper as a crash does (SIGKILL). In a pid namespace of its own the
/// helper is the child of `unshare`, which waits for it: that child is killed.
inline void killHelper(QProcess& helper, bool ownPidNamespace)
{
    if (ownPidNamespace) {
        const qint64 outer = helper.processId();
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(outer));
        const QList<QByteArray> ids =
            children.open(QIODevice::ReadOnly) ? children.readAll().trimmed().split(' ') : QList<QByteArray>{};
        bool killed = false;
        for (const QByteArray& id : ids)
            killed = (id.toLongLong() > 0 && ::kill(pid_t(id.toLongLong()), SIGKILL) == 0) || killed;
        if (killed) {
            ASSERT_TRUE(helper.waitForFinished(kHelperWaitMs));
            return;
        }
    }
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished(kHelperWaitMs));
}

/// Whether this machine lets a test start a process in a pid namespace of its own.
inline bool canUnsharePids()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("true")});
    return probe.waitForFinished(kHelperWaitMs) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace oryn::test
