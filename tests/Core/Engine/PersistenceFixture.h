#pragma once

#include "Core/Engine/Project/AppProjectStore.h"

#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace oryn::test {

/// Puts every per-user folder and the user defaults of the persistence layer
/// into a fresh temporary folder, and starts the active-project state afresh, so
/// a test never sees the user's real projects or settings:
///
///     <root>/data/ORYN                 application folder (catalog, projects root)
///     <root>/data/Trash                the freedesktop home trash
///     <root>/Videos/ORYN Projects      default folder for new packages
class PersistenceTest : public ::testing::Test {
public:
    void SetUp() override
    {
        m_dir = makeTempDir();
        ASSERT_TRUE(m_dir->isValid());
        StandardLocations::setOverrideRoot(m_dir->path());
        m_defaults = std::make_unique<UserDefaults>(m_dir->path() + QStringLiteral("/config/defaults.ini"));
        UserDefaults::setShared(m_defaults.get());
        AppProjectStore::resetProcessStateForTesting();
    }

    void TearDown() override
    {
        AppProjectStore::resetProcessStateForTesting();
        UserDefaults::setShared(nullptr);
        StandardLocations::setOverrideRoot(QString());
    }

    QString root() const { return m_dir->path(); }
    QString appFolder() const { return root() + QStringLiteral("/data/ORYN"); }
    QString defaultProjectsFolder() const { return root() + QStringLiteral("/Videos/ORYN Projects"); }
    QString trashFolder() const { return root() + QStringLiteral("/data/Trash"); }
    UserDefaults& defaults() { return *m_defaults; }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
};

} // namespace oryn::test
