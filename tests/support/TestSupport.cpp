#include "support/TestSupport.h"

#include <QDir>

namespace oryn::test {

std::unique_ptr<QTemporaryDir> makeTempDir()
{
    auto dir = std::make_unique<QTemporaryDir>();
    dir->setAutoRemove(true);
    return dir;
}

QString fixtureCacheDir()
{
    const QString path = QStringLiteral(ORYN_TEST_BINARY_DIR "/fixtures");
    QDir().mkpath(path);
    return path;
}

} // namespace oryn::test
