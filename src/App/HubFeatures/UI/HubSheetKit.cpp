/*
 * Builds the widgets and text limits that ORYNActivityCenter and ORYNApprovalInbox share, so both
 * sheets look and scroll alike. The functions keep no state: each returns a new widget or adjusts
 * the one it is given. A sheet calls closeButton, emptyState and quietScroll while it is being
 * built, and insertShown each time it refills its list.
 */
#include "App/HubFeatures/UI/HubSheetKit.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oryn::HubSheetKit {

QAbstractButton* closeButton(std::function<void()> onClose, QWidget* parent)
{
    QAbstractButton* button = EditorChrome::symbolButton(QStringLiteral("xmark"), 11, ZODColor::ink5(),
                                                         QStringLiteral("Close"), std::move(onClose), parent);
    button->setFixedSize(24, 24);
    return button;
}

QWidget* emptyState(const QString& symbol, double symbolSize, const QColor& symbolColor, const QString& title,
                    const QString& text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = PanelKit::column(box, {40, 0, 40, 0}, 8);
    // This stretch and the equal one at the end keep the column vertically centred at whatever
    // height the sheet gives it.
    column->addStretch(1);
    column->addWidget(new SymbolView(symbol, symbolSize, symbolColor, box), 0, Qt::AlignHCenter);
    QLabel* head = PanelKit::label(title, 12, ORYNFontWeight::semibold, ZODColor::ink6());
    head->setAlignment(Qt::AlignHCenter);
    // ORYNApprovalInbox finds this label by its name to change the title later, so the two strings
    // must stay the same.
    head->setObjectName(QStringLiteral("emptyTitle"));
    column->addWidget(head);
    QLabel* body = PanelKit::label(text, 11, ORYNFontWeight::regular, ZODColor::ink5());
    body->setAlignment(Qt::AlignHCenter);
    body->setWordWrap(true);
    column->addWidget(body);
    column->addStretch(1);
    return box;
}

QScrollArea* quietScroll(QWidget* content, QWidget* parent)
{
    QScrollArea* area = PanelKit::scrollArea(content, parent);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

void elide(QLabel* label, int width)
{
    const QString full = label->text();
    const QString shown = QFontMetrics(label->font()).elidedText(full, Qt::ElideRight, width);
    // The tooltip is set only when something was cut, so a text that fits does not repeat itself
    // on hover.
    if (shown != full) {
        label->setText(shown);
        label->setToolTip(full);
    }
    label->setMaximumWidth(width);
}

void wrapLines(QLabel* label, int lines, int width)
{
    label->setWordWrap(true);
    label->setMaximumWidth(width);
    const QFontMetrics metrics(label->font());
    // The cap follows the label's current font, so set the font first. With a line spacing of 13,
    // two lines give 13 * 2 + 2 = 28 pixels.
    label->setMaximumHeight(metrics.lineSpacing() * lines + 2);
}

void insertShown(QVBoxLayout* rows, int index, QWidget* widget)
{
    rows->insertWidget(index, widget);
    widget->show();
}

} // namespace oryn::HubSheetKit
