// Dragging an asset from the media browser onto the timeline canvas, through a
// real editor session: the drop is wired the way the editor window wires it.

#include "../SessionFixture.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Media/Browser/TimelineDropPayload.h"
#include "Media/ThumbnailCache.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Browser/ORYNClipThumbnail.h"
#include "Views/Editor/Browser/ORYNOptionalAssetDragModifier.h"
#include "Views/Editor/Timeline/TimelineCanvasFixture.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace oryn {
namespace {

class BrowserToTimelineDrop : public test::SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        Project p = filmProject(2);
        for (int i = 0; i < 3; ++i) {
            MediaAsset a;
            a.id = QStringLiteral("asset-%1").arg(i);
            a.name = QStringLiteral("Shot %1.mov").arg(i);
            a.filePath = m_dir->path() + QStringLiteral("/shot%1.mov").arg(i);
            a.durationFrames = 90;
            p.mediaAssets.append(a);
        }
        writePackage(p);
        EditorSession& session = openSession();

        TimelineCanvasHandlers handlers;
        // What the window does with a drop: an asset becomes the browser selection
        // and is appended at the end of the current timeline as one undo step.
        handlers.itemDrop = [&session, this](const TimelineDropPayload& payload, qint64) {
            drops.append(payload);
            if (payload.kind != TimelineDropPayload::Kind::asset)
                return;
            session.updateWindowState([&](EditorWindowState& w) { w.selectedBrowserAssetID = payload.value; });
            EditorStore& store = session.store();
            const std::optional<MediaAsset> asset = SessionReadouts::selectedBrowserAsset(session);
            const std::optional<Timeline> t = store.currentTimeline();
            if (!asset || !t)
                return;
            Clip c;
            c.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            c.name = asset->name;
            c.assetId = asset->id;
            c.durationFrames = asset->durationFrames;
            c.sourceOutFrame = asset->durationFrames;
            c.timelineStartFrame = t->durationFrames;
            store.execute(std::make_shared<const AddClipCommand>(*t, c, true));
        };
        canvas = std::make_unique<TimelineCanvasView>(session.store(), &session.thumbnailCache(),
                                                      &session.waveformCache(), handlers);
        canvas->resize(900, 220);
        canvas->show();

        BrowserPanelBindings b;
        b.selectedAssetID = {[&session] { return session.windowState().selectedBrowserAssetID; },
                             [&session](const QString& id) {
                                 session.updateWindowState(
                                     [&](EditorWindowState& w) { w.selectedBrowserAssetID = id; });
                             }};
        b.viewMode = Binding<ORYNBrowserViewMode>::to(mode);
        b.favoriteIDs = [] { return QSet<QString>(); };
        b.sidebarFilter = [] { return QString(); };
        b.sidebarSection = [] { return ORYNSidebarSection::libraries; };
        panel = std::make_unique<ORYNBrowserPanel>(session.store(), session.thumbnailCache(), b,
                                                   BrowserPanelCallbacks{}, m_defaults.get(), &m_clock);
        panel->resize(320, 500);
        panel->show();
        panel->flush();
    }
    void TearDown() override
    {
        panel.reset();
        canvas.reset();
        SessionTest::TearDown();
    }

    /// Delivers a drag of `mime` over the canvas and drops it; returns whether the canvas took it.
    bool dropOnCanvas(QMimeData* mime)
    {
        QWidget* target = canvas->viewport();
        const QPointF at(400, 60);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    ORYNBrowserViewMode mode = ORYNBrowserViewMode::filmstrip;
    std::unique_ptr<TimelineCanvasView> canvas;
    std::unique_ptr<ORYNBrowserPanel> panel;
    QList<TimelineDropPayload> drops;
};

TEST_F(BrowserToTimelineDrop, DraggedTileInsertsItsAssetAsOneUndoStep)
{
    auto* tile = qobject_cast<ORYNClipThumbnail*>(panel->itemWidget(QStringLiteral("asset-1")));
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->properties().dragID, QStringLiteral("asset-1"));
    EditorStore& store = m_session->store();
    const qsizetype before = store.currentTimeline()->primaryStoryline.size();
    const qsizetype undoBefore = store.undoStack().size();

    std::unique_ptr<QMimeData> mime(ORYNOptionalAssetDragModifier::makeMimeData(*tile->properties().dragID));
    EXPECT_EQ(mime->formats(), QStringList{"text/plain"}); // plain text only: no file, no URL
    ASSERT_TRUE(dropOnCanvas(mime.get()));

    const Timeline after = *store.currentTimeline();
    ASSERT_EQ(after.primaryStoryline.size(), before + 1);
    EXPECT_EQ(after.primaryStoryline.last().assetId, QStringLiteral("asset-1"));
    EXPECT_EQ(store.undoStack().size(), undoBefore + 1);
    EXPECT_EQ(m_session->windowState().selectedBrowserAssetID, QStringLiteral("asset-1"));
    panel->flush();
    tile = qobject_cast<ORYNClipThumbnail*>(panel->itemWidget(QStringLiteral("asset-1")));
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->properties().isSelected);
    EXPECT_TRUE(tile->properties().isUsedInTimeline);

    store.undo();
    EXPECT_EQ(store.currentTimeline()->primaryStoryline.size(), before);
}

TEST_F(BrowserToTimelineDrop, PressAndMoveOnATileStartsItsDragInsteadOfAClick)
{
    auto* tile = qobject_cast<ORYNClipThumbnail*>(panel->itemWidget(QStringLiteral("asset-2")));
    ASSERT_TRUE(tile);
    // A press and a release in place is a click: it selects the asset.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(m_session->windowState().selectedBrowserAssetID, QStringLiteral("asset-2"));
    m_session->updateWindowState([](EditorWindowState& w) { w.selectedBrowserAssetID.clear(); });
    // Moving past the drag distance with the button held runs the drag (which the
    // offscreen platform ends at once), so the release is no click.
    test::drag(tile, QPoint(20, 20), QPoint(60, 22));
    EXPECT_EQ(m_session->windowState().selectedBrowserAssetID, QString());
}

TEST_F(BrowserToTimelineDrop, ForeignTextIsRefused)
{
    EditorStore& store = m_session->store();
    const Timeline before = *store.currentTimeline();
    for (const QString& text :
         QStringList{QStringLiteral("asset-9"), m_dir->path() + QStringLiteral("/shot1.mov"),
                     QStringLiteral("file:///etc/passwd"), QStringLiteral(" asset-1"), QString()}) {
        QMimeData mime;
        mime.setText(text);
        EXPECT_FALSE(dropOnCanvas(&mime)) << text.toStdString();
    }
    EXPECT_TRUE(drops.isEmpty());
    EXPECT_EQ(*store.currentTimeline(), before);

    // The other two forms reach the window's handler, which decides what to do.
    for (const QString& text : {QStringLiteral("template:title:Lower Third"), QStringLiteral("effect:Film Grain")}) {
        QMimeData mime;
        mime.setText(text);
        EXPECT_TRUE(dropOnCanvas(&mime)) << text.toStdString();
    }
    ASSERT_EQ(drops.size(), 2);
    EXPECT_EQ(drops[0].kind, TimelineDropPayload::Kind::browserTemplate);
    EXPECT_EQ(drops[1].value, QStringLiteral("Film Grain"));
}

} // namespace
} // namespace oryn
