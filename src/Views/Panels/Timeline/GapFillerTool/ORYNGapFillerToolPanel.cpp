/*
 * Lists the timeline gaps found by GapFillerToolStore, lets the user tick the ones to fill, and
 * offers filling or ripple-closing them. The store holds the gaps, ticks, fill mode and minimum
 * length, and sync() redraws from it whenever it emits changed. The edits themselves are not made
 * here: the two action buttons call functions given to the constructor, and the jump button asks
 * the editor to seek. Four build methods lay out the fixed parts once, and makeRow() creates a row
 * for each gap on every sync().
 */
#include "Views/Panels/Timeline/GapFillerTool/ORYNGapFillerToolPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineTools/GapFillerToolStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace oryn {

// Both callbacks may be empty and the editor may be null. sync() keeps a button disabled while its
// callback is missing, and the jump buttons do nothing without an editor.
ORYNGapFillerToolPanel::ORYNGapFillerToolPanel(std::unique_ptr<GapFillerToolStore> store, FillGaps onFillGaps,
                                               std::function<void()> onRippleClose, EditorStore* editor,
                                               QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_fill(std::move(onFillGaps))
    , m_rippleClose(std::move(onRippleClose))
    , m_editor(editor)
{
    setObjectName(QStringLiteral("gapFillerToolPanel"));
    setStyleSheet(PanelKit::controlStyleSheet(10));
    auto* column = PanelKit::panelColumn(this, QSize(400, 480));
    // Each builder appends to the same column, so the call order is the order on screen. All four
    // must run before sync(), which uses widgets from each of them.
    buildHeader(column);
    buildOptions(column);
    buildGapList(column);
    buildActions(column);

    connect(m_store.get(), &GapFillerToolStore::changed, this, &ORYNGapFillerToolPanel::sync);
    sync();
}

/// The title, the gap count and "Rescan".
void ORYNGapFillerToolPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    QWidget* header = PanelKit::bar(this, QMargins(12, 8, 12, 8), 8, &headerRow);
    // Has no picture yet: sync() draws it, because its colour depends on whether there are gaps.
    m_icon = new QLabel(header);
    m_icon->setFixedSize(11, 11);
    m_icon->setScaledContents(true);
    headerRow->addWidget(m_icon);
    headerRow->addWidget(PanelKit::label(QStringLiteral("Gap Filler"), 11, ORYNFontWeight::semibold,
                                         ZODColor::textPrimary(), false, header));
    headerRow->addStretch(1);
    m_count = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, header);
    m_count->setObjectName(QStringLiteral("gapCount"));
    headerRow->addWidget(m_count);
    QPushButton* rescan = PanelKit::plainButton(QStringLiteral("Rescan"), 10, ZODColor::textSecondary(), header);
    rescan->setObjectName(QStringLiteral("gapRescan"));
    connect(rescan, &QPushButton::clicked, this, [this] { m_store->rescan(); });
    headerRow->addWidget(rescan);
    column->addWidget(header);
    column->addWidget(PanelKit::divider(this));
}

/// What the gaps are filled with, and the shortest gap that counts.
void ORYNGapFillerToolPanel::buildOptions(QVBoxLayout* column)
{
    QHBoxLayout* optionRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 8, 12, 8), 8, &optionRow));
    optionRow->addWidget(PanelKit::label(QStringLiteral("Fill with:"), 10, ORYNFontWeight::regular,
                                         ZODColor::textSecondary(), false, this));
    QStringList modes;
    // Items are added in the order of cases, so a picker index can be used directly as an index
    // into cases.
    for (const auto& c : EnumTraits<GapFillToolMode>::cases)
        modes << rawValue(c.value);
    QComboBox* mode = PanelKit::picker(modes, 10, this);
    mode->setObjectName(QStringLiteral("gapFillMode"));
    mode->setFixedWidth(130);
    // Uses the enum's number as the item index, while the handler below goes from index to cases.
    // The two agree only while the enum values count up from 0 in the order of cases. Setting it
    // before connecting keeps this first choice from being written back to the store.
    mode->setCurrentIndex(int(m_store->fillMode()));
    connect(mode, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_store->setFillMode(EnumTraits<GapFillToolMode>::cases[size_t(index)].value); });
    optionRow->addWidget(mode);
    optionRow->addStretch(1);
    optionRow->addWidget(
        PanelKit::label(QStringLiteral("Min:"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    m_minimum = new QSpinBox(this);
    m_minimum->setObjectName(QStringLiteral("gapMinimum"));
    // The range has to come before the value, because a spin box clamps setValue() to its current
    // range. With the default range of 0 to 99, a stored minimum of 120 would turn into 99.
    m_minimum->setRange(int(GapFillerToolStore::kMinMinimum), int(GapFillerToolStore::kMaxMinimum));
    m_minimum->setSuffix(QStringLiteral("f"));
    m_minimum->setValue(int(m_store->minimumGapFrames()));
    PanelKit::decorate(m_minimum);
    // Connected after the first setValue(), so building the panel does not write to the store.
    connect(m_minimum, &QSpinBox::valueChanged, this, [this](int value) { m_store->setMinimumGapFrames(value); });
    optionRow->addWidget(m_minimum);
    column->addWidget(PanelKit::divider(this));
}

void ORYNGapFillerToolPanel::buildGapList(QVBoxLayout* column)
{
    auto* content = new QWidget();
    auto* contentColumn = PanelKit::column(content, QMargins(8, 8, 8, 8), 4);
    // The empty message and the rows sit in the same scrolled column. sync() shows the message
    // only when the store has no gaps.
    m_empty = new QWidget(content);
    auto* emptyColumn = PanelKit::column(m_empty, QMargins(0, 32, 0, 32), 8);
    auto* tick = new QLabel(m_empty);
    tick->setPixmap(OrynSymbols::pixmap(QStringLiteral("checkmark.circle.fill"), 28,
                                        ZODColor::withOpacity(ZODColor::green(), 0.5), 2.0));
    tick->setFixedSize(28, 28);
    tick->setScaledContents(true);
    emptyColumn->addWidget(tick, 0, Qt::AlignHCenter);
    QLabel* emptyText = PanelKit::label(QStringLiteral("No gaps found.\nTimeline is continuous."), 10,
                                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_empty);
    emptyText->setObjectName(QStringLiteral("gapEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    contentColumn->addWidget(m_empty);
    // The rows get a container of their own, so sync() can clear m_rows completely without
    // touching the empty message or the stretch below.
    auto* rows = new QWidget(content);
    m_rows = PanelKit::column(rows, {}, 4);
    contentColumn->addWidget(rows);
    contentColumn->addStretch(1);
    column->addWidget(PanelKit::scrollArea(content, this), 1);
    column->addWidget(PanelKit::divider(this));
}

/// The totals, "Ripple-Close All" and "Fill Selected".
void ORYNGapFillerToolPanel::buildActions(QVBoxLayout* column)
{
    QHBoxLayout* actionRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 12, 12, 12), 8, &actionRow));
    m_totals = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_totals->setObjectName(QStringLiteral("gapTotals"));
    actionRow->addWidget(m_totals);
    actionRow->addStretch(1);
    m_ripple = PanelKit::plainButton(QStringLiteral("Ripple-Close All"), 10, PanelKit::systemOrange(), this);
    m_ripple->setObjectName(QStringLiteral("gapRippleClose"));
    connect(m_ripple, &QPushButton::clicked, this, [this] {
        // Checked again at the click, because calling an empty std::function throws.
        if (m_rippleClose)
            m_rippleClose();
    });
    actionRow->addWidget(m_ripple);
    m_fillButton = PanelKit::prominentButton(QStringLiteral("Fill Selected"), this);
    m_fillButton->setObjectName(QStringLiteral("gapFillSelected"));
    connect(m_fillButton, &QPushButton::clicked, this, [this] {
        // Ticks and fill mode are read from the store at the click, so the callback gets the
        // current choice and not the one from when the button was built.
        if (m_fill)
            m_fill(m_store->ticked(), m_store->fillMode());
    });
    actionRow->addWidget(m_fillButton);
}

// Placed here because deleting the store through unique_ptr needs its complete type, which this
// file includes.
ORYNGapFillerToolPanel::~ORYNGapFillerToolPanel() = default;

// Builds one gap's row from left to right: tick, start and neighbours, length, jump button. The
// row is not updated later; a change in the store leads sync() to make a new one.
QWidget* ORYNGapFillerToolPanel::makeRow(const TimelineGap& gap)
{
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("gapRow"));
    row->setProperty("startFrame", gap.startFrame);
    row->setAttribute(Qt::WA_StyledBackground);
    // An unticked gap gets the same background at 40% opacity, so the rows that "Fill Selected"
    // will skip look fainter.
    PanelKit::styleOwnRoundedBackground(
        row, gap.willFill ? ZODColor::bgPanel() : ZODColor::withOpacity(ZODColor::bgPanel(), 0.4), 8);
    auto* line = PanelKit::row(row, QMargins(8, 4, 8, 4), 8);
    auto* tick = new QCheckBox(row);
    tick->setObjectName(QStringLiteral("gapWillFill"));
    // Set before the signal is connected. The other way round, building a ticked row would call
    // setWillFill(), and a change signalled by the store would start another sync() in the middle
    // of this one.
    tick->setChecked(gap.willFill);
    // Copied for the handler, which runs after this call has returned and the gap reference may be
    // stale.
    const QString id = gap.id;
    connect(tick, &QCheckBox::toggled, this, [this, id](bool on) { m_store->setWillFill(id, on); });
    line->addWidget(tick);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    texts->addWidget(PanelKit::label(QStringLiteral("@") + GapFillerToolStore::startTimecode(gap), 10,
                                     ORYNFontWeight::medium, ZODColor::textPrimary(), false, row));
    // Both names go into a single arg() call, which replaces the markers in one pass. A clip named
    // "A %2" therefore stays as it is; with two chained calls, the second name would be put inside
    // it.
    QLabel* between =
        PanelKit::label(QStringLiteral("Between \"%1\" and \"%2\"").arg(gap.afterClipName, gap.beforeClipName), 9,
                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    // Two long clip names would otherwise set the row's minimum width; at 1 the layout can cut the
    // text to fit.
    between->setMinimumWidth(1);
    texts->addWidget(between);
    line->addLayout(texts, 1);
    auto* lengths = new QVBoxLayout();
    lengths->setSpacing(4);
    QLabel* frames = PanelKit::label(QString::number(gap.durationFrames) + QStringLiteral("f"), 9,
                                     ORYNFontWeight::regular, ZODColor::orange(), true, row);
    frames->setAlignment(Qt::AlignRight);
    lengths->addWidget(frames);
    QLabel* seconds = PanelKit::label(GapFillerToolStore::lengthText(gap), 8, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, row);
    seconds->setAlignment(Qt::AlignRight);
    lengths->addWidget(seconds);
    line->addLayout(lengths);
    auto* jump = new QPushButton(row);
    jump->setObjectName(QStringLiteral("gapJump"));
    jump->setFlat(true);
    jump->setCursor(Qt::PointingHandCursor);
    jump->setToolTip(QStringLiteral("Go to the gap"));
    jump->setIcon(
        QIcon(OrynSymbols::pixmap(QStringLiteral("arrow.forward.circle"), 11, ZODColor::textSecondary(), 2.0)));
    jump->setIconSize(QSize(11, 11));
    jump->setFixedSize(20, 20);
    PanelKit::styleFlatButton(jump);
    // The frame is stored by value, so the jump goes to where the gap started when this row was
    // built.
    const qint64 start = gap.startFrame;
    connect(jump, &QPushButton::clicked, this, [this, start] {
        if (m_editor)
            m_editor->seek(start);
    });
    line->addWidget(jump);
    return row;
}

void ORYNGapFillerToolPanel::sync()
{
    const GapFillerToolStore& s = *m_store;
    const bool any = !s.gaps().isEmpty();
    // One colour for both the header icon and the count: orange when there are gaps, grey when
    // there are none.
    const QColor tint = any ? PanelKit::systemOrange() : ZODColor::textSecondary();
    m_icon->setPixmap(OrynSymbols::pixmap(QStringLiteral("rectangle.dashed"), 11, tint, 2.0));
    m_count->setText(CountText::of(s.gaps().size(), u"gap") + QStringLiteral(" found"));
    PanelKit::setTextColour(m_count, tint);
    {
        // Without the blocker, a changed value would emit valueChanged and call
        // setMinimumGapFrames() while the panel is still being refreshed from the store.
        const QSignalBlocker quiet(m_minimum);
        m_minimum->setValue(int(s.minimumGapFrames()));
    }
    m_empty->setVisible(!any);
    PanelKit::clear(m_rows);
    for (const TimelineGap& gap : s.gaps())
        m_rows->addWidget(makeRow(gap));
    // The footer counts ticked gaps, the header all of them. With 5 gaps and 2 ticked, the header
    // counts 5 and the footer 2; with none ticked the footer is blank.
    const qsizetype ticked = s.ticked().size();
    m_totals->setText(ticked > 0 ? QStringLiteral("%1 · %2 total")
                                       .arg(CountText::of(ticked, u"gap"), CountText::of(s.totalGapFrames(), u"frame"))
                                 : QString());
    // Ripple-closing ignores the ticks and needs just one gap in the list, while filling needs at
    // least one ticked gap. With 3 gaps and no ticks, the first is enabled and the second is not,
    // provided both callbacks were given.
    m_ripple->setEnabled(any && m_rippleClose);
    m_fillButton->setEnabled(ticked > 0 && m_fill);
}

} // namespace oryn
