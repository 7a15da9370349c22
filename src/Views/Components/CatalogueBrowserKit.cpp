/*
 * Builds the fixed parts of a catalogue browser as plain Qt widgets and leaves filling and wiring
 * them to the caller. The builders return a finished bar or area for the caller to place, and hand
 * the inner widgets it must reach back through pointer parameters. Those pointers are written
 * without a check, so they must not be null. The functions keep no state between calls: the search
 * field drives its own clear button, and a category button carries its category as a property that
 * categoryOf() reads back.
 */
#include "Views/Components/CatalogueBrowserKit.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn::CatalogueBrowserKit {

namespace Kit = PanelKit;

namespace {

// Hides both bars by policy, which leaves the area scrollable by wheel or touchpad. content()
// wraps the list and the grid separately, so their positions stay independent.
QScrollArea* quietScroller(QWidget* content, QWidget* parent)
{
    QScrollArea* area = Kit::scrollArea(content, parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

} // namespace

QWidget* header(QWidget* parent, const QString& symbol, const QString& title, QPushButton** close)
{
    QHBoxLayout* head = nullptr;
    QWidget* bar = Kit::bar(parent, QMargins(16, 12, 16, 12), 8, &head);
    Kit::fill(bar, ZODColor::ink3());
    head->addWidget(new SymbolView(symbol, 13, ZODColor::primary(), bar));
    head->addWidget(Kit::label(title, 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, bar));
    // The stretch takes the spare width and so pins the close button to the right edge. The caller
    // connects that button; nothing here closes anything.
    head->addStretch(1);
    *close = Kit::symbolButton(QStringLiteral("xmark"), 11, ZODColor::textSecondary(), bar);
    (*close)->setAccessibleName(QStringLiteral("Close"));
    head->addWidget(*close);
    return bar;
}

QWidget* searchRow(QWidget* parent, const QString& placeholder, QLineEdit** field, QPushButton** clear)
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = Kit::bar(parent, QMargins(12, 8, 12, 8), 8, &row);
    Kit::fill(bar, ZODColor::ink2());
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), bar));
    auto* edit = new QLineEdit(bar);
    edit->setPlaceholderText(placeholder);
    edit->setFont(ORYNType::systemFont(11));
    edit->setFrame(false);
    Kit::styleBareLineEdit(edit, ZODColor::textPrimary());
    row->addWidget(edit, 1);
    QPushButton* button = Kit::symbolButton(QStringLiteral("xmark.circle.fill"), 10, ZODColor::textSecondary(), bar);
    button->setAccessibleName(QStringLiteral("Clear Search"));
    // textChanged does not fire for the empty text the field starts with, so the button has to be
    // hidden by hand first.
    button->hide();
    row->addWidget(button);
    // Clearing the field emits textChanged, which in turn hides this button through the connection
    // below; no separate reset is needed.
    QObject::connect(button, &QPushButton::clicked, edit, &QLineEdit::clear);
    QObject::connect(edit, &QLineEdit::textChanged, button,
                     [button](const QString& text) { button->setVisible(!text.isEmpty()); });
    *field = edit;
    *clear = button;
    return bar;
}

QWidget* content(QWidget* parent, int listWidth, QVBoxLayout** list, QWidget** grid, QGridLayout** gridLayout)
{
    auto* whole = new QWidget(parent);
    QHBoxLayout* row = Kit::row(whole, {}, 0);
    auto* categories = new QWidget(whole);
    Kit::fill(categories, ZODColor::ink2());
    *list = Kit::column(categories, QMargins(8, 8, 8, 8), 1);
    QScrollArea* listScroller = quietScroller(categories, whole);
    // The list keeps its width while the grid's scroller, added with stretch 1, absorbs any change
    // in the browser's width.
    listScroller->setFixedWidth(listWidth);
    row->addWidget(listScroller);
    row->addWidget(Kit::divider(ZODColor::ink4(), whole, Qt::Vertical));
    auto* tiles = new QWidget(whole);
    Kit::fill(tiles, ZODColor::ink1());
    auto* layout = new QGridLayout(tiles);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    // With few tiles the rows stay at the top instead of spreading over the full height.
    layout->setAlignment(Qt::AlignTop);
    // Equal stretch lets the columns share spare width evenly, even when a row holds fewer than
    // kColumns tiles.
    for (int c = 0; c < kColumns; ++c)
        layout->setColumnStretch(c, 1);
    row->addWidget(quietScroller(tiles, whole), 1);
    *grid = tiles;
    *gridLayout = layout;
    return whole;
}

QPushButton* categoryButton(const QString& category, QWidget* parent)
{
    // "&" would mark a shortcut letter and disappear from the label.
    auto* button = new QPushButton(QString(category).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    // Keeps the unescaped name: "A & B" is labelled "A && B", so the label cannot serve as a key.
    button->setProperty("category", category);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString categoryOf(const QPushButton* button)
{
    return button->property("category").toString();
}

// Sets font and look for both states, so it can be called again on the same button whenever the
// selection moves. categoryButton() does not call it; the caller has to, also for the button that
// loses the selection.
void styleCategory(QPushButton* button, bool selected, const QColor& selectedText)
{
    button->setFont(ORYNType::systemFont(11, selected ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
    Kit::styleLook(button,
                   {.normal = {.text = selected ? selectedText : ZODColor::textSecondary(),
                               .fill = selected ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::primary(), 0.7))
                                                : Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 4,
                               .padding = {4, 12},
                               .alignLeft = true}});
}

QWidget* footer(QWidget* parent, const QString& hint)
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = Kit::bar(parent, QMargins(12, 8, 12, 8), 8, &row);
    Kit::fill(bar, ZODColor::ink2());
    row->addWidget(new SymbolView(QStringLiteral("hand.tap.fill"), 10, ZODColor::textSecondary(), bar));
    QLabel* text = Kit::label(hint, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, bar);
    // A long hint wraps within the stretch beside the symbol rather than forcing the bar wider.
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return bar;
}

} // namespace oryn::CatalogueBrowserKit
