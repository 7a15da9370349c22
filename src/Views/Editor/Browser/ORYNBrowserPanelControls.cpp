// The browser panel's header row, filter row, keyword chips and empty states.

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/BrowserChoices.h"
#include "Media/Browser/BrowserDisplayPipeline.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/ORYNToolbarButton.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Browser/LazyTileGrid.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

using namespace PanelKit;

namespace {

// The last argument is the pixel ratio, fixed at 2.0 because there is no widget here to ask;
// pixmaps set directly on labels use devicePixelRatioF() instead.
QIcon symbolIcon(const QString& name, double size, const QColor& color)
{
    return QIcon(OrynSymbols::pixmap(name, size, color, 2.0));
}

QToolButton* iconButton(QWidget* parent, const QString& symbol, double size, const QColor& color)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(symbolIcon(symbol, size, color));
    // The icon area is two larger than the symbol, so a symbol of 10 gets 12 by 12. Fractions of
    // the size are cut off by the conversion to int.
    b->setIconSize(QSize(int(size) + 2, int(size) + 2));
    PanelKit::styleFlatButton(b, 0);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, const QFont& font, const QColor& color)
{
    auto* l = new QLabel(text, parent);
    // Plain text keeps QLabel from detecting markup, so characters such as angle brackets appear
    // as written.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    PanelKit::styleBareText(l, color);
    return l;
}

struct TypePill {
    const char* title;
    // Has to match the raw value of an NLEMediaAssetType, since syncFilterBlock compares the two
    // strings to find the active pill.
    const char* raw;
};
// The order here is the order on screen and also the index into m_typePills; syncFilterBlock pairs
// the two by position, so pills must be added in just this order.
constexpr TypePill kTypePills[] = {{"All", ""}, {"Video", "video"}, {"Audio", "audio"}, {"Image", "image"}};

} // namespace

// Creates the header's widgets and connections once; what depends on state, such as visibility,
// mode buttons and sort text, is left to syncHeader. The row must already belong to a widget's
// layout, because parentWidget() supplies the parent for the new widgets.
void ORYNBrowserPanel::buildHeader(QHBoxLayout* row)
{
    m_searchCapsule = new QWidget(row->parentWidget());
    m_searchCapsule->setObjectName(QStringLiteral("searchCapsule"));
    auto* capsule = new QHBoxLayout(m_searchCapsule);
    capsule->setContentsMargins(8, 4, 8, 4);
    capsule->setSpacing(4);
    m_magnifier = iconButton(m_searchCapsule, QStringLiteral("magnifyingglass"), 10, ZODColor::textDisabled());
    m_magnifier->setToolTip(QStringLiteral("Search"));
    m_magnifier->setAccessibleName(QStringLiteral("Search"));
    connect(m_magnifier, &QToolButton::clicked, this, [this] { openSearch(); });
    capsule->addWidget(m_magnifier);
    m_search = new QLineEdit(m_searchCapsule);
    m_search->setPlaceholderText(QStringLiteral("Filter\u2026"));
    m_search->setFont(ORYNType::systemFont(10));
    m_search->setFrame(false);
    PanelKit::styleBareLineEdit(m_search, ZODColor::textPrimary());
    // textEdited fires for typing but not for setText, so syncHeader can write the filter text
    // into the field without calling setFilterText again.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) { setFilterText(t); });
    // Return only gives up the focus; the text stays in force.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_search->clearFocus(); });
    capsule->addWidget(m_search, 1);
    m_clear = iconButton(m_searchCapsule, QStringLiteral("xmark.circle.fill"), 10, ZODColor::textDisabled());
    m_clear->setToolTip(QStringLiteral("Clear"));
    connect(m_clear, &QToolButton::clicked, this, [this] { setFilterText(QString()); });
    capsule->addWidget(m_clear);
    row->addWidget(m_searchCapsule);
    row->addStretch(1);

    // Stays empty here; syncHeader fills it and replaces the buttons whenever the view mode
    // changes.
    m_modeButtons = new QHBoxLayout;
    m_modeButtons->setSpacing(8);
    row->addLayout(m_modeButtons);

    m_sortButton = new QToolButton(row->parentWidget());
    m_sortButton->setPopupMode(QToolButton::InstantPopup);
    m_sortButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sortButton->setFont(ORYNType::systemFont(9));
    m_sortButton->setIcon(symbolIcon(QStringLiteral("arrow.up.arrow.down"), 9, ZODColor::textSecondary()));
    m_sortButton->setIconSize(QSize(10, 10));
    m_sortButton->setStyleSheet(buttonStyle(ZODColor::bgHover(), ZODColor::textSecondary(), 4, 4, 4));
    // The menu belongs to the button and lives as long as it does. Its entries are filled in by
    // syncHeader, which needs a menu to be present.
    m_sortButton->setMenu(new QMenu(m_sortButton));
    row->addWidget(m_sortButton);
}

// Builds the type pills, height slider, smart filter button and row count, without any state.
// syncFilterBlock later supplies their looks, texts and visibility, so it has to run before the
// row is shown properly.
void ORYNBrowserPanel::buildFilterRow(QHBoxLayout* row)
{
    QWidget* parent = row->parentWidget();
    // The chips keep their whole words: where the row cannot hold them beside the
    // smart filter they go on over a second line instead of being squeezed.
    auto* chips = new QWidget(parent);
    chips->setObjectName(QStringLiteral("typeChips"));
    auto* flow = new FlowLayout(4, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const TypePill& pill : kTypePills) {
        auto* b = new QPushButton(QString::fromUtf8(pill.title), chips);
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The click handler keeps its own QString copy, so it does not refer to the loop variable.
        const QString raw = QString::fromUtf8(pill.raw);
        connect(b, &QPushButton::clicked, this, [this, raw] { setTypeFilterRaw(raw); });
        m_typePills.append(b);
        flow->addWidget(b);
    }
    // The stretch gives the chips the spare width, which the flow layout needs to hold as many as
    // possible on the first line.
    row->addWidget(chips, 1);

    m_sliderBox = new QWidget(parent);
    m_sliderBox->setToolTip(QStringLiteral("Clip thumbnail height"));
    auto* sliderRow = new QHBoxLayout(m_sliderBox);
    sliderRow->setContentsMargins(0, 0, 0, 0);
    sliderRow->setSpacing(4);
    auto* small = new QLabel(m_sliderBox);
    small->setPixmap(OrynSymbols::pixmap(QStringLiteral("rectangle.compress.vertical"), 8, ZODColor::textDisabled(),
                                         devicePixelRatioF()));
    sliderRow->addWidget(small);
    m_slider = new QSlider(Qt::Horizontal, m_sliderBox);
    // The lower end lies beneath the 64 minimum that showTiles applies in grid mode, so there the
    // positions from 36 to 64 all look the same.
    m_slider->setRange(36, 100);
    // The steps apply to keys, wheel and page clicks; dragging can still land on values between
    // them, such as 37.
    m_slider->setSingleStep(4);
    m_slider->setPageStep(4);
    m_slider->setFixedWidth(56);
    m_slider->setAttribute(Qt::WA_MacMiniSize);
    // Connected after setRange on purpose: raising the minimum to 36 moves the slider from its
    // initial 0 and emits valueChanged, which would otherwise overwrite the stored height while
    // the panel is being built.
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { setThumbnailHeight(v); });
    sliderRow->addWidget(m_slider);
    auto* large = new QLabel(m_sliderBox);
    large->setPixmap(OrynSymbols::pixmap(QStringLiteral("rectangle.expand.vertical"), 8, ZODColor::textDisabled(),
                                         devicePixelRatioF()));
    sliderRow->addWidget(large);
    row->addWidget(m_sliderBox);

    m_smartButton = new QToolButton(parent);
    m_smartButton->setPopupMode(QToolButton::InstantPopup);
    m_smartButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_smartButton->setToolTip(QStringLiteral("Smart collection filter"));
    m_smartButton->setMenu(new QMenu(m_smartButton));
    m_smartButton->setIconSize(QSize(10, 10));
    row->addWidget(m_smartButton);

    m_count = label(parent, QString(), ORYNType::systemFont(9), ZODColor::textDisabled());
    row->addWidget(m_count);
}

// Builds the empty state shown when there are no assets at all. The widget is a child of the panel
// and is returned for the caller to place; syncContent switches its visibility.
QWidget* ORYNBrowserPanel::buildNoMedia()
{
    auto* w = new QWidget(this);
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(0, 40, 0, 0);
    box->setSpacing(12);
    auto* icon = new QLabel(w);
    icon->setPixmap(OrynSymbols::pixmap(QStringLiteral("photo.on.rectangle.angled"), 30, ZODColor::textDisabled(),
                                        devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    box->addWidget(icon);
    auto* title = label(w, QStringLiteral("No Media"), ORYNType::systemFont(12, ORYNFontWeight::semibold),
                        ZODColor::textSecondary());
    title->setAlignment(Qt::AlignCenter);
    box->addWidget(title);
    auto* hint = label(w, QStringLiteral("Drag files onto the timeline\nor use Import in the toolbar"),
                       ORYNType::systemFont(10), ZODColor::textDisabled());
    hint->setAlignment(Qt::AlignCenter);
    box->addWidget(hint);
    // Whether there is an import button is decided here, once, so the callback must be set before
    // this runs. The click handler relies on this check and does not test the callback again.
    if (m_callbacks.onImport) {
        m_importButton = new QPushButton(symbolIcon(QStringLiteral("plus"), 10, ZODColor::textPrimary()),
                                         QStringLiteral("Import Media\u2026"), w);
        m_importButton->setFont(ORYNType::systemFont(10, ORYNFontWeight::semibold));
        m_importButton->setStyleSheet(buttonStyle(ZODColor::accent(), ZODColor::textPrimary(), 8, 4, 12));
        m_importButton->setCursor(Qt::PointingHandCursor);
        connect(m_importButton, &QPushButton::clicked, this, [this] { m_callbacks.onImport(); });
        box->addWidget(m_importButton, 0, Qt::AlignHCenter);
    }
    // The trailing stretch takes up the free height and keeps the content at the top, beneath the
    // margin of 40.
    box->addStretch(1);
    return w;
}

// Builds the empty state for the case where assets exist but no row passes the filters. As with
// buildNoMedia, syncContent decides when it is visible.
QWidget* ORYNBrowserPanel::buildNoResults()
{
    auto* w = new QWidget(this);
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(0, 40, 0, 0);
    box->setSpacing(8);
    auto* icon = new QLabel(w);
    icon->setPixmap(
        OrynSymbols::pixmap(QStringLiteral("magnifyingglass"), 24, ZODColor::textDisabled(), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    box->addWidget(icon);
    auto* title = label(w, QStringLiteral("No Results"), ORYNType::systemFont(11, ORYNFontWeight::semibold),
                        ZODColor::textSecondary());
    title->setAlignment(Qt::AlignCenter);
    box->addWidget(title);
    auto* hint = label(w, QStringLiteral("Try a different search or clear the filter"), ORYNType::systemFont(10),
                       ZODColor::textDisabled());
    hint->setAlignment(Qt::AlignCenter);
    // Lets the hint break into several lines in a narrow panel instead of forcing a minimum width
    // on it.
    hint->setWordWrap(true);
    box->addWidget(hint);
    auto* clear = new QPushButton(QStringLiteral("Clear Filter"), w);
    clear->setObjectName(QStringLiteral("clearFilter"));
    clear->setFont(ORYNType::systemFont(10, ORYNFontWeight::semibold));
    clear->setStyleSheet(buttonStyle(Qt::transparent, ZODColor::accent(), 4, 2, 4));
    clear->setCursor(Qt::PointingHandCursor);
    // Only the search text: type, collection and keyword filters stay.
    connect(clear, &QPushButton::clicked, this, [this] {
        // Clearing the field in code does not emit textEdited, so the filter has to be reset by
        // the separate call that follows.
        m_search->clear();
        setFilterText(QString());
    });
    box->addWidget(clear, 0, Qt::AlignHCenter);
    box->addStretch(1);
    return w;
}

// Carries the search, view mode and sort state over to the header. The parts that are costly to
// rebuild remember what they last showed and are skipped while that is unchanged, so frequent
// calls are cheap.
void ORYNBrowserPanel::syncHeader()
{
    if (m_shownSearch.update(m_searchExpanded)) {
        m_magnifier->setIcon(symbolIcon(QStringLiteral("magnifyingglass"), 10,
                                        m_searchExpanded ? ZODColor::accent() : ZODColor::textDisabled()));
        PanelKit::styleOwnLook(m_searchCapsule,
                               {.normal = {.fill = m_searchExpanded ? PanelKit::SheetColour(ZODColor::bgHover())
                                                                    : PanelKit::SheetColour::transparent(),
                                           .radius = 4}});
        // An open search expands into the free width of the row; a closed one is held to its size
        // hint, so the capsule shrinks to the magnifier.
        m_searchCapsule->setSizePolicy(m_searchExpanded ? QSizePolicy::Expanding : QSizePolicy::Maximum,
                                       QSizePolicy::Preferred);
    }
    m_search->setVisible(m_searchExpanded);
    // Setting the same text again would move the cursor to the end and drop the selection and undo
    // history, which would disturb someone typing in the middle of the word.
    if (m_search->text() != m_filterText)
        m_search->setText(m_filterText);
    m_clear->setVisible(m_searchExpanded && !m_filterText.isEmpty());
    // Enabled only while the search is open, so that at other times the key is left to whatever
    // else handles it.
    m_escape->setEnabled(m_searchExpanded);

    const ORYNBrowserViewMode mode = m_bindings.viewMode.get();
    // The flag forces the first build, since the initial m_shownMode may happen to equal the
    // current mode and the comparison alone would then leave the row without buttons.
    if (!m_modeButtonsBuilt || mode != m_shownMode) {
        // takeAt hands over the layout item, which must be deleted here, but not its widget. The
        // widget is hidden at once and deleted later, because a click handler of one of these
        // buttons may still be running when the mode changes.
        while (QLayoutItem* item = m_modeButtons->takeAt(0)) {
            if (item->widget()) {
                item->widget()->hide();
                item->widget()->deleteLater();
            }
            delete item;
        }
        const std::tuple<const char*, const char*, ORYNBrowserViewMode> modes[] = {
            {"list.bullet", "List View", ORYNBrowserViewMode::list},
            {"square.grid.2x2", "Filmstrip View", ORYNBrowserViewMode::filmstrip},
            {"square.grid.3x3", "Grid View", ORYNBrowserViewMode::grid},
        };
        for (const auto& [icon, tip, m] : modes) {
            // A lambda cannot capture a structured binding before C++20, so the mode is copied
            // into an ordinary variable.
            const ORYNBrowserViewMode target = m;
            auto* b = new ORYNToolbarButton(
                QString::fromUtf8(icon), QString::fromUtf8(tip),
                [this, target] {
                    // The new mode has to be stored before refresh, which rereads it from the
                    // binding.
                    m_bindings.viewMode.set(target);
                    refresh();
                },
                std::nullopt, mode == target, QString(), m_scheduler, this);
            b->setObjectName(QString::fromUtf8(tip));
            m_modeButtons->addWidget(b);
        }
        m_shownMode = mode;
        m_modeButtonsBuilt = true;
    }

    // Key and direction are compared together, because a change of direction alone also has to
    // redraw the arrow in the menu.
    if (m_shownSort.update({sortKeyRaw(), sortAscending()})) {
        // A stored key that matches no known case shows as the name key in the button text and
        // tooltip.
        const std::optional<BrowserSortKey> key = enumFromRaw<BrowserSortKey>(QStringView(sortKeyRaw()));
        const QString keyName = rawValue(key.value_or(BrowserSortKey::name));
        m_sortButton->setText(keyName);
        m_sortButton->setToolTip(QStringLiteral("Sort by %1 \u2014 click to toggle direction").arg(keyName));
        QMenu* menu = m_sortButton->menu();
        menu->clear();
        // The menu is rebuilt in full, with an arrow on the key in force: up for ascending, down
        // for descending.
        for (BrowserSortKey k : allCases<BrowserSortKey>()) {
            const QString raw = rawValue(k);
            const bool current = raw == sortKeyRaw();
            QAction* a = menu->addAction(raw, this, [this, raw] { chooseSortKey(raw); });
            if (current)
                a->setIcon(symbolIcon(sortAscending() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                                      10, ZODColor::textPrimary()));
        }
    }
}

// Brings the filter row, legend and keyword chips up to date. It reads the panel's width, so it
// needs to run after a resize as well as after a change of filters or media.
void ORYNBrowserPanel::syncFilterBlock()
{
    // Depends on the assets rather than on the filtered rows: when a filter leaves nothing over,
    // the controls stay visible so that it can be undone.
    const bool shown = !m_assets.isEmpty() && !isTemplateSection(inputs().sidebarSection);
    m_filterBlock->setVisible(shown);
    m_legend->setVisible(shown);
    // The remembered values are left untouched on this path, so the next visible sync still
    // notices whatever changed in between.
    if (!shown)
        return;
    const std::optional<NLEMediaAssetType> type = BrowserDisplayPipeline::typeFilter(inputs());
    if (m_shownTypeFilter.update(type ? rawValue(*type) : QString())) {
        for (int i = 0; i < m_typePills.size(); ++i) {
            const QString raw = QString::fromUtf8(kTypePills[i].raw);
            // Exactly the pill whose raw value equals the current type is lit; with type video in
            // force, Video is active and Audio and Image are not.
            const bool active = raw.isEmpty() ? !type : (type && rawValue(*type) == raw);
            m_typePills[i]->setFont(
                ORYNType::systemFont(10, active ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
            m_typePills[i]->setStyleSheet(
                buttonStyle(active ? ZODColor::withOpacity(ZODColor::accent(), 0.85) : ZODColor::bgHover(),
                            active ? QColor(Qt::white) : ZODColor::textSecondary(), 4, 2, 6));
        }
    }
    const ORYNBrowserViewMode mode = m_bindings.viewMode.get();
    // Below this width the pills, the slider and the smart filter do not fit in one row.
    constexpr int kSliderMinimumWidth = 360;
    // List rows have a fixed height, so the slider would do nothing there. In the other modes it
    // appears from a width of 360 on; at 359 it is hidden.
    m_sliderBox->setVisible(mode != ORYNBrowserViewMode::list && width() >= kSliderMinimumWidth);
    {
        // Without the blocker setValue would emit valueChanged and write the slider's whole,
        // clamped number back as the height: a stored 64.5 would turn into 64, and 120 into 100.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(thumbnailHeight()));
    }

    if (m_shownCollection.update(smartCollectionRaw())) {
        const std::optional<SmartCollectionFilter> collection =
            enumFromRaw<SmartCollectionFilter>(QStringView(smartCollectionRaw()));
        // Both an unknown stored value and the "all" case count as no filter; the button then
        // reads "Smart" in the secondary colour instead of naming a collection.
        const bool inForce = collection && *collection != SmartCollectionFilter::all;
        const QColor fg = inForce ? ZODColor::accent() : ZODColor::textSecondary();
        m_smartButton->setText(inForce ? rawValue(*collection) : QStringLiteral("Smart"));
        m_smartButton->setFont(ORYNType::systemFont(10, inForce ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        m_smartButton->setIcon(
            symbolIcon(QString::fromUtf8(symbolOf(collection.value_or(SmartCollectionFilter::all))), 9, fg));
        m_smartButton->setStyleSheet(buttonStyle(ZODColor::bgHover(), fg, 4, 2, 8));
        QMenu* menu = m_smartButton->menu();
        menu->clear();
        for (SmartCollectionFilter c : allCases<SmartCollectionFilter>()) {
            const QString raw = rawValue(c);
            // Uses the same fallback as the button, so with an unknown value the checkmark sits on
            // "all" and the menu still has one marked entry.
            const bool current = c == collection.value_or(SmartCollectionFilter::all);
            menu->addAction(symbolIcon(current ? QStringLiteral("checkmark") : QString::fromUtf8(symbolOf(c)), 10,
                                       ZODColor::textPrimary()),
                            raw, this, [this, raw] { setSmartCollectionRaw(raw); });
        }
    }
    m_count->setText(rowCountText());
    // The footer says how many clips there are; in a narrow panel the row leaves it to the footer.
    m_count->setVisible(width() >= kSliderMinimumWidth);

    m_chipStrip->setVisible(!m_keywords.isEmpty());
    // The chips are rebuilt only when the keywords or the active one change. The test of m_chips
    // covers the first run, when an empty keyword list equals the initial m_shownChips and no
    // widget exists yet.
    if (m_keywords != m_shownChips || m_keywordFilter != m_shownChipFilter || !m_chips) {
        // Created without a parent because setWidget below takes it over. Chips are never altered
        // in place; a change replaces the whole widget.
        m_chips = new QWidget;
        auto* row = new QHBoxLayout(m_chips);
        row->setContentsMargins(8, 0, 8, 4);
        row->setSpacing(4);
        for (const QString& keyword : m_keywords) {
            const bool active = m_keywordFilter == keyword;
            auto* chip = new QPushButton(
                symbolIcon(QStringLiteral("tag.fill"), 7, active ? QColor(Qt::white) : ZODColor::textSecondary()),
                keyword, m_chips);
            chip->setIconSize(QSize(8, 8));
            chip->setFont(ORYNType::systemFont(9, active ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
            chip->setStyleSheet(buttonStyle(active ? ZODColor::accent() : ZODColor::bgHover(),
                                            active ? QColor(Qt::white) : ZODColor::textSecondary(), 8, 2, 8));
            chip->setCursor(Qt::PointingHandCursor);
            connect(chip, &QPushButton::clicked, this, [this, keyword] {
                // The comparison happens at the time of the click: pressing the active chip clears
                // the keyword filter, pressing another one switches to it, so at most one keyword
                // is in force.
                setKeywordFilter(m_keywordFilter == keyword ? std::nullopt : std::optional<QString>(keyword));
            });
            row->addWidget(chip);
        }
        row->addStretch(1);
        // The layout is complete before the widget is handed over, since a scroll area sizes its
        // content from the layout it finds at that point.
        m_chipStrip->setWidget(m_chips);
        // Recorded last, after the new chips are in place, so that the next sync compares against
        // what is actually shown.
        m_shownChips = m_keywords;
        m_shownChipFilter = m_keywordFilter;
    }
}

} // namespace oryn
