#pragma once

#include "App/ORYNApp.h"
#include "App/ProjectStoresCatalog.h"
#include "Core/Engine/CatalogFixture.h"
#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/ProjectCreationSettings.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <QDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

namespace oryn::test {

/// The application object over the real project stores, all kept in the test's own
/// temporary folder (see PersistenceTest), with a hand-driven clock and scheduler.
/// The account state and the package panel's answer are the test's to set.
class AppTest : public CatalogTest {
public:
    FakeScheduler scheduler;
    bool signedIn = true;
    int tokenRefreshes = 0;
    /// What the package panel answers; none is a cancelled panel.
    std::optional<QString> chosenPackage;
    QStringList panelPrompts;
    QStringList revealed;
    /// Where package copies run; none is the application's shared registry.
    JobRegistry* jobs = nullptr;
    /// Documents up to this size are checked at once when opened; larger in a job.
    qint64 inlinePackageCheckBytes = ORYNApp::Dependencies{}.inlinePackageCheckBytes;

    /// Waits for `done` while the application's clock moves on `stepMs` at each look,
    /// so what runs on the scheduler (autosave, playback, a status line's expiry, the
    /// checks after opening) runs in its own order while real work (decoding, jobs)
    /// goes on beside it, however loaded the machine is.
    bool waitAdvancing(const std::function<bool()>& done, int boundMs = 600'000, qint64 stepMs = 10)
    {
        return QTest::qWaitFor(
            [&] {
                if (done())
                    return true;
                scheduler.advance(stepMs);
                return done();
            },
            boundMs);
    }

    std::unique_ptr<ORYNApp> make(ProjectCatalogService* catalog = nullptr)
    {
        ORYNApp::Dependencies deps;
        deps.isAuthenticated = [this] { return signedIn; };
        deps.refreshAccessTokenIfNeeded = [this] { ++tokenRefreshes; };
        deps.defaults = &defaults();
        deps.scheduler = &scheduler;
        deps.catalog = catalog ? catalog : &m_catalog;
        deps.jobs = jobs;
        deps.inlinePackageCheckBytes = inlinePackageCheckBytes;
        deps.homeFolder = root() + QStringLiteral("/home");
        deps.choosePackage = [this](const QString& prompt) {
            panelPrompts.append(prompt);
            return chosenPackage;
        };
        deps.reveal = [this](const QString& path) { revealed.append(path); };
        return std::make_unique<ORYNApp>(std::move(deps));
    }

    /// A new catalog project in the default folder, a moment newer than the last.
    ProjectCatalogItem newProject(const QString& name)
    {
        advance();
        return create(name);
    }

    /// A real package at `relativePath` under the test folder that no catalog knows yet.
    QString makePackage(const QString& relativePath)
    {
        const QString path = root() + u'/' + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        ProjectCreationSettings settings;
        settings.name = QFileInfo(path).completeBaseName();
        settings.saveLocation = QUrl::fromLocalFile(QFileInfo(path).path());
        const auto created = ProjectPackageStore::createPackage(path, settings, QUuid::createUuid());
        EXPECT_TRUE(created) << path.toStdString();
        return path;
    }

    /// The catalog as the stores list it now.
    QList<ProjectCatalogItem> onDisk()
    {
        auto listed = ProjectCatalogStore::listProjects();
        EXPECT_TRUE(listed);
        return listed.value_or(QList<ProjectCatalogItem>{});
    }

    QStringList pathsOnDisk()
    {
        QStringList paths;
        for (const ProjectCatalogItem& item : onDisk())
            paths.append(item.filePath);
        paths.sort();
        return paths;
    }

    std::optional<QString> activePackagePath()
    {
        const QString path = defaults()
                                 .stringValue(QString::fromLatin1(AppProjectStore::kActiveProjectPackagePathKey))
                                 .value_or(QString());
        return path.isEmpty() ? std::nullopt : std::optional(path);
    }

private:
    ProjectStoresCatalog m_catalog;
};

} // namespace oryn::test
