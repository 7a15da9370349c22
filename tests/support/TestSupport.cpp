#include "support/TestSupport.h"

#include <QFile>

#include <malloc.h>
#include <unistd.h>

#include <QDir>

namespace oryn::test {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

qint64 residentBytesInUse()
{
    ::malloc_trim(0);
    return residentBytes();
}

std::unique_ptr<QTemporaryDir> makeTempDir()
{
    auto dir = std::make_unique<QTemporaryDir>();
    dir->setAutoRemove(true);
    return dir;
}

QString buildDir()
{
    return QStringLiteral(ORYN_TEST_BINARY_DIR);
}

QString fixtureCacheDir()
{
    const QString path = buildDir() + QStringLiteral("/fixtures");
    QDir().mkpath(path);
    return path;
}

} // namespace oryn::test
