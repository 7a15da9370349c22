#include "Views/Editor/Timeline/Panel/PanelKit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPalette>
#include <QWidget>

namespace oryn::PanelKit {

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // A strip may rebuild from a click on one of its own buttons, so the
            // old widgets go once the event that triggered it has finished.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* inner = item->layout())
            clear(inner);
        delete item;
    }
}

QLabel* label(const QString& text, double size, ORYNFontWeight weight, QColor color, bool monospaced,
              const QString& tooltip)
{
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(ORYNType::systemFont(size, weight, monospaced));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    if (!tooltip.isEmpty())
        l->setToolTip(tooltip);
    return l;
}

QHBoxLayout* row(QWidget* owner, QMargins margins, int spacing)
{
    auto* l = new QHBoxLayout(owner);
    l->setContentsMargins(margins);
    l->setSpacing(spacing);
    return l;
}

QVBoxLayout* column(QWidget* owner, QMargins margins, int spacing)
{
    auto* l = new QVBoxLayout(owner);
    l->setContentsMargins(margins);
    l->setSpacing(spacing);
    return l;
}

void fill(QWidget* widget, const QColor& color)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
}

} // namespace oryn::PanelKit
