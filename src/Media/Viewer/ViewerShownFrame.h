#pragma once

#include "Media/Viewer/ViewerFrame.h"

#include <QObject>
#include <QPointer>

namespace oryn {

class EditorStore;

/// The picture the editor's viewer shows now, for what measures that picture (the
/// scopes) without reaching into the viewer: the viewer names itself the publisher
/// and hands over every frame it puts on screen; readers follow `shown()`.
///
/// One per editor store. Only the current publisher's frames are taken, so a second
/// picture of the same timeline (an output monitor) cannot overwrite the main one.
/// When the publisher goes, the frame is cleared and `publisherChanged()` fires, and
/// readers fall back to drawing the playhead frame themselves.
///
/// Main thread only.
class ViewerShownFrame : public QObject {
    Q_OBJECT
public:
    static ViewerShownFrame& of(EditorStore& store);

    /// Makes `viewer` the one whose frames are shown (null: none).
    void setPublisher(QObject* viewer);
    bool hasPublisher() const { return !m_publisher.isNull(); }
    /// `frame` is on screen in `viewer`; ignored from anyone but the publisher.
    void show(const QObject* viewer, const ViewerFrame& frame);
    /// The frame on screen; empty (frame -1, null picture) before the first.
    const ViewerFrame& frame() const { return m_frame; }

Q_SIGNALS:
    void shown();
    void publisherChanged();

private:
    explicit ViewerShownFrame(EditorStore& store);

    QPointer<QObject> m_publisher;
    QMetaObject::Connection m_gone;
    ViewerFrame m_frame;
};

} // namespace oryn
