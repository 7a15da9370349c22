/*
 * Keeps at most one timeline copy beside the store, as a named child found or made on demand, and
 * drops it when the store signals a change.
 */
#include "Media/Viewer/ViewerPreview.h"

#include "Core/Store/EditorStore.h"

namespace oryn {

namespace {

constexpr char kObjectName[] = "ViewerPreview";

} // namespace

ViewerPreview& ViewerPreview::of(EditorStore& store)
{
    if (auto* existing = store.findChild<ViewerPreview*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ViewerPreview(store);
}

ViewerPreview::ViewerPreview(EditorStore& store)
    : QObject(&store)
    , m_store(store)
{
    setObjectName(QString::fromLatin1(kObjectName));
    // Any edit, undo or other timeline chosen ends the look at the old document.
    connect(&store, &EditorStore::mutationCountChanged, this, [this](qint64 count) {
        // A signal that repeats the count recorded by show leaves the preview up.
        if (m_timeline && count != m_mutationCount)
            clear();
    });
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, &ViewerPreview::clear);
    connect(&store, &EditorStore::projectChanged, this, &ViewerPreview::clear);
}

void ViewerPreview::show(const Timeline& timeline)
{
    m_timeline = timeline;
    m_mutationCount = m_store.mutationCount();
    ++m_generation;
    Q_EMIT changed();
}

void ViewerPreview::clear()
{
    // Store signals arrive with no preview set too; returning here keeps the generation still and
    // changed() quiet.
    if (!m_timeline)
        return;
    m_timeline.reset();
    ++m_generation;
    Q_EMIT changed();
}

} // namespace oryn
