// Plain-text drops on the timeline: browser assets and templates, effect presets.

#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include "Media/Browser/TimelineDropPayload.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace oryn {

std::optional<TimelineDropPayload> TimelineCanvasView::dropPayload(const QMimeData* mime) const
{
    if (!m_handlers.itemDrop || !mime || !mime->hasText())
        return std::nullopt;
    return TimelineDropPayload::decode(mime->text(), [this](const QString& id) { return m_assets.contains(id); });
}

void TimelineCanvasView::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropPayload(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TimelineCanvasView::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropPayload(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TimelineCanvasView::dropEvent(QDropEvent* event)
{
    const std::optional<TimelineDropPayload> payload = dropPayload(event->mimeData());
    if (!payload) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const double x = toContent(event->position()).x();
    const qint64 frame = m_ppf > 0 ? qint64(std::max(0.0, std::floor(x / m_ppf))) : 0;
    m_handlers.itemDrop(*payload, frame);
}

} // namespace oryn
