/*
 * Lays out the project browser's template strip, with one button card for each entry of
 * ProjectTemplates::all(). A click on a card goes to a handler holding that card's kind, which
 * calls the one callback the cards share. The cards sit in a strip inside a horizontal scroll area
 * whose fixed height is tied to the card height. No selection is stored; a card changes its look
 * only while the pointer is over it.
 */
#include "App/Launch/UI/ProjectTemplatesRow.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oryn {

namespace {

// The colours come from the caller: the aspect chip is tinted with the primary colour, the
// frame-rate chip stays neutral.
QLabel* chip(const QString& text, const QColor& textColor, const QColor& fill, const QColor& border, QWidget* parent)
{
    auto* label = PanelKit::label(text, 9, ORYNFontWeight::semibold, textColor, false, parent);
    PanelKit::styleLook(
        label, {.normal = {.fill = fill, .edge = PanelKit::SheetEdge(1, border), .radius = 4, .padding = {1, 5}}});
    return label;
}

// One card: 200 × 100 of content inside 12 points of margin, the whole card one button.
class TemplateCard : public QAbstractButton {
public:
    TemplateCard(const ProjectTemplateCard& card, QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("templateCard"));
        setForegroundRole(QPalette::WindowText); // its labels keep their own colours
        // All cards share one object name, so this property is what tells them apart.
        setProperty("template", rawValue(card.kind));
        setAccessibleName(card.title);
        setCursor(Qt::PointingHandCursor);
        // 200 + 2 × 12 wide and 100 + 2 × 12 high, so a change to the margins below needs a change
        // here. The scroll area's height depends on the 124 too.
        setFixedSize(224, 124);
        auto* col = PanelKit::column(this, {12, 12, 12, 12}, 8);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new SymbolView(card.symbol, 16, ZODColor::primary(), this));
        head->addWidget(PanelKit::label(card.title, 12, ORYNFontWeight::semibold, ZODColor::ink6(), false, this));
        head->addStretch(1);
        col->addLayout(head);
        auto* description =
            PanelKit::label(card.description, 10, ORYNFontWeight::regular, ZODColor::ink5(), false, this);
        description->setWordWrap(true);
        // Room for two lines and 2 to spare: a line spacing of 13 gives 28. A longer description
        // is cut off, so the chips keep their place.
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
        col->addWidget(description);
        auto* chips = new QHBoxLayout;
        chips->setSpacing(4);
        chips->addWidget(chip(card.aspectChip(), ZODColor::ink6(), ZODColor::withOpacity(ZODColor::primary(), 0.2),
                              ZODColor::withOpacity(ZODColor::primary(), 0.5), this));
        chips->addWidget(chip(card.frameRateChip(), ZODColor::ink5(), ZODColor::ink2(), ZODColor::ink4(), this));
        chips->addStretch(1);
        col->addLayout(chips);
        col->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen of width 1 is centred on its path, hence the half-pixel inset below: at 224 wide
        // the path runs from 0.5 to 223.5 and the border fills 0 to 224 without being clipped.
        p.setPen(QPen(underMouse() ? ZODColor::withOpacity(ZODColor::primary(), 0.6) : ZODColor::ink4(), 1));
        p.setBrush(ZODColor::ink2());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    // The border colour depends on underMouse(), so entering and leaving must each ask for a
    // repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

} // namespace

ProjectTemplatesRow::ProjectTemplatesRow(std::function<void(ProjectTemplate)> onSelect, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProjectTemplatesRow"));
    auto* col = PanelKit::column(this, {}, 8);
    auto* head = new QHBoxLayout;
    QFont caption = ORYNType::systemFont(10, ORYNFontWeight::semibold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    head->addWidget(PanelKit::label(QStringLiteral("TEMPLATES"), caption, ZODColor::ink5(), this));
    head->addStretch(1);
    head->addWidget(PanelKit::label(QStringLiteral("Click any to start with module + workspace preset applied"), 10,
                                    ORYNFontWeight::regular, ZODColor::ink5(), false, this));
    col->addLayout(head);
    // Created without a parent; the scroll area takes ownership in setWidget().
    auto* strip = new QWidget;
    auto* cards = PanelKit::row(strip, {}, 12);
    // One shared copy of the callback serves every card and lives as long as the handlers that
    // hold it.
    auto select = std::make_shared<std::function<void(ProjectTemplate)>>(std::move(onSelect));
    for (const ProjectTemplateCard& card : ProjectTemplates::all()) {
        auto* button = new TemplateCard(card, strip);
        // Captures the kind by value, so the handler does not depend on the loop's reference.
        connect(button, &QAbstractButton::clicked, this, [select, kind = card.kind] {
            if (*select)
                (*select)(kind);
        });
        cards->addWidget(button);
    }
    // Takes up the spare width, keeping the cards together at the left in a wide window.
    cards->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(strip);
    // Must follow setWidget(), which turns background filling on for the widget it is given.
    strip->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A window too narrow for every card (1366 px wide and less) scrolls the row
    // sideways: the bar shows then, below the cards, in room kept for it.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The card's 124 plus 2, plus the bar's height whether or not it shows, so the row does not
    // jump when the bar appears. A bar of 14 gives 140.
    scroll->setFixedHeight(126 + scroll->horizontalScrollBar()->sizeHint().height());
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->viewport()->setAutoFillBackground(false);
    col->addWidget(scroll);
}

} // namespace oryn
