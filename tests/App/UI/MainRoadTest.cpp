// The road a new user walks, as one scenario through the application's own
// windows: sign in, make a project, import, edit, grade, mark, play, undo and
// redo, export, quit and reopen, and come back after a crash. Each step leaves a
// picture of the window under the build folder (renders/road/). A step the
// interface cannot carry out fails the test with the step's name.

#include "App/Editor/EditorSession.h"
#include "App/Editor/ScriptedFileDialogs.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/ORYNRecoveryBanner.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationPicker.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationSheet.h"
#include "App/Editor/UI/Sheets/ORYNExportProgressPanel.h"
#include "App/Editor/UI/Sheets/ORYNExportReadinessSheet.h"
#include "App/Editor/UI/ToolbarTimecodeField.h"
#include "App/Launch/UI/LaunchWidgets.h"
#include "App/Launch/UI/LoginGateView.h"
#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Launch/UI/ProjectCardView.h"
#include "App/Launch/UI/ProjectSheets.h"
#include "App/ORYNApp.h"
#include "App/UI/FirstLaunchFixture.h"
#include "App/UI/MainWindow.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/VideoGradeControl.h"
#include "Core/Store/Inspector/VideoGradeValues.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Browser/ORYNClipThumbnail.h"
#include "Views/Editor/Browser/ORYNOptionalAssetDragModifier.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"
#include "Views/Editor/Viewer/ORYNAudioLevelMeter.h"
#include "Views/Editor/Viewer/ORYNViewerPanel.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace oryn::app {
namespace {

// Each wait ends when its condition holds; only a fault reaches the bound, not a
// machine loaded several times over (the crash child alone can take minutes then).
constexpr int kWaitMs = 600'000;
constexpr const char* kCrashChildEnv = "ORYN_ROAD_CRASH_CHILD_ROOT";

/// The menu bar's action for "Menu/Item" (titles without mnemonics or keys).
QAction* menuAction(QMainWindow& window, const QString& menuTitle, const QString& itemTitle)
{
    const auto plain = [](const QString& text) { return text.section(u'\t', 0, 0).remove(u'&'); };
    for (QAction* top : window.menuBar()->actions()) {
        if (plain(top->text()) != menuTitle || !top->menu())
            continue;
        Q_EMIT top->menu()->aboutToShow();
        const std::function<QAction*(QMenu*)> search = [&](QMenu* menu) -> QAction* {
            for (QAction* action : menu->actions()) {
                if (plain(action->text()) == itemTitle)
                    return action;
                if (action->menu())
                    if (QAction* found = search(action->menu()))
                        return found;
            }
            return nullptr;
        };
        return search(top->menu());
    }
    return nullptr;
}

/// Chooses a menu item as a click would; false when it is missing or disabled.
bool choose(QMainWindow& window, const QString& menuTitle, const QString& itemTitle)
{
    QAction* action = menuAction(window, menuTitle, itemTitle);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    QCoreApplication::processEvents();
    return true;
}

/// Delivers a drag of `mime` to a viewport point of the canvas and drops it.
bool dropOnCanvas(TimelineCanvasView* canvas, QMimeData* mime, QPoint at)
{
    QWidget* target = canvas->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

/// A viewport point inside a clip of the canvas, `fx` of the way along it.
std::optional<QPoint> pointInClip(TimelineCanvasView* canvas, const QString& clipID, double fx = 0.5)
{
    for (const ClipBox& box : canvas->geometry().entries())
        if (box.clipID == clipID)
            return canvas->toViewport({box.rect.left() + box.rect.width() * fx, box.rect.center().y()}).toPoint();
    return std::nullopt;
}

struct Span {
    qint64 start;
    qint64 duration;
    QString assetId;
    bool operator==(const Span&) const = default;
};

/// A timeline as it reads back from the project file.
Timeline asStored(const Timeline& timeline)
{
    Timeline read;
    EXPECT_TRUE(fromJson(toJson(timeline), read));
    return read;
}

QList<Span> storylineOf(const EditorStore& store)
{
    QList<Span> spans;
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return spans;
    for (const Clip& clip : timeline->primaryStoryline)
        spans.append({clip.timelineStartFrame, clip.durationFrames, clip.assetId.value_or(QString())});
    return spans;
}

// A first launch: no account, no catalog, every store in the test's own folder.
class MainRoad : public test::FirstLaunchTest {
public:
    void SetUp() override
    {
        FirstLaunchTest::SetUp();
        renders = test::buildDir() + QStringLiteral("/renders/road");
        QDir().mkpath(renders);
    }

    /// Runs one step of the road; a step that fails stops the road under its name.
    template <typename Step>
    bool step(const char* name, Step&& body)
    {
        if (m_stopped)
            return false;
        SCOPED_TRACE(std::string("road step: ") + name);
        body();
        QCoreApplication::processEvents();
        if (m_window)
            WidgetSnapshot::savePng(m_window,
                                    renders
                                        + QStringLiteral("/%1-%2.png")
                                              .arg(++m_shot, 2, 10, QLatin1Char('0'))
                                              .arg(QString::fromLatin1(name).replace(u' ', u'-')),
                                    1.0);
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) {
            m_stopped = true;
            ADD_FAILURE() << "The road stops at the step \"" << name << "\": it cannot be done through the interface.";
            return false;
        }
        return true;
    }

    /// Moves the playhead the way a user types a time into the toolbar's timecode.
    void typePlayhead(qint64 frame, double rate)
    {
        auto* timecode = find<ToolbarTimecodeField>();
        ASSERT_NE(timecode, nullptr);
        QTest::mouseClick(timecode->displayButton(), Qt::LeftButton);
        ASSERT_TRUE(timecode->isEditing());
        const int fps = std::max(1, int(std::lround(rate)));
        const qint64 seconds = frame / fps;
        timecode->editor()->selectAll();
        QTest::keyClicks(timecode->editor(),
                         QStringLiteral("%1:%2:%3:%4")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                             .arg(frame % fps, 2, 10, QLatin1Char('0')));
        QTest::keyClick(timecode->editor(), Qt::Key_Return);
        ASSERT_EQ(session()->store().playheadFrame(), frame);
    }

    /// A sheet of the window while it is on show.
    template <class Sheet>
    Sheet* shown() const
    {
        Sheet* sheet = find<Sheet>();
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    /// A picture of the window in the middle of a step.
    void snapshot(const QString& name)
    {
        QCoreApplication::processEvents();
        WidgetSnapshot::savePng(
            m_window, renders + QStringLiteral("/%1-%2.png").arg(m_shot, 2, 10, QLatin1Char('0')).arg(name), 1.0);
    }

    EditorSession* session() const { return m_window ? m_window->editorSession() : nullptr; }
    ORYNEditorLayout* editor() const { return m_window ? m_window->findChild<ORYNEditorLayout*>() : nullptr; }
    template <typename T>
    T* find() const
    {
        return m_window ? m_window->findChild<T*>() : nullptr;
    }

    /// Opens the project of the catalog's first card in a new window of a new application.
    void launchAndOpenFirstProject()
    {
        m_app = make();
        m_ownWindow = std::make_unique<MainWindow>(*m_app, nullptr, accounts.get());
        m_window = m_ownWindow.get();
        m_window->resize(1440, 900);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        m_app->windowContentShown();
        scheduler.advance(600);
        QCoreApplication::processEvents();
        ProjectBrowserView* browser = m_window->projectBrowser();
        ASSERT_NE(browser, nullptr) << m_window->screenName().toStdString();
        ASSERT_FALSE(browser->cards().isEmpty());
        QTest::mouseDClick(browser->cards().first(), Qt::LeftButton, {}, QPoint(30, 40));
        QCoreApplication::processEvents();
        waitForProject();
    }

    void waitForProject()
    {
        EditorSession* s = session();
        ASSERT_NE(s, nullptr) << "no editor window";
        if (s->isProjectLoading()) {
            QSignalSpy opened(s, &EditorSession::projectOpened);
            ASSERT_TRUE(opened.wait(kWaitMs));
        }
        s->setFileDialogs(&dialogs);
        // The window's zones are made over the next turns, the sheets last.
        ORYNEditorLayout* layout = editor();
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(waitAdvancing([layout] { return layout->sheetsShown(); }, kWaitMs));
        QCoreApplication::processEvents();
    }

    void closeWindow()
    {
        if (!m_window)
            return;
        if (EditorSession* s = session())
            s->setFileDialogs(nullptr);
        m_window->close();
        m_ownWindow.reset();
        m_window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
        AppProjectStore::resetProcessStateForTesting();
    }

    void TearDown() override
    {
        closeWindow();
        AppTest::TearDown();
    }

    test::ScriptedFileDialogs dialogs;
    QString renders;

    std::unique_ptr<ORYNApp> m_app;
    std::unique_ptr<MainWindow> m_ownWindow;
    MainWindow* m_window = nullptr;
    int m_shot = 0;
    bool m_stopped = false;
};

TEST_F(MainRoad, ANewUserMakesAVideo)
{
    test::MediaFixtures media(test::fixtureCacheDir() + QStringLiteral("/media"));
    const QString red = media.colourToneMp4(QStringLiteral("red"), 440, 4);
    const QString blue = media.colourToneMp4(QStringLiteral("blue"), 660, 4);
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    const QString captions = root() + QStringLiteral("/captions.srt");
    writeFile(captions,
              "1\n00:00:00,500 --> 00:00:02,000\nHello there\n\n"
              "2\n00:00:02,500 --> 00:00:03,500\nSecond line\n");
    const QString exported = root() + QStringLiteral("/Exports/First Film.mp4");
    QDir().mkpath(QFileInfo(exported).path());

    // 1. Sign in locally, make a project, open it.
    step("sign in locally", [&] {
        ASSERT_FALSE(signedIn);
        m_app = make();
        m_ownWindow = std::make_unique<MainWindow>(*m_app, nullptr, accounts.get());
        m_window = m_ownWindow.get();
        m_window->resize(1440, 900);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        QApplication::setActiveWindow(m_window);
        m_app->windowContentShown();
        ASSERT_EQ(m_window->screenName(), QStringLiteral("Login Gate"));
        auto* gate = qobject_cast<LoginGateView*>(m_window->screenWidget());
        ASSERT_NE(gate, nullptr);
        using F = LoginGateModel::Field;
        QTest::mouseClick(gate->tab(LoginGateModel::Mode::create), Qt::LeftButton);
        QTest::keyClicks(gate->input(F::username), QStringLiteral("first_user"));
        QTest::keyClicks(gate->input(F::email), QStringLiteral("first@example.org"));
        QTest::keyClicks(gate->input(F::newPassword), QStringLiteral("a long password"));
        QTest::mouseClick(gate->actionButton(), Qt::LeftButton);
        scheduler.advance(150);
        // The account is made off the GUI thread; only a fault takes minutes.
        ASSERT_TRUE(waitAdvancing([&] { return accounts->isAuthenticated(); }, 600'000));
        ASSERT_EQ(m_window->screenName(), QStringLiteral("Project Browser"));
    });
    step("create a new project", [&] {
        ProjectBrowserView* browser = m_window->projectBrowser();
        ASSERT_NE(browser, nullptr);
        scheduler.advance(600);
        QTest::mouseClick(browser->toolbarButton(QStringLiteral("New")), Qt::LeftButton);
        NewProjectSheet* sheet = browser->newProjectSheet();
        ASSERT_NE(sheet, nullptr);
        sheet->nameField()->selectAll();
        QTest::keyClicks(sheet->nameField(), QStringLiteral("First Film"));
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    });
    step("the editor window opens", [&] {
        ASSERT_EQ(m_window->screenName(), QStringLiteral("Editor — First Film"));
        ASSERT_NE(editor(), nullptr);
        waitForProject();
        ASSERT_TRUE(session()->store().currentTimeline().has_value());
    });

    // 2. Import two clips and a caption file.
    step("import two clips", [&] {
        dialogs.openAnswers = {{red, blue}};
        ASSERT_TRUE(choose(*m_window, QStringLiteral("File"), QStringLiteral("Import Media…")));
        ASSERT_TRUE(waitAdvancing([&] { return session()->store().project()->mediaAssets.size() == 2; }, kWaitMs));
    });
    step("the clips show in the media browser with thumbnails", [&] {
        ORYNBrowserPanel* browser = find<ORYNBrowserPanel>();
        ASSERT_NE(browser, nullptr);
        const QList<MediaAsset> assets = session()->store().project()->mediaAssets;
        for (const MediaAsset& asset : assets) {
            ASSERT_TRUE(waitAdvancing(
                [&] {
                    browser->flush();
                    auto* tile = qobject_cast<ORYNClipThumbnail*>(browser->itemWidget(asset.id));
                    return tile && tile->properties().thumbnailFrames && !tile->properties().thumbnailFrames->isEmpty();
                },
                kWaitMs))
                << "no thumbnail for " << asset.name.toStdString();
        }
    });
    step("import a caption file", [&] {
        dialogs.openAnswers = {{captions}};
        ASSERT_TRUE(choose(*m_window, QStringLiteral("File"), QStringLiteral("Import Captions (SRT/VTT)…")));
        ASSERT_TRUE(waitAdvancing(
            [&] {
                const std::optional<Timeline> t = session()->store().currentTimeline();
                if (!t)
                    return false;
                qsizetype titles = 0;
                for (const Clip& c : t->connectedClips)
                    titles += c.details().titleText.has_value() ? 1 : 0;
                return titles == 2;
            },
            kWaitMs));
    });

    // 3. Edit: both clips onto the timeline, a blade, a ripple delete, a dissolve,
    // a grade and a marker.
    EditorStore* store = session() ? &session()->store() : nullptr;
    QList<QList<Span>> history; // the storyline after each edit, for undo and redo
    step("drag both clips to the timeline", [&] {
        ORYNBrowserPanel* browser = find<ORYNBrowserPanel>();
        TimelineCanvasView* canvas = find<TimelineCanvasView>();
        ASSERT_NE(browser, nullptr);
        ASSERT_NE(canvas, nullptr);
        history.append(storylineOf(*store));
        for (const MediaAsset& asset : store->project()->mediaAssets) {
            auto* tile = qobject_cast<ORYNClipThumbnail*>(browser->itemWidget(asset.id));
            ASSERT_NE(tile, nullptr);
            ASSERT_TRUE(tile->properties().dragID.has_value());
            std::unique_ptr<QMimeData> mime(ORYNOptionalAssetDragModifier::makeMimeData(*tile->properties().dragID));
            ASSERT_TRUE(dropOnCanvas(canvas, mime.get(), QPoint(canvas->viewport()->width() - 20, 60)));
            history.append(storylineOf(*store));
        }
        ASSERT_EQ(storylineOf(*store).size(), 2);
    });
    const double rate = store && store->currentTimeline() ? store->currentTimeline()->frameRate : 30.0;
    step("blade one clip at the playhead", [&] {
        const QList<Span> before = storylineOf(*store);
        ASSERT_EQ(before.size(), 2);
        // Two seconds into the first clip, which the user picks first.
        TimelineCanvasView* canvas = find<TimelineCanvasView>();
        const std::optional<QPoint> first = pointInClip(canvas, store->currentTimeline()->primaryStoryline[0].id, 0.2);
        ASSERT_TRUE(first.has_value());
        ASSERT_TRUE(canvas->viewport()->rect().contains(*first))
            << "the storyline is out of view: " << first->x() << "," << first->y() << " in "
            << canvas->viewport()->width() << "x" << canvas->viewport()->height() << " lane top "
            << canvas->canvasLayout().layerTop(0) << " total " << canvas->canvasLayout().totalHeight;
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, *first);
        typePlayhead(qint64(std::lround(2 * rate)), rate);
        ASSERT_TRUE(choose(*m_window, QStringLiteral("Clip"), QStringLiteral("Blade at Playhead")));
        ASSERT_EQ(storylineOf(*store).size(), 3);
        history.append(storylineOf(*store));
    });
    step("ripple-delete the second half", [&] {
        TimelineCanvasView* canvas = find<TimelineCanvasView>();
        const Timeline t = *store->currentTimeline();
        const QString secondHalf = t.primaryStoryline[1].id;
        const qint64 removed = t.primaryStoryline[1].durationFrames;
        const std::optional<QPoint> at = pointInClip(canvas, secondHalf);
        ASSERT_TRUE(at.has_value());
        ASSERT_TRUE(canvas->viewport()->rect().contains(*at)) << "the clip is out of view";
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, *at);
        ASSERT_EQ(store->selectedClipIDs(), QSet<QString>{secondHalf});
        ASSERT_TRUE(choose(*m_window, QStringLiteral("Edit"), QStringLiteral("Delete")));
        const QList<Span> after = storylineOf(*store);
        ASSERT_EQ(after.size(), 2);
        // The blue clip closed up behind the first half.
        EXPECT_EQ(after[1].start, after[0].start + after[0].duration);
        EXPECT_EQ(after[1].start, t.primaryStoryline[2].timelineStartFrame - removed);
        history.append(after);
    });
    step("add a cross dissolve", [&] {
        const Timeline t = *store->currentTimeline();
        const Clip& first = t.primaryStoryline[0];
        typePlayhead(first.timelineStartFrame + first.durationFrames, rate);
        ASSERT_TRUE(choose(*m_window, QStringLiteral("Clip"), QStringLiteral("Add Cross Dissolve")));
        const Timeline after = *store->currentTimeline();
        ASSERT_TRUE(after.primaryStoryline[0].details().transitionOut.has_value());
        history.append(storylineOf(*store));
        // The viewer shows the dissolve. The blue clip starts at its file's first
        // frame, so the dissolve runs after the cut, over the red clip's next second:
        // half way through it, half of each clip.
        typePlayhead(first.timelineStartFrame + first.durationFrames + qint64(std::lround(rate / 2)), rate);
        ORYNViewerPanel* viewer = find<ORYNViewerPanel>();
        ASSERT_NE(viewer, nullptr);
        double redShare = -1;
        EXPECT_TRUE(waitAdvancing(
            [&] {
                const ViewerFrame& shown = viewer->player().currentFrame();
                if (shown.picture.isNull() || shown.frame != store->playheadFrame())
                    return false;
                const QColor c = shown.picture.pixelColor(shown.picture.width() / 2, shown.picture.height() / 2);
                redShare = c.redF() / std::max(0.001f, c.redF() + c.blueF());
                return std::abs(redShare - 0.5) < 0.15;
            },
            kWaitMs))
            << "red share half way through the dissolve: " << redShare;
    });
    step("set a grade on one clip in the inspector", [&] {
        TimelineCanvasView* canvas = find<TimelineCanvasView>();
        const QString first = store->currentTimeline()->primaryStoryline[0].id;
        const std::optional<QPoint> at = pointInClip(canvas, first, 0.3);
        ASSERT_TRUE(at.has_value());
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, *at);
        ASSERT_EQ(store->selectedClipIDs(), QSet<QString>{first});
        auto* inspector = find<ORYNInspectorPanel>();
        ASSERT_NE(inspector, nullptr);
        ORYNVideoInspector* video = nullptr;
        ASSERT_TRUE(waitAdvancing(
            [&] {
                QAbstractButton* tab = inspector->tabButton(ORYNInspectorTab::video);
                if (tab && tab->isVisible() && tab->isEnabled() && !inspector->videoInspector())
                    QTest::mouseClick(tab, Qt::LeftButton);
                video = inspector->videoInspector();
                return video && video->model().clip() && video->model().clip()->id == first;
            },
            kWaitMs));
        // Exposure up, from the keyboard: three page steps.
        const qsizetype steps = store->undoStack().size();
        QSlider* exposure = video->sliderRow(VideoGradeControl::exposure)->findChild<QSlider*>();
        ASSERT_NE(exposure, nullptr);
        exposure->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(exposure, Qt::Key_PageUp);
        ASSERT_TRUE(waitAdvancing([&] { return store->undoStack().size() > steps; }, kWaitMs));
        EXPECT_EQ(store->undoStack().size(), steps + 1);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Color Grade"));
        const Timeline t = *store->currentTimeline();
        EXPECT_GT(VideoGradeValues::stored(t.primaryStoryline[0])[VideoGradeControl::exposure], 0.0);
        history.append(storylineOf(*store));
    });
    step("add a marker", [&] {
        const qsizetype markers = store->currentTimeline()->markers.size();
        typePlayhead(qint64(std::lround(1 * rate)), rate);
        ASSERT_TRUE(choose(*m_window, QStringLiteral("Mark"), QStringLiteral("Add Marker")));
        ASSERT_EQ(store->currentTimeline()->markers.size(), markers + 1);
    });

    // 4. Play: the picture moves, the playhead follows, the meters show levels.
    step("play in the viewer", [&] {
        ORYNViewerPanel* viewer = find<ORYNViewerPanel>();
        ASSERT_NE(viewer, nullptr);
        PlaybackEngine& engine = session()->playbackEngine();
        typePlayhead(0, rate);
        const qint64 renderedBefore = viewer->player().renderedCount();
        ASSERT_TRUE(waitAdvancing([&] { return viewer->player().hasSource(); }, kWaitMs));
        ASSERT_TRUE(choose(*m_window, QStringLiteral("Mark"), QStringLiteral("Play/Pause")));
        ASSERT_TRUE(engine.isPlaying());
        ASSERT_TRUE(waitAdvancing([&] { return engine.playheadFrame() >= qint64(rate / 2); }, kWaitMs));
        // A busy machine drops late frames, so the picture moves on the frames it can draw.
        EXPECT_TRUE(waitAdvancing([&] { return viewer->player().renderedCount() > renderedBefore + 3; }, kWaitMs))
            << viewer->player().renderedCount() << " frames drawn";
        ORYNAudioLevelMeter* meter = find<ORYNAudioLevelMeter>();
        ASSERT_NE(meter, nullptr);
        EXPECT_TRUE(waitAdvancing([&] { return meter->model().levelL() > 0.01; }, kWaitMs));
        ASSERT_TRUE(choose(*m_window, QStringLiteral("Mark"), QStringLiteral("Play/Pause")));
        ASSERT_FALSE(engine.isPlaying());
    });
    step("undo and redo each step", [&] {
        const Timeline edited = *store->currentTimeline();
        // Marker, (grade,) dissolve, delete, blade, two drops: back to the empty timeline.
        const int steps = int(store->undoStack().size());
        ASSERT_GE(steps, 6);
        // Each item names the step it would take back or do again.
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(
                choose(*m_window, QStringLiteral("Edit"), QStringLiteral("Undo ") + store->undoStack().last()->name()))
                << i;
        EXPECT_EQ(storylineOf(*store), history.first());
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(
                choose(*m_window, QStringLiteral("Edit"), QStringLiteral("Redo ") + store->redoStack().last()->name()))
                << i;
        EXPECT_EQ(*store->currentTimeline(), edited);
    });

    // 5. Export.
    step("export to an H.264 movie with progress", [&] {
        // The movie runs to the end of the storyline's last clip.
        const QList<Span> storyline = storylineOf(*store);
        ASSERT_FALSE(storyline.isEmpty());
        const qint64 programmeFrames = storyline.last().start + storyline.last().duration;
        ASSERT_TRUE(choose(*m_window, QStringLiteral("File"), QStringLiteral("Export…")));
        ORYNExportReadinessSheet* readiness = nullptr;
        ASSERT_TRUE(
            waitAdvancing([&] { return (readiness = shown<ORYNExportReadinessSheet>()) != nullptr; }, kWaitMs));
        ASSERT_EQ(readiness->primaryButton()->text(), QStringLiteral("Continue to Export"));
        QTest::mouseClick(readiness->primaryButton(), Qt::LeftButton);
        auto* destination = shown<ORYNExportDestinationSheet>();
        ASSERT_NE(destination, nullptr);
        QAbstractButton* web = nullptr;
        for (QAbstractButton* card : destination->picker()->cards())
            if (card->text() == QStringLiteral("H.264 Web"))
                web = card;
        ASSERT_NE(web, nullptr);
        QTest::mouseClick(web, Qt::LeftButton);
        dialogs.saveAnswers = {exported};
        QTest::mouseClick(destination->nextButton(), Qt::LeftButton);
        ORYNExportProgressPanel* progress = nullptr;
        ASSERT_TRUE(waitAdvancing([&] { return (progress = shown<ORYNExportProgressPanel>()) != nullptr; }, kWaitMs));
        snapshot("export-in-progress");
        ASSERT_TRUE(waitAdvancing(
            [&] { return progress->titleText() == QStringLiteral("Export Complete") || !progress->isVisible(); },
            kWaitMs * 3));
        ASSERT_EQ(progress->titleText(), QStringLiteral("Export Complete")) << progress->statusText().toStdString();
        EXPECT_EQ(progress->percentLabelText(), QStringLiteral("100%"));

        // The movie: H.264 with sound, as long as the edited timeline, every frame there.
        using test::MediaFixtures;
        ASSERT_TRUE(QFileInfo(exported).isFile());
        EXPECT_EQ(MediaFixtures::ffprobe(exported, QStringLiteral("stream=codec_name")), QStringLiteral("h264\naac"));
        const double seconds = MediaFixtures::ffprobe(exported, QStringLiteral("format=duration")).toDouble();
        EXPECT_NEAR(seconds, double(programmeFrames) / rate, 0.1);
        const QStringList fps = MediaFixtures::ffprobe(exported, QStringLiteral("stream=r_frame_rate"),
                                                       {QStringLiteral("-select_streams"), QStringLiteral("v:0")})
                                    .split(u'/');
        ASSERT_EQ(fps.size(), 2);
        const double movieRate = fps[0].toDouble() / std::max(1.0, fps[1].toDouble());
        const qint64 frames = MediaFixtures::ffprobe(exported, QStringLiteral("stream=nb_read_frames"),
                                                     {QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                                      QStringLiteral("-count_frames")})
                                  .toLongLong();
        EXPECT_NEAR(double(frames), double(programmeFrames) / rate * movieRate, 1.0);
        QTest::mouseClick(progress->dismissButton(), Qt::LeftButton);
        EXPECT_EQ(shown<ORYNExportProgressPanel>(), nullptr);
    });

    // 6. Quit and reopen; crash and come back.
    const Timeline beforeQuit = store ? *store->currentTimeline() : Timeline{};
    step("quit and reopen", [&] {
        closeWindow();
        launchAndOpenFirstProject();
        ASSERT_NE(session(), nullptr);
        // As the project file holds it (a whole number reads back as an integer).
        EXPECT_EQ(*session()->store().currentTimeline(), asStored(beforeQuit));
        // The grade and the marker came back with the project.
        EXPECT_GT(VideoGradeValues::stored(
                      session()->store().currentTimeline()->primaryStoryline[0])[VideoGradeControl::exposure],
                  0.0);
        EXPECT_FALSE(session()->store().currentTimeline()->markers.isEmpty());
        EXPECT_FALSE(session()->pendingRecovery().has_value());
    });
    step("kill the process mid-edit and reopen", [&] {
        closeWindow();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kCrashChildEnv), root());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=MainRoad.CrashChildEditsAndDies")});
        ASSERT_TRUE(child.waitForFinished(kWaitMs));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
        launchAndOpenFirstProject();
        EditorSession* s = session();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(waitAdvancing([&] { return s->pendingRecovery().has_value(); }, kWaitMs));
        // The child added a second marker before it died; the banner offers it back.
        EXPECT_EQ(s->pendingRecovery()->timeline.markers.size(), beforeQuit.markers.size() + 1);
        ORYNRecoveryBanner* banner = nullptr;
        ASSERT_TRUE(waitAdvancing([&] { return (banner = find<ORYNRecoveryBanner>()) != nullptr; }, kWaitMs));
        QTest::mouseClick(banner->restoreButton(), Qt::LeftButton);
        EXPECT_EQ(s->store().currentTimeline()->markers.size(), beforeQuit.markers.size() + 1);
        EXPECT_FALSE(s->pendingRecovery().has_value());
    });
}

// Run by the road in a process of its own: opens the road's project, adds a
// marker and dies without closing anything.
TEST_F(MainRoad, CrashChildEditsAndDies)
{
    const QString road = qEnvironmentVariable(kCrashChildEnv);
    if (road.isEmpty())
        GTEST_SKIP() << "the road's crash child";
    // The parent's folders and settings instead of this test's own.
    StandardLocations::setOverrideRoot(road);
    UserDefaults roadDefaults(road + QStringLiteral("/config/defaults.ini"));
    UserDefaults::setShared(&roadDefaults);
    signedIn = true;
    auto app = make();
    MainWindow window(*app);
    window.show();
    app->windowContentShown();
    scheduler.advance(600);
    QCoreApplication::processEvents();
    ProjectBrowserView* browser = window.projectBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_FALSE(browser->cards().isEmpty());
    QTest::mouseDClick(browser->cards().first(), Qt::LeftButton, {}, QPoint(30, 40));
    EditorSession* s = window.editorSession();
    ASSERT_NE(s, nullptr);
    if (s->isProjectLoading()) {
        QSignalSpy opened(s, &EditorSession::projectOpened);
        ASSERT_TRUE(opened.wait(kWaitMs));
    }
    s->store().seek(3);
    ASSERT_TRUE(choose(window, QStringLiteral("Mark"), QStringLiteral("Add Marker")));
    s->waitForBackgroundWork();
    // The journal writes the marker's step on its own queue, moments after the
    // edit; on a busy machine the kill could come first, and the road would wait
    // for a recovery that was never written. What is checked is that a step the
    // journal holds comes back after a kill, so the kill comes once it holds it.
    CrashSafeUndoLog::flush();
    std::raise(SIGKILL);
}

} // namespace
} // namespace oryn::app
