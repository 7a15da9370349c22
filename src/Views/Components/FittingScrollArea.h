#pragma once

#include <QScrollArea>

namespace oryn {

/// A see-through scroll area for a panel or sheet whose room is decided by the
/// screen, not by the panel: it asks for its content's whole size and scrolls the
/// content inside when it is given less. A plain QScrollArea caps its size hint at
/// a few dozen lines of text, which would shrink a panel that fits; this one does
/// not. It takes no focus and leaves keys to the panel and the window behind it
/// (Tab to a control out of sight still scrolls it into view); the mouse wheel and
/// the bar scroll it.
class FittingScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FittingScrollArea(QWidget* parent = nullptr);

    /// The width of the vertical bar when it shows.
    int barExtent() const;
    /// The size of content of size `whole` inside `room`: all of it where it fits;
    /// otherwise no more than the room, `bar` wider (where there is room) when it
    /// scrolls down, so the bar does not cover its right edge.
    static QSize fitted(QSize whole, QSize room, int bar);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace oryn
