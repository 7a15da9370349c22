/*
 * Holds at most one pending colour request per store and answers it from a picture. A request
 * keeps a callback and its requester; delivering averages the pixels around a point, ends the wait
 * and hands the mean to the callback. Every change of the waiting flag goes through setWaiting(),
 * which signals only real changes.
 */
#include "Core/Store/Compositing/ViewerColorSample.h"

#include "Core/Store/EditorStore.h"

#include <algorithm>

namespace oryn {

ViewerColorSample& ViewerColorSample::of(EditorStore& store)
{
    // The instance is a child of the store, which is how it is found again and why it is deleted
    // with the store.
    if (auto* existing = store.findChild<ViewerColorSample*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ViewerColorSample(store);
}

ViewerColorSample::ViewerColorSample(EditorStore& store)
    : QObject(&store)
{
}

void ViewerColorSample::request(QObject* requester, Take take)
{
    m_requester = requester;
    m_take = std::move(take);
    // A null requester or an empty callback leaves nothing waiting.
    setWaiting(requester && m_take);
}

void ViewerColorSample::cancel()
{
    m_requester = nullptr;
    m_take = {};
    setWaiting(false);
}

bool ViewerColorSample::deliver(const QImage& picture, QPoint pixel)
{
    if (!m_waiting)
        return false;
    const std::optional<QColor> mean = patchMean(picture, pixel);
    if (!mean)
        return false;
    // The request is cleared before the callback runs, so a new request made inside it survives.
    const Take take = std::move(m_take);
    const bool present = !m_requester.isNull();
    cancel();
    if (present && take)
        take(*mean);
    return true;
}

std::optional<QColor> ViewerColorSample::patchMean(const QImage& picture, QPoint centre, int size)
{
    if (picture.isNull() || !picture.rect().contains(centre) || size < 1)
        return std::nullopt;
    const int half = size / 2;
    // At (0, 0) with size 5 the square starts at (-2, -2) and clips to 3 × 3, so the sums are
    // divided by 9.
    const QRect patch = QRect(centre.x() - half, centre.y() - half, size, size).intersected(picture.rect());
    // Pixels are read whatever the picture's format, at 16 bits a channel.
    const QImage part = picture.copy(patch).convertToFormat(QImage::Format_RGBA64);
    double r = 0, g = 0, b = 0;
    const int n = part.width() * part.height();
    for (int y = 0; y < part.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            r += row[x].red();
            g += row[x].green();
            b += row[x].blue();
        }
    }
    return QColor::fromRgba64(quint16(std::lround(r / n)), quint16(std::lround(g / n)), quint16(std::lround(b / n)));
}

void ViewerColorSample::setWaiting(bool waiting)
{
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    Q_EMIT waitingChanged(waiting);
}

} // namespace oryn
