#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

namespace oryn::test {

/// The settings and data folders a test program uses. scripts/run-tests.sh gives
/// every run its own (and says so in ORYN_TEST_HOME); a test program started any
/// other way (by ctest alone, or by hand with a filter) makes its own for the run
/// and removes it at exit, so no test reads or writes the user's own settings,
/// projects, recovery folders or journals. Call before the application object is
/// made, and keep the returned folder for the life of the program.
inline std::unique_ptr<QTemporaryDir> usePrivateTestHome()
{
    if (!qEnvironmentVariableIsEmpty("ORYN_TEST_HOME"))
        return nullptr;
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/oryn-test-home-XXXXXX"));
    if (!home->isValid())
        qFatal("Cannot make a private settings folder for the tests in %s", qPrintable(QDir::tempPath()));
    const QByteArray root = QFile::encodeName(home->path());
    for (const char* sub : {"config", "data", "cache"})
        QDir().mkpath(home->path() + u'/' + QLatin1String(sub));
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("ORYN_TEST_HOME", root);
    return home;
}

} // namespace oryn::test
