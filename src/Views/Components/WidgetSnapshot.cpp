/*
 * Settles a widget's size, style and layout, then draws it into an image, so it need not have been
 * shown.
 */
#include "Views/Components/WidgetSnapshot.h"

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QWidget>

namespace oryn {

QImage WidgetSnapshot::render(QWidget* widget, qreal dpr, const QColor& background)
{
    if (widget->size().isEmpty() || !widget->testAttribute(Qt::WA_Resized))
        widget->resize(widget->sizeHint().expandedTo(widget->minimumSizeHint()).expandedTo(QSize(1, 1)));
    widget->ensurePolished();
    if (QLayout* l = widget->layout())
        l->activate();
    // Delivers the events posted so far in this thread, so that queued layout work is done before
    // the drawing.
    QCoreApplication::sendPostedEvents();
    // A 100 by 40 widget at 2.0 gets 200 by 80 pixels; the ratio set next keeps painting in widget
    // coordinates.
    QImage image(widget->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(background);
    QPainter p(&image);
    widget->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool WidgetSnapshot::savePng(QWidget* widget, const QString& path, qreal dpr, const QColor& background)
{
    return render(widget, dpr, background).save(path, "PNG");
}

} // namespace oryn
