/*
 * Passes the current publisher's latest frame on to readers through one named child of the store,
 * and empties it when the publisher changes or is destroyed.
 */
#include "Media/Viewer/ViewerShownFrame.h"

#include "Core/Store/EditorStore.h"

namespace oryn {

namespace {

constexpr char kObjectName[] = "ViewerShownFrame";

} // namespace

ViewerShownFrame& ViewerShownFrame::of(EditorStore& store)
{
    if (auto* existing =
            store.findChild<ViewerShownFrame*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ViewerShownFrame(store);
}

ViewerShownFrame::ViewerShownFrame(EditorStore& store)
    : QObject(&store)
{
    setObjectName(QString::fromLatin1(kObjectName));
}

void ViewerShownFrame::setPublisher(QObject* viewer)
{
    if (m_publisher == viewer)
        return;
    // Otherwise the old viewer's destruction would later wipe the new one's frame.
    disconnect(m_gone);
    m_publisher = viewer;
    m_frame = {};
    if (viewer)
        m_gone = connect(viewer, &QObject::destroyed, this, [this] {
            m_frame = {};
            Q_EMIT publisherChanged();
        });
    Q_EMIT publisherChanged();
}

void ViewerShownFrame::show(const QObject* viewer, const ViewerFrame& frame)
{
    // With no publisher both pointers could be null and match, so null is refused first.
    if (!viewer || viewer != m_publisher.data())
        return;
    m_frame = frame;
    Q_EMIT shown();
}

} // namespace oryn
