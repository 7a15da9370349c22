#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

namespace oryn::test {

/// The high-water mark of this process's resident memory in bytes (after clearing
/// it when `reset`); −1 where the system does not tell.
inline qint64 residentPeakBytes(bool reset)
{
    if (reset) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
    return -1;
}

} // namespace oryn::test
