/*
 * Turns a left press followed by a long enough move into a copy drag carrying the identifier as
 * text: press() stores the start point, and move() checks it and uses it up.
 */
#include "Views/Editor/Browser/ORYNOptionalAssetDragModifier.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace oryn {

void ORYNOptionalAssetDragModifier::press(const QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
}

bool ORYNOptionalAssetDragModifier::move(QWidget* source, const QMouseEvent* event)
{
    if (!m_assetID || !m_pressAt || !(event->buttons() & Qt::LeftButton))
        return false;
    if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return false;
    // Cleared before exec(), which blocks until the drop, so later moves cannot start a second
    // drag from the same press.
    m_pressAt.reset();
    auto* drag = new QDrag(source);
    drag->setMimeData(makeMimeData(*m_assetID));
    drag->exec(Qt::CopyAction);
    return true;
}

QMimeData* ORYNOptionalAssetDragModifier::makeMimeData(const QString& assetID)
{
    auto* mime = new QMimeData;
    mime->setText(assetID);
    return mime;
}

} // namespace oryn
