#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace oryn {

/// Renders a widget offscreen (no display needed) for review and for pixel checks.
struct WidgetSnapshot {
    /// Lays the widget out at its size hint when it has no size yet, then renders it
    /// (children included) on `background` at `devicePixelRatio`.
    static QImage render(QWidget* widget, qreal devicePixelRatio = 2.0, const QColor& background = Qt::transparent);
    /// Renders and writes a PNG; false when the file cannot be written.
    static bool savePng(QWidget* widget, const QString& path, qreal devicePixelRatio = 2.0,
                        const QColor& background = Qt::transparent);
};

} // namespace oryn
