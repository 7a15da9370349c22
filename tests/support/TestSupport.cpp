#include "support/TestSupport.h"

#include <QDir>

namespace oryn::test {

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
