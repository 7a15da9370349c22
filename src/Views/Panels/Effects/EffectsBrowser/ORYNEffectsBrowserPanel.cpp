/*
 * Shows the effects catalogue as tabs, categories and a search field over a grid of tiles, and
 * hands the id of a clicked tile to the caller. Tab, category and search text make up the whole
 * filter, and a change to one of them ends in rebuild(), which restyles the buttons and makes the
 * tiles anew. A tab change runs rebuildCategories() first, because the categories depend on the
 * tab and rebuild() marks the chosen one among the buttons it finds.
 */
#include "Views/Panels/Effects/EffectsBrowser/ORYNEffectsBrowserPanel.h"

#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/CatalogueBrowserKit.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
namespace Browser = CatalogueBrowserKit;

// The base reads its fields before `effect` is moved into the member, an order the language fixes,
// as bases are initialised first. An id without an action leaves the tile disabled, so it emits no
// click; one of kind `panel` stays live and shows its note as the tooltip.
EffectTile::EffectTile(EffectEntry effect, QWidget* parent)
    : CatalogueTile(effect.name, effect.category, effect.icon, std::nullopt, parent)
    , m_effect(std::move(effect))
{
    const std::optional<EffectBrowserAction> action = EffectsBrowserCatalogue::action(m_effect.id);
    if (!action) {
        setEnabled(false);
        setToolTip(m_effect.name + QStringLiteral(" cannot be applied: nothing in this build draws it."));
    } else if (action->kind == EffectBrowserAction::Kind::panel) {
        setToolTip(action->note);
    }
}

ORYNEffectsBrowserPanel::ORYNEffectsBrowserPanel(Apply onApplyEffect, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_onApply(std::move(onApplyEffect))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("effectsBrowserPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(540, 480));
    Kit::fill(this, ZODColor::ink1());
    column->addWidget(
        Browser::header(this, QStringLiteral("sparkles.rectangle.stack"), QStringLiteral("Effects Browser"), &m_close));

    auto* tabs = new QWidget(this);
    Kit::fill(tabs, ZODColor::ink2());
    QHBoxLayout* tabRow = Kit::row(tabs, {}, 0);
    // The buttons are appended in the order of allCases(), which rebuild() relies on to match
    // button i with tab i.
    for (EffectBrowserTab tab : allCases<EffectBrowserTab>()) {
        auto* button = new QPushButton(rawValue(tab), tabs);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A tab: a screen reader hears its name and whether it is the one shown.
        button->setCheckable(true);
        button->setAccessibleName(rawValue(tab));
        button->setAccessibleDescription(QStringLiteral("Tab"));
        connect(button, &QPushButton::clicked, this, [this, tab] { selectTab(tab); });
        tabRow->addWidget(button, 1);
        m_tabButtons.append(button);
    }
    column->addWidget(tabs);
    column->addWidget(Kit::divider(ZODColor::ink4(), this));
    column->addWidget(Browser::searchRow(this, QStringLiteral("Search effects\u2026"), &m_search, &m_clear));
    column->addWidget(Kit::divider(ZODColor::ink4(), this));
    column->addWidget(Browser::content(this, 110, &m_categoryList, &m_grid, &m_gridLayout), 1);
    column->addWidget(Kit::divider(ZODColor::ink4(), this));
    column->addWidget(Browser::footer(this, QStringLiteral("Double-click or press Return to apply to selected clip")));

    // The placeholder spans the grid while nothing passes the filters.
    m_empty = new QWidget(m_grid);
    QVBoxLayout* empty = Kit::column(m_empty, QMargins(0, 32, 0, 0), 8);
    empty->addWidget(new SymbolView(QStringLiteral("sparkles"), 22, ZODColor::textSecondary(), m_empty), 0,
                     Qt::AlignHCenter);
    empty->addWidget(Kit::label(QStringLiteral("No effects found"), 11, ORYNFontWeight::regular,
                                ZODColor::textSecondary(), false, m_empty),
                     0, Qt::AlignHCenter);
    // It keeps cell (0, 0) even while hidden. The first tile shares that cell, so rebuild() shows
    // the placeholder only when there are no tiles.
    m_gridLayout->addWidget(m_empty, 0, 0, 1, Browser::kColumns);

    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    // textChanged fires for text set from code as well as typed text, so emptying the field either
    // way brings the tiles back.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    // These come last because they read the category list, the grid, the placeholder and the
    // search field made above.
    rebuildCategories();
    rebuild();
}

// The category is reset because one chosen in the old tab may not exist in the new one. The search
// text is left alone and goes on narrowing the new tab.
void ORYNEffectsBrowserPanel::selectTab(EffectBrowserTab tab)
{
    m_tab = tab;
    m_category = QStringLiteral("All");
    rebuildCategories();
    rebuild();
}

// Takes the name as it comes, without checking it against the tab's categories.
void ORYNEffectsBrowserPanel::selectCategory(const QString& category)
{
    m_category = category;
    rebuild();
}

void ORYNEffectsBrowserPanel::rebuildCategories()
{
    // deleteLater() frees a button only once control is back in the event loop, so each is hidden
    // now and does not show among its successors.
    for (QPushButton* button : std::as_const(m_categoryButtons)) {
        m_categoryList->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_categoryButtons.clear();
    // The stretch under the buttons goes too; it is added again after them.
    while (QLayoutItem* item = m_categoryList->takeAt(0))
        delete item;
    for (const QString& category : EffectsBrowserCatalogue::categories(m_tab)) {
        QPushButton* button = Browser::categoryButton(category, m_categoryList->parentWidget());
        connect(button, &QPushButton::clicked, this, [this, category] { selectCategory(category); });
        m_categoryList->addWidget(button);
        m_categoryButtons.append(button);
    }
    m_categoryList->addStretch(1);
}

// Tab and category buttons are only restyled, while the tiles are all replaced, even for one typed
// letter.
void ORYNEffectsBrowserPanel::rebuild()
{
    const QList<EffectBrowserTab> tabs = allCases<EffectBrowserTab>();
    for (qsizetype i = 0; i < m_tabButtons.size(); ++i) {
        const bool on = tabs.value(i) == m_tab;
        QPushButton* button = m_tabButtons[i];
        // A click toggles a checkable button by itself, so pressing the current tab would uncheck
        // it; setting the state here puts it back.
        button->setChecked(on);
        button->setFont(ORYNType::systemFont(11, on ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        using Kit::SheetColour;
        Kit::styleLook(
            button,
            {.normal = {
                 .text = on ? ZODColor::primary() : ZODColor::textSecondary(),
                 .fill = on ? SheetColour(ZODColor::withOpacity(ZODColor::primary(), 0.1)) : SheetColour::transparent(),
                 .edge = Kit::SheetEdge::nothing(),
                 .bottomEdge = Kit::SheetEdge(2, on ? SheetColour(ZODColor::primary()) : SheetColour::transparent()),
                 .padding = {8, 0, 6, 0}}});
    }
    for (QPushButton* button : std::as_const(m_categoryButtons))
        Browser::styleCategory(button, Browser::categoryOf(button) == m_category, Qt::white);
    // Deleted once the current event is done (a tile's own click may rebuild).
    for (EffectTile* tile : std::as_const(m_tiles)) {
        m_gridLayout->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const QList<EffectEntry> shown = EffectsBrowserCatalogue::filtered(m_tab, m_category, m_search->text());
    m_empty->setVisible(shown.isEmpty());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto* tile = new EffectTile(shown[i], m_grid);
        // The id is copied into the handler because `shown` is gone by the time a click comes.
        connect(tile, &QPushButton::clicked, this, [this, id = shown[i].id] {
            if (m_onApply)
                m_onApply(id);
        });
        // Tiles fill row by row: with three columns, index 7 would land in row 2, column 1, both
        // counted from 0.
        m_gridLayout->addWidget(tile, int(i / Browser::kColumns), int(i % Browser::kColumns));
        m_tiles.append(tile);
    }
}

} // namespace oryn
