#include "Views/Components/FittingScrollArea.h"

#include "Core/Style/ZODColor.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace oryn {

FittingScrollArea::FittingScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAlignment(Qt::AlignCenter);
    // The panel kit's thin dark bars, set on the bars alone: a sheet on the area
    // would reach into the panel it holds.
    const QColor tone = ZODColor::textSecondary();
    const QString handle = QStringLiteral("rgba(%1,%2,%3,110)").arg(tone.red()).arg(tone.green()).arg(tone.blue());
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:8px;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:3px;min-height:20px;}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
                       "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
            .arg(handle));
    horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal{background:transparent;height:8px;}"
                       "QScrollBar::handle:horizontal{background:%1;border-radius:3px;min-width:20px;}"
                       "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0;}"
                       "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}")
            .arg(handle));
}

int FittingScrollArea::barExtent() const
{
    return verticalScrollBar()->sizeHint().width();
}

QSize FittingScrollArea::fitted(QSize whole, QSize room, int bar)
{
    if (whole.height() <= room.height() && whole.width() <= room.width())
        return whole;
    const int beside = whole.height() > room.height() ? bar : 0;
    return QSize(std::min(whole.width() + beside, room.width()), std::min(whole.height(), room.height()))
        .expandedTo(QSize(0, 0));
}

QSize FittingScrollArea::sizeHint() const
{
    const QWidget* content = widget();
    if (!content)
        return {0, 0};
    return widgetResizable() ? content->sizeHint().expandedTo(content->minimumSizeHint()) : content->size();
}

QSize FittingScrollArea::minimumSizeHint() const
{
    // Any room will do: what does not fit scrolls.
    return {0, 0};
}

void FittingScrollArea::keyPressEvent(QKeyEvent* event)
{
    // Arrow and page keys belong to the panel's controls and then to the window's
    // commands, as they did before the panel could scroll.
    event->ignore();
}

} // namespace oryn
