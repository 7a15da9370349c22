#include "App/Editor/UI/MulticamSheets.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/MulticamHandlers.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/MulticamGroupEdits.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Multicam/AngleEditorView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace oryn {

namespace {

/// What the editor shows for a group that is gone: an empty group with its id,
/// so the editor stays open and its writes are dropped.
MulticamClipGroup placeholderGroup(const QString& groupID)
{
    MulticamClipGroup group;
    group.id = groupID;
    group.frameRate = 30;
    return group;
}

QWidget* makeAngleEditor(EditorSession& session, MulticamHandlers& handlers, QWidget* host)
{
    EditorStore& store = session.store();
    const std::optional<QString> groupID = session.windowState().angleEditorGroupID;
    if (!groupID || !MulticamGroupEdits::group(store, *groupID))
        return new QWidget(host); // presented, with no content
    Binding<MulticamClipGroup> group{
        [&store, id = *groupID] { return MulticamGroupEdits::group(store, id).value_or(placeholderGroup(id)); },
        [&store, id = *groupID](const MulticamClipGroup& changed) {
            // The editor edits the group it was opened on, whatever id the value carries.
            MulticamClipGroup g = changed;
            g.id = id;
            MulticamGroupEdits::writeGroup(store, g);
        }};
    AngleEditorView::SyncAction sync = [h = QPointer<MulticamHandlers>(&handlers), id = *groupID] {
        return h ? h->syncAngles(id) : QtFuture::makeReadyFuture();
    };
    // A hairline edge keeps the dark editor apart from the dark window behind it.
    auto* frame = new QWidget(host);
    frame->setObjectName(QStringLiteral("angleEditorSheet"));
    PanelKit::fill(frame, QColor(255, 255, 255, 40));
    auto* editor = new AngleEditorView(
        std::move(group), nullptr, {}, std::move(sync),
        [&store, id = *groupID](const QList<MulticamSwitchMarker>& markers) {
            MulticamGroupEdits::applySwitches(store, id, markers);
        },
        [&session] { session.updateWindowState([](EditorWindowState& w) { w.showAngleEditor = false; }); }, frame);
    PanelKit::column(frame, {1, 1, 1, 1})->addWidget(editor);
    // Undo, redo and other edits of the group show at once.
    QObject::connect(&store, &EditorStore::timelineChanged, editor, &AngleEditorView::refresh);
    return frame;
}

} // namespace

void MulticamSheets::install(ORYNEditorLayout& layout, EditorHandlers& handlers)
{
    EditorSession& session = layout.session();
    MulticamHandlers* multicam = &handlers.multicam();
    layout.setSheetContent(QStringLiteral("showAngleEditor"),
                           [&session, multicam](QWidget* host) { return makeAngleEditor(session, *multicam, host); });
}

} // namespace oryn
