/*
 * Gives catalog tests a library in a temporary folder, a clock that moves only when the test moves
 * it, and shortcuts for creating, loading and rewriting projects through the stores. SetUp lets
 * the base class redirect the folders before it installs the clock, and TearDown undoes the two in
 * the opposite order.
 */
#pragma once

#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/Project.h"

#include "PersistenceFixture.h"

#include "Platform/Foundation/IsoDate.h"

namespace oryn::test {

/// A persistence test with a hand-driven clock: every catalog timestamp is
/// `advance()`d explicitly, so orderings and "newer than" never depend on timing.
class CatalogTest : public PersistenceTest {
public:
    void SetUp() override
    {
        PersistenceTest::SetUp();
        m_now = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
        // The lambda reads m_now through `this`, so the store must let go of it before the fixture
        // is destroyed; TearDown does that.
        ProjectCatalogStore::setClockForTesting([this] { return m_now; });
    }

    void TearDown() override
    {
        ProjectCatalogStore::setClockForTesting({});
        PersistenceTest::TearDown();
    }

    /// Moves the clock on and returns the new time's catalog text.
    QString advance(qint64 ms = 1000)
    {
        m_now = m_now.addMSecs(ms);
        return IsoDate::toString(m_now, IsoDate::Form::milliseconds);
    }
    QString stamp() const { return IsoDate::toString(m_now, IsoDate::Form::milliseconds); }

    QString libraryFile() const { return appFolder() + QStringLiteral("/ProjectLibrary.json"); }

    ProjectCatalogSnapshot loaded()
    {
        auto snapshot = ProjectCatalogStore::load();
        // The message is evaluated only when the check fails, so error() is not called on a loaded
        // snapshot.
        EXPECT_TRUE(snapshot) << snapshot.error().message().toStdString();
        return snapshot.value_or(ProjectCatalogSnapshot{});
    }

    ProjectCatalogItem entry(const QUuid& id)
    {
        // Binding to a member of the returned temporary keeps the whole snapshot alive for the
        // loop.
        for (const auto& item : loaded().projects)
            if (item.id == id)
                return item;
        ADD_FAILURE() << "no entry " << id.toString().toStdString();
        return {};
    }

    ProjectCatalogItem create(const QString& name)
    {
        auto item = ProjectCatalogStore::createProject(name);
        EXPECT_TRUE(item) << item.error().message().toStdString();
        return item.value_or(ProjectCatalogItem{});
    }

    static Project projectIn(const QString& package)
    {
        // A package that cannot be read gives a default Project here, without a test failure.
        return ProjectPackageStore::readProject(package).value_or(Project{});
    }

    static void rewriteProject(const QString& package, const std::function<void(Project&)>& change)
    {
        Project project = projectIn(package);
        change(project);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(ProjectPackageStore::write(project, package + QStringLiteral("/nle_project.json")));
    }

private:
    QDateTime m_now;
};

} // namespace oryn::test

namespace oryn::test {

/// Copies a folder tree (a package) for setting up cases.
inline bool copyPath(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (info.isDir()) {
        if (!QDir().mkpath(to))
            return false;
        for (const QString& name : QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (!copyPath(from + u'/' + name, to + u'/' + name))
                return false;
        return true;
    }
    // QFile::copy does not overwrite, so a file already at the target makes the copy fail.
    return QFile::copy(from, to);
}

} // namespace oryn::test
