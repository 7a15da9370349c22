#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

namespace oryn {

class EditorStore;

/// A colour taken from the viewer's picture: a tool (the chroma key's "Sample")
/// asks for one, the viewer's next click on the picture answers with the mean
/// colour of the 5 × 5 pixels around the clicked one (fewer at the picture's
/// edges), and the wait ends. A new request replaces a waiting one; a requester
/// that is gone by then gets nothing. One per editor store, main thread only.
class ViewerColorSample : public QObject {
    Q_OBJECT
public:
    using Take = std::function<void(const QColor&)>;

    /// The store's one instance, made on first use.
    static ViewerColorSample& of(EditorStore& store);

    void request(QObject* requester, Take take);
    void cancel();
    bool isWaiting() const { return m_waiting; }
    /// Answers the waiting request with the patch around `pixel` of `picture`.
    /// False, still waiting, when nothing waits or the pixel lies outside it.
    bool deliver(const QImage& picture, QPoint pixel);

    /// The mean colour of the `size` × `size` pixels around `centre` that lie
    /// inside the picture; none when `centre` lies outside it.
    static std::optional<QColor> patchMean(const QImage& picture, QPoint centre, int size = 5);

Q_SIGNALS:
    void waitingChanged(bool waiting);

private:
    explicit ViewerColorSample(EditorStore& store);
    void setWaiting(bool waiting);

    QPointer<QObject> m_requester;
    Take m_take;
    bool m_waiting = false;
};

} // namespace oryn
