/*
 * Lists the gaps held by GapFillerStore and passes every user choice back to it: scanning, the
 * default mode, auto-fill, a gap's own mode, and filling one gap or all. The constructor builds
 * the frame and leaves the mode grid and the list empty. When the store emits changed, sync()
 * rebuilds both from the store and refreshes the count, status and buttons. The panel keeps no gap
 * data of its own, so what is on screen comes from the last sync().
 */
#include "Views/Panels/Timeline/GapFiller/ORYNGapFillerPanel.h"

#include "Core/Store/TimelineTools/GapFillerStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oryn {

namespace {

} // namespace

ORYNGapFillerPanel::ORYNGapFillerPanel(std::unique_ptr<GapFillerStore> store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
{
    setObjectName(QStringLiteral("gapFillerPanel"));
    setStyleSheet(PanelKit::controlStyleSheet(9));
    auto* column = PanelKit::panelColumn(this, QSize(400, 440));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("rectangle.dashed"), PanelKit::systemOrange(),
                                       QStringLiteral("Gap Filler"), &headerRow));
    m_count = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("gapPanelCount"));
    headerRow->addWidget(m_count);
    QPushButton* scan = PanelKit::borderedButton(QStringLiteral("Scan"), this);
    scan->setObjectName(QStringLiteral("gapScan"));
    connect(scan, &QPushButton::clicked, this, [this] { m_store->scan(); });
    headerRow->addWidget(scan);
    column->addWidget(PanelKit::divider(this));

    auto* modes = new QWidget(this);
    PanelKit::fill(modes, ZODColor::bgPanel());
    auto* modeColumn = PanelKit::column(modes, QMargins(12, 12, 12, 12), 8);
    modeColumn->addWidget(PanelKit::label(QStringLiteral("Default Fill Mode"), 9, ORYNFontWeight::semibold,
                                          ZODColor::textSecondary(), false, modes));
    // Stays empty here; sync() fills it, since the button colours depend on the chosen mode.
    m_modes = new QGridLayout();
    m_modes->setSpacing(4);
    modeColumn->addLayout(m_modes);
    // While on, the gaps a scan finds are filled at once with the default mode.
    m_autoFill = new QCheckBox(QStringLiteral("Auto-fill when detected"), modes);
    m_autoFill->setObjectName(QStringLiteral("gapAutoFill"));
    m_autoFill->setToolTip(QStringLiteral("Scan fills the gaps it finds with the default fill mode."));
    connect(m_autoFill, &QCheckBox::toggled, this, [this](bool on) { m_store->setAutoFill(on); });
    modeColumn->addWidget(m_autoFill);
    column->addWidget(modes);
    column->addWidget(PanelKit::divider(this));

    auto* list = new QWidget();
    m_rows = PanelKit::column(list, QMargins(12, 4, 12, 4), 0);
    // Holds the rows at the top of the list; sync() inserts them ahead of this stretch.
    m_rows->addStretch(1);
    column->addWidget(PanelKit::scrollArea(list, this), 1);
    column->addWidget(PanelKit::divider(this));
    QHBoxLayout* actionRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(8, 8, 8, 8), 8, &actionRow));
    m_status = PanelKit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("gapPanelStatus"));
    // Lets a long status be squeezed instead of pushing "Fill All" out or widening the panel.
    m_status->setMinimumWidth(1);
    actionRow->addWidget(m_status, 1);
    m_fillAll = PanelKit::prominentButton(QStringLiteral("Fill All"), this);
    m_fillAll->setObjectName(QStringLiteral("gapFillAll"));
    connect(m_fillAll, &QPushButton::clicked, this, [this] { m_store->resolveAll(); });
    actionRow->addWidget(m_fillAll);

    // Kept at the end because sync() writes to the labels, grid, check box and button made above.
    // The direct call gives the first display without waiting for a change.
    connect(m_store.get(), &GapFillerStore::changed, this, &ORYNGapFillerPanel::sync);
    sync();
}

// Needs the complete GapFillerStore for the unique_ptr, and the header only forward-declares that
// type.
ORYNGapFillerPanel::~ORYNGapFillerPanel() = default;

void ORYNGapFillerPanel::sync()
{
    const GapFillerStore& s = *m_store;
    // Drives three things below: the count, its colour and "Fill All". With 2 open gaps the count
    // is orange and the button enabled; with 0 the count is grey and the button disabled.
    const qsizetype open = s.unresolvedCount();
    m_count->setText(CountText::of(open, u"gap"));
    PanelKit::setTextColour(m_count, open > 0 ? PanelKit::systemOrange() : ZODColor::textSecondary());
    PanelKit::clear(m_modes);
    int i = 0;
    for (const auto& c : EnumTraits<GapFillPanelMode>::cases) {
        const GapFillPanelMode mode = c.value;
        const bool chosen = mode == s.selectedMode();
        // Created without a parent: adding it to the grid, which already sits in a widget's
        // layout, gives it one.
        auto* button = new QPushButton(rawValue(mode));
        button->setObjectName(QStringLiteral("gapMode"));
        button->setFont(ORYNType::uiFont(8));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(
            PanelKit::buttonStyle(chosen ? ZODColor::withOpacity(ZODColor::accent(), 0.2) : ZODColor::bgLift(),
                                  chosen ? ZODColor::accent() : ZODColor::textSecondary(), 8, 4, 4));
        // The mode is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, mode] { m_store->setSelectedMode(mode); });
        // Three buttons to a line: index 2 lands in row 0, column 2, and index 3 starts row 1 at
        // column 0.
        m_modes->addWidget(button, i / 3, i % 3);
        ++i;
    }
    PanelKit::clear(m_rows, 1);
    int r = 0;
    for (const GapInfo& gap : s.gaps())
        m_rows->insertWidget(r++, makeRow(gap));
    {
        // setChecked() emits toggled when the state changes, and that would call setAutoFill()
        // from inside a refresh. Blocking the signal keeps sync() a pure read of the store.
        const QSignalBlocker block(m_autoFill);
        m_autoFill->setChecked(s.autoFill());
    }
    m_status->setText(s.status());
    m_fillAll->setEnabled(open > 0);
}

// An open gap gets a mode menu and "Fill"; a resolved one gets its mode as plain text. Both share
// the symbol, times and length built first.
QWidget* ORYNGapFillerPanel::makeRow(const GapInfo& gap)
{
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("gapPanelRow"));
    auto* line = PanelKit::row(row, QMargins(0, 4, 0, 4), 8);
    line->addWidget(PanelKit::symbolLabel(gap.resolved ? QStringLiteral("checkmark.rectangle.fill")
                                                       : QStringLiteral("rectangle.dashed"),
                                          10, gap.resolved ? PanelKit::systemGreen() : PanelKit::systemOrange(), row));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* times = new QHBoxLayout();
    times->setSpacing(4);
    times->addWidget(PanelKit::label(gap.startTC, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, row));
    times->addWidget(
        PanelKit::label(QStringLiteral("→"), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row));
    times->addWidget(PanelKit::label(gap.endTC, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, row));
    times->addStretch(1);
    texts->addLayout(times);
    texts->addWidget(PanelKit::label(CountText::of(gap.durationFrames, u"frame"), 8, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, row));
    line->addLayout(texts, 1);
    // The handlers below look the gap up by a copied id, as the reference is only lent for this
    // call.
    const QString id = gap.id;
    if (gap.resolved) {
        line->addWidget(
            PanelKit::label(rawValue(gap.fillMode), 8, ORYNFontWeight::regular, ZODColor::green(), false, row));
        // A resolved row is dimmed and returned early, so it never gets the controls that would
        // change or fill it again.
        PanelKit::setDrawnOpacity(row, 0.6);
        return row;
    }
    auto* mode = new QPushButton(rawValue(gap.fillMode) + QStringLiteral("  ▾"), row);
    mode->setObjectName(QStringLiteral("gapRowMode"));
    mode->setFlat(true);
    mode->setFont(ORYNType::uiFont(8));
    mode->setCursor(Qt::PointingHandCursor);
    PanelKit::setSheet(mode, PanelKit::buttonStyle(Qt::transparent, ZODColor::textSecondary(), 4, 2, 4));
    // The button text already ends in its own arrow, so the menu indicator Qt adds to a button
    // with a menu is hidden and takes no room.
    PanelKit::addLook(mode, {.menuIndicator = PanelKit::SheetMenuIndicator::hiddenNoRoom});
    // setMenu() does not take ownership, so the button is made the parent and deletes the menu
    // with itself when the row goes.
    auto* menu = new QMenu(mode);
    for (const auto& c : EnumTraits<GapFillPanelMode>::cases) {
        const GapFillPanelMode each = c.value;
        // The check mark shows this gap's own mode, which can differ from the default mode chosen
        // at the top of the panel.
        menu->addAction(
            QIcon(OrynSymbols::pixmap(each == gap.fillMode ? QStringLiteral("checkmark") : QStringLiteral("circle"), 8,
                                      ZODColor::textSecondary(), 2.0)),
            rawValue(each), this, [this, id, each] { m_store->setGapMode(id, each); });
    }
    mode->setMenu(menu);
    line->addWidget(mode);
    QPushButton* fill = PanelKit::prominentButton(QStringLiteral("Fill"), row, PanelKit::ButtonSize::mini);
    fill->setObjectName(QStringLiteral("gapRowFill"));
    // Fills this gap alone by its id, while "Fill All" calls resolveAll() with no id.
    connect(fill, &QPushButton::clicked, this, [this, id] { m_store->resolveGap(id); });
    line->addWidget(fill);
    return row;
}

} // namespace oryn
