#pragma once

#include "Core/Style/ORYNType.h"

#include <QAbstractButton>
#include <QColor>

namespace oryn {

/// How an AI tab button draws itself: a rounded face with an optional outline,
/// an optional leading dot, a symbol beside or above its title, and an optional
/// trailing word. A disabled button is drawn without colour.
struct AITabButtonLook {
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    double borderWidth = 0;
    double radius = 4;
    QString symbol;
    double symbolSize = 11;
    QColor symbolColor;
    double textSize = 9;
    ORYNFontWeight weight = ORYNFontWeight::semibold;
    QColor textColor;
    /// Symbol above the title, both centred; otherwise one row, leading.
    bool stacked = false;
    /// Centre a row's content instead of leading it.
    bool centred = false;
    int vPad = 4;
    int hPad = 8;
    /// A 6-point dot before the row's content, when valid.
    QColor dot;
    QString trailing;
    QColor trailingColor;
    double trailingSize = 8;
    /// A fixed height (0: from the content).
    int height = 0;
    /// A row's title wraps onto as many lines as it needs instead of being cut.
    bool wrap = false;
    /// A small busy mark in the top-trailing corner, in the symbol's colour.
    bool busy = false;
};

/// A flat button painted with QPainter after its AITabButtonLook.
class AITabButton : public QAbstractButton {
    Q_OBJECT
public:
    AITabButton(const QString& title, AITabButtonLook look, QWidget* parent = nullptr);

    const AITabButtonLook& look() const { return m_look; }
    void setLook(AITabButtonLook look);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_look.wrap && !m_look.stacked; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    /// The width a row's title may take in a button `width` wide.
    double titleWidth(double width) const;

    AITabButtonLook m_look;
    bool m_hovered = false;
};

} // namespace oryn
