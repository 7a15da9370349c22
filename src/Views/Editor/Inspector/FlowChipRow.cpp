#include "Views/Editor/Inspector/FlowChipRow.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Inspector/InspectorKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

namespace oryn {

QString FlowChipRow::tooltip(const QString& item)
{
    return tr("Click to remove") + QStringLiteral(" \"") + item + QLatin1Char('"');
}

FlowChipRow::FlowChipRow(const QStringList& items, const QColor& color, std::function<void(const QString&)> onRemove,
                         QWidget* parent)
    : QScrollArea(parent)
    , m_items(items)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setMinimumHeight(20);

    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(4);
    const QColor fill = ZODColor::withOpacity(color, 0.75);
    for (const QString& item : items) {
        auto* chip = new InspectorFillButton(fill, 4, strip);
        chip->row()->setContentsMargins(4, 2, 4, 2);
        chip->row()->addWidget(inspectorText(item, 9, ZODColor::textPrimary(), chip, ORYNFontWeight::medium));
        chip->row()->addWidget(new SymbolView(QStringLiteral("xmark"), 7, ZODColor::textPrimary(), chip));
        chip->setToolTip(tooltip(item));
        connect(chip, &QAbstractButton::clicked, this, [onRemove, item] {
            if (onRemove)
                onRemove(item);
        });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    strip->adjustSize();
    setWidget(strip);
    strip->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setFixedHeight(std::max(20, strip->sizeHint().height()));
}

void FlowChipRow::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = horizontalScrollBar();
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // Forty points a notch, as a list scrolls; a touchpad's own pixels as they come.
    int step = 0;
    if (!pixels.isNull())
        step = pixels.x() != 0 ? pixels.x() : pixels.y();
    else
        step = (angle.x() != 0 ? angle.x() : angle.y()) / 3;
    const int before = bar->value();
    bar->setValue(before - step);
    if (bar->value() == before)
        event->ignore();
    else
        event->accept();
}

} // namespace oryn
