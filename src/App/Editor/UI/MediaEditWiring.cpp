#include "App/Editor/UI/MediaEditWiring.h"

#include "App/Editor/BrowserTemplateHandlers.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/GeneratorInsertions.h"
#include "App/Editor/PrecisionEditHandlers.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/MediaRelinkStore.h"
#include "Media/ThumbnailCache.h"
#include "TimelineCanvas/TimelinePanelActions.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Browser/ORYNSidebar.h"
#include "Views/Editor/Timeline/Panel/ORYNPrecisionEditorPanel.h"
#include "Views/Relink/ORYNMediaRelinkSheet.h"
#include "Views/Relink/RelinkFileChooser.h"

#include <QPointer>

namespace oryn {

namespace {

/// Runs `run(handler)` while the handlers live.
template <class Handler, class Run>
auto weakly(EditorHandlers& handlers, Handler& (EditorHandlers::*get)() const, Run run)
{
    return [owner = QPointer<EditorHandlers>(&handlers), get, run](auto&&... args) {
        if (owner)
            run(((*owner).*get)(), std::forward<decltype(args)>(args)...);
    };
}

std::optional<Clip> clipNamed(const EditorStore& store, const QString& id)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return std::nullopt;
    for (const Clip& c : timeline->primaryStoryline)
        if (c.id == id)
            return c;
    for (const Clip& c : timeline->connectedClips)
        if (c.id == id)
            return c;
    return std::nullopt;
}

/// Feeds the precision editor from the window state, the current timeline and the thumbnails.
void syncPrecisionEditor(ORYNPrecisionEditorPanel& panel, EditorSession& session)
{
    const EditorWindowState& w = session.windowState();
    if (!w.showPrecisionEditor)
        return;
    const EditorStore& store = session.store();
    const auto out = w.precisionEditorOutID ? clipNamed(store, *w.precisionEditorOutID) : std::nullopt;
    const auto in = w.precisionEditorInID ? clipNamed(store, *w.precisionEditorInID) : std::nullopt;
    const auto timeline = store.currentTimeline();
    const auto& thumbnails = session.thumbnailCache().cache();
    const auto framesOf = [&](const std::optional<Clip>& c) {
        return c ? thumbnails.value(c->assetId.value_or(QString())) : QList<QImage>{};
    };
    panel.setInputs(out ? std::optional(out->name) : std::nullopt, in ? std::optional(in->name) : std::nullopt,
                    w.precisionEditorEditFrame, timeline ? timeline->frameRate : 30.0, framesOf(out), framesOf(in));
}

} // namespace

namespace MediaEditWiring {

void addBrowserEditCallbacks(BrowserPanelCallbacks& callbacks, EditorHandlers& handlers)
{
    callbacks.onAddTemplateToTimeline =
        weakly(handlers, &EditorHandlers::browserTemplates,
               [](BrowserTemplateHandlers& h, const ORYNBrowserTemplate& t) { h.addTemplateToTimeline(t); });
    callbacks.onAssetRatingChange = weakly(
        handlers, &EditorHandlers::browserTemplates,
        [](BrowserTemplateHandlers& h, const QString& id, AssetRangeRating r) { h.handleAssetRatingChange(id, r); });
    callbacks.onAssetKeywordAdd =
        weakly(handlers, &EditorHandlers::browserTemplates,
               [](BrowserTemplateHandlers& h, const QString& id, const QString& k) { h.handleAssetKeywordAdd(id, k); });
}

void addSidebarInsertCallbacks(SidebarCallbacks& callbacks, EditorHandlers& handlers)
{
    callbacks.onInsertTitle =
        weakly(handlers, &EditorHandlers::generators,
               [](GeneratorInsertions& g, const QString& n) { g.insertItem(ORYNSidebarSection::titles, n); });
    callbacks.onInsertGenerator =
        weakly(handlers, &EditorHandlers::generators,
               [](GeneratorInsertions& g, const QString& n) { g.insertItem(ORYNSidebarSection::generators, n); });
    callbacks.onInsertTransition =
        weakly(handlers, &EditorHandlers::generators,
               [](GeneratorInsertions& g, const QString& n) { g.insertTransitionAtPlayhead(n); });
}

bool dropBrowserTemplate(const QString& text, EditorHandlers& handlers)
{
    const auto browserTemplate = ORYNBrowserTemplate::decodeDragID(text);
    if (!browserTemplate)
        return false;
    handlers.browserTemplates().addTemplateToTimeline(*browserTemplate);
    return true;
}

void addSubclipAction(TimelinePanelActions& actions, EditorHandlers& handlers)
{
    actions.onCreateSubclip =
        weakly(handlers, &EditorHandlers::precisionEdits, [](PrecisionEditHandlers& p) { p.createSubclip(); });
}

void installMediaEditViews(ORYNEditorLayout& layout, EditorHandlers& handlers)
{
    EditorSession& session = layout.session();
    auto* precision = new ORYNPrecisionEditorPanel(
        weakly(handlers, &EditorHandlers::precisionEdits,
               [](PrecisionEditHandlers& p, qint64 d) { p.rollPrecisionEdit(d); }),
        weakly(handlers, &EditorHandlers::precisionEdits, [](PrecisionEditHandlers& p) { p.closePrecisionEditor(); }));
    precision->setObjectName(QStringLiteral("precisionEditor"));
    auto* feed = new SyncCoalescer(precision, [precision, &session] { syncPrecisionEditor(*precision, session); });
    feed->observe(&session.windowNotices(), &EditorWindowNotices::timelineViewChanged);
    feed->observe(&session.store(), &EditorStore::timelineChanged);
    feed->observe(&session.thumbnailCache(), &ThumbnailCache::cacheChanged);
    syncPrecisionEditor(*precision, session);
    layout.timelineZone()->setPrecisionEditor(precision);

    // The relink sheet follows the relink store's own flag, not a window-state flag.
    MediaRelinkStore& relink = session.relinkStore();
    relink.setChooser(makeRelinkFileChooser(&layout));
    Binding<bool> presented{[&relink] { return relink.isPresented(); },
                            [&relink](const bool& shown) { relink.setPresented(shown); }};
    auto* host = new SheetHost(&layout, std::move(presented), [&relink](QWidget* parent) -> QWidget* {
        return new ORYNMediaRelinkSheet(
            relink, [&relink] { relink.setPresented(false); },
            [&relink] {
                relink.setStatus(MediaRelinkStore::RelinkStatus::skipped);
                relink.setPresented(false);
            },
            parent);
    });
    host->setObjectName(QStringLiteral("relinkSheetHost"));
    // Queued: the sheet's own buttons close it, and must not be deleted inside their click.
    QObject::connect(&relink, &MediaRelinkStore::changed, host, &SheetHost::sync, Qt::QueuedConnection);
}

} // namespace MediaEditWiring

} // namespace oryn
