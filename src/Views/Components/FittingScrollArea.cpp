#include "Views/Components/FittingScrollArea.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKitLooks.h"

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
    QColor handleColour = tone;
    handleColour.setAlpha(110);
    const PanelKit::SheetColour handle = PanelKit::SheetColour::rgbaByte(handleColour);
    PanelKit::setSheet(verticalScrollBar(), PanelKit::scrollBarSheet({.handle = handle}));
    PanelKit::setSheet(horizontalScrollBar(), PanelKit::scrollBarSheet({.axis = Qt::Horizontal, .handle = handle}));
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
