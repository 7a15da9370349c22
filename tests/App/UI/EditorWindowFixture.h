#pragma once

#include "App/AppFixture.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/ScriptedFileDialogs.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/ORYNApp.h"
#include "App/UI/MainWindow.h"
#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Input/KeyCombo.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace oryn::test {

/// The application's own window, shown on the offscreen platform with a project open
/// in the editor: menus, hidden keys and the shortcut router as a user meets them.
class EditorWindowTest : public AppTest {
public:
    static constexpr int kWaitMs = 600'000;

    std::unique_ptr<ORYNApp> app;
    std::unique_ptr<app::MainWindow> window;
    ScriptedFileDialogs dialogs;
    ProjectCatalogItem project;

    /// A project whose storyline holds `durations` (frames at 30 fps) cut end to end,
    /// each clip on its own generated media file.
    void writeStoryline(const QList<qint64>& durations)
    {
        auto stored = ProjectPackageStore::readProject(project.filePath);
        ASSERT_TRUE(stored);
        Project p = *stored;
        MediaFixtures media(fixtureCacheDir() + QStringLiteral("/media"));
        const QString file = media.colourToneMp4(QStringLiteral("teal"), 440, 4);
        ASSERT_FALSE(file.isEmpty());
        MediaAsset asset;
        asset.id = QStringLiteral("asset0");
        asset.filePath = file;
        asset.name = QStringLiteral("Teal");
        asset.durationFrames = 120;
        asset.frameRate = 30;
        p.mediaAssets = {asset};
        ASSERT_FALSE(p.timelines.isEmpty());
        Timeline& timeline = p.timelines.first();
        timeline.frameRate = 30;
        timeline.primaryStoryline.clear();
        qint64 start = 0;
        for (qsizetype i = 0; i < durations.size(); ++i) {
            Clip clip;
            clip.id = QStringLiteral("clip%1").arg(i);
            clip.assetId = asset.id;
            clip.name = QStringLiteral("Shot %1").arg(i + 1);
            clip.timelineStartFrame = start;
            clip.durationFrames = durations[i];
            clip.sourceOutFrame = durations[i];
            start += durations[i];
            timeline.primaryStoryline.append(clip);
        }
        timeline.durationFrames = start;
        ASSERT_TRUE(ProjectPackageStore::write(
            p, project.filePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));
    }

    /// Makes the project, lets `prepare` write into it, then opens it in a shown window.
    void openEditor(const std::function<void()>& prepare = {}, QSize size = {1440, 900})
    {
        project = newProject(QStringLiteral("Harbour"));
        if (prepare)
            prepare();
        app = make();
        window = std::make_unique<app::MainWindow>(*app);
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
        app->windowContentShown();
        app->openSelectedProject();
        EditorSession* s = session();
        ASSERT_NE(s, nullptr) << "no editor";
        if (s->isProjectLoading()) {
            QSignalSpy opened(s, &EditorSession::projectOpened);
            ASSERT_TRUE(opened.wait(kWaitMs));
        }
        s->setFileDialogs(&dialogs);
        // The window's zones and the sheet it presents on opening are made over the
        // next turns; a sheet made later would take the focus from the test's widget.
        ORYNEditorLayout* layout = find<ORYNEditorLayout>();
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([layout] { return layout->sheetsShown(); }, kWaitMs));
        QCoreApplication::processEvents();
        // Keys go to the window, not to a text field that took the focus on opening.
        window->setFocus();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        if (EditorSession* s = session()) {
            s->setFileDialogs(nullptr);
            // The next test starts with none of this one's work still landing.
            s->waitForBackgroundWork();
        }
        if (window)
            window->close();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        AppProjectStore::resetProcessStateForTesting();
        AppTest::TearDown();
    }

    EditorSession* session() const { return window ? window->editorSession() : nullptr; }
    EditorStore& store() const { return session()->store(); }
    ShortcutRouter& router() const { return window->shortcutRouter(); }

    template <typename T>
    T* find() const
    {
        return window ? window->findChild<T*>() : nullptr;
    }

    /// The bar's action for a top-level menu, by its title without the mnemonic.
    QAction* barAction(const QString& title) const
    {
        for (QAction* top : window->menuBar()->actions())
            if (QString(top->text()).remove(u'&') == title)
                return top;
        return nullptr;
    }

    /// A menu item by menu and item title (mnemonic and key text left out), after the
    /// menu has refreshed its items as it does when it opens.
    QAction* menuItem(const QString& menuTitle, const QString& itemTitle) const
    {
        QAction* top = barAction(menuTitle);
        if (!top || !top->menu())
            return nullptr;
        Q_EMIT top->menu()->aboutToShow();
        const std::function<QAction*(QMenu*)> search = [&](QMenu* menu) -> QAction* {
            for (QAction* action : menu->actions()) {
                if (action->text().section(u'\t', 0, 0).remove(u'&') == itemTitle)
                    return action;
                if (action->menu())
                    if (QAction* found = search(action->menu()))
                        return found;
            }
            return nullptr;
        };
        return search(top->menu());
    }

    /// Presses a key combination on the window as the keyboard would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), key, modifiers);
        QCoreApplication::processEvents();
    }

    QString status() const
    {
        const auto shown = session()->workspaceStatus();
        return shown ? shown->message : QString();
    }
};

} // namespace oryn::test
