/*
 * Builds the spatial video settings panel as a header, a scrolling column of cards and an action
 * bar, and keeps it in step with a SpatialVideoStore. User input goes through bindings or click
 * handlers into the store's edit; the store's changed signal asks the coalescer for a refresh, and
 * sync then reads the config back into the widgets. The build methods also fill lists that sync
 * walks by index, so the order in which rows are added is part of the contract between them.
 */
#include "Views/Panels/Video/SpatialVideo/ORYNSpatialVideoPanel.h"

#include "Core/Store/Video/SpatialVideoStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/PrintfText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The bitrate picker stores a position in this array, so its labels are generated from the same
// array to keep the two paired.
constexpr std::array<qint64, 4> kBitrates{50, 100, 200, 400};

// Passes the length along because a string_view need not end in a null character.
QString raw(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Only the first symbol is checked for availability; the fallback is returned as it is, so it
// should be one the icon table is known to hold.
QString symbolOr(const QString& symbol, const QString& fallback)
{
    return OrynSymbols::isAvailable(symbol) ? symbol : fallback;
}

QString formatSymbol(SpatialVideoFormat format)
{
    switch (format) {
    case SpatialVideoFormat::mv_hevc: return symbolOr(QStringLiteral("visionpro"), QStringLiteral("eye"));
    case SpatialVideoFormat::side_by_side: return QStringLiteral("rectangle.split.2x1");
    case SpatialVideoFormat::over_under:
        return symbolOr(QStringLiteral("rectangle.split.1x2"), QStringLiteral("rectangle.split.2x1"));
    case SpatialVideoFormat::anaglyphic: return symbolOr(QStringLiteral("eyeglasses"), QStringLiteral("eye"));
    }
    // Reached only by a format that has no case above.
    return QStringLiteral("eye");
}

// A card: a rounded panel-coloured column opening with its title.
QWidget* card(const QString& title, const QString& name, QWidget* parent, QVBoxLayout** items)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(box, {.normal = {.fill = ZODColor::bgPanel(), .radius = 8}});
    *items = Kit::column(box, QMargins(12, 12, 12, 12), 8);
    (*items)->addWidget(Kit::label(title, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, box));
    return box;
}

// A format row: left-aligned text on a rounded fill, a faint accent while it is chosen.
Kit::SheetLook rowLook(bool selected)
{
    return {.normal = {.text = ZODColor::textPrimary(),
                       .fill = selected ? ZODColor::withOpacity(ZODColor::accent(), 0.1) : ZODColor::bgLift(),
                       .edge = Kit::SheetEdge::nothing(),
                       .radius = 8,
                       .padding = {4, 8},
                       .fontPx = 10,
                       .alignLeft = true}};
}

// Makes a two-way binding to one config field: the getter reads the store anew on each call, and
// the setter writes through edit so that changes take the same path as the click handlers. Both
// lambdas hold the bare store pointer, so the binding must not be used once the store is gone.
template <class T>
Binding<T> bindField(SpatialVideoStore* store, T SpatialVideoConfig::*member)
{
    return Binding<T>{[store, member] { return store->config().*member; },
                      [store, member](const T& v) { store->edit([&](SpatialVideoConfig& c) { c.*member = v; }); }};
}

} // namespace

ORYNSpatialVideoPanel::ORYNSpatialVideoPanel(QWidget* parent)
    : QWidget(parent)
    , m_store(new SpatialVideoStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("spatialVideoPanel"));
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 440));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* cards = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    // The order of these calls sets the order of the cards on screen and also that of m_values,
    // which the depth card and then the stereo card fill.
    buildFormatCard(content, cards);
    buildSourceCard(content, cards);
    buildDepthCard(content, cards);
    buildStereoCard(content, cards);
    buildExportCard(content, cards);
    // Takes up spare height so that the cards stay together at the top.
    cards->addStretch(1);

    QScrollArea* scroll = Kit::scrollArea(content, this);
    // The content follows the width of the viewport; with the horizontal bar off, anything that
    // cannot shrink to that width has no bar to reach it by.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildActionBar());

    connect(m_store, &SpatialVideoStore::changed, m_sync, &SyncCoalescer::request);
    // Fills the controls for the first time, as the connection above reacts only to later changes.
    // It has to come after the build calls because sync uses their widgets without null checks.
    sync();
}

void ORYNSpatialVideoPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    // The header hands back its row through the last argument, which lets the button sit in the
    // title line.
    column->addWidget(Kit::header(this, symbolOr(QStringLiteral("visionpro"), QStringLiteral("eye")),
                                  ZODColor::accent(), QStringLiteral("Spatial Video"), &row));
    m_estimate = Kit::borderedButton(QStringLiteral("Estimate Depth"), this);
    m_estimate->setObjectName(QStringLiteral("estimateDepth"));
    connect(m_estimate, &QPushButton::clicked, this, [this] { m_store->estimateDepth(); });
    row->addWidget(m_estimate);
}

void ORYNSpatialVideoPanel::buildFormatCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* items = nullptr;
    cards->addWidget(card(QStringLiteral("Output Format"), QStringLiteral("formatSection"), content, &items));
    // Row i belongs to entry i of the case table. sync relies on this when it looks up the format
    // of each row, so both lists must get exactly one entry per case, in table order.
    for (const auto& format : EnumTraits<SpatialVideoFormat>::cases) {
        auto* button = new QPushButton(raw(format.raw), content);
        button->setObjectName(QStringLiteral("format-") + raw(format.raw));
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(QIcon(OrynSymbols::pixmap(formatSymbol(format.value), 12, ZODColor::accent(), 2.0)));
        button->setIconSize(QSize(12, 12));
        // This layout lies inside the button and holds only the check, pushed to the right edge
        // with a margin of 8; the button draws its own icon and text on the left.
        QHBoxLayout* inner = Kit::row(button, QMargins(0, 0, 8, 0), 0);
        inner->addStretch(1);
        auto* check = new QLabel(button);
        check->setPixmap(OrynSymbols::pixmap(QStringLiteral("checkmark.circle.fill"), 11, ZODColor::accent(), 2.0));
        check->setObjectName(QStringLiteral("formatCheck"));
        inner->addWidget(check);
        // The format is copied into the handler, so nothing refers back to the loop variable. The
        // click changes only the store; the row's look and check follow in sync.
        connect(button, &QPushButton::clicked, this,
                [this, value = format.value] { m_store->edit([&](SpatialVideoConfig& c) { c.format = value; }); });
        items->addWidget(button);
        m_formatRows << button;
        m_formatChecks << check;
    }
}

void ORYNSpatialVideoPanel::buildSourceCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* items = nullptr;
    cards->addWidget(card(QStringLiteral("Stereo Source"), QStringLiteral("sourceSection"), content, &items));
    QStringList sources;
    for (const auto& source : EnumTraits<SpatialVideoSource>::cases)
        sources << raw(source.raw);
    // The picker deals in segment numbers and the store in enum values, and the casts treat them
    // as equal. The enumerators must therefore count up from 0 in the order of the case table that
    // supplies the labels.
    m_source = new BoundSegmentedPicker(
        {[this] { return int(m_store->config().source); },
         [this](const int& i) { m_store->edit([&](SpatialVideoConfig& c) { c.source = SpatialVideoSource(i); }); }},
        sources, content);
    m_source->setObjectName(QStringLiteral("sourcePicker"));
    items->addWidget(m_source);
    m_depthNote = Kit::label(QStringLiteral("Depth map required for AI conversion"), 9, ORYNFontWeight::regular,
                             ZODColor::textSecondary(), false, content);
    m_depthNote->setObjectName(QStringLiteral("depthNote"));
    items->addWidget(m_depthNote);
}

void ORYNSpatialVideoPanel::buildDepthCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* items = nullptr;
    cards->addWidget(card(QStringLiteral("Depth Settings"), QStringLiteral("depthSection"), content, &items));
    // These become the first three entries of m_values, in the order that sync lists their values.
    // With two decimals, a parallax limit of 0.034 reads "0.03" while the store keeps the full
    // value.
    addValueRow(items, content, QStringLiteral("Depth Strength"), &SpatialVideoConfig::depthStrength, 0, 1,
                Kit::systemTeal(), "%.2f", 80, 34);
    addValueRow(items, content, QStringLiteral("Convergence"), &SpatialVideoConfig::convergencePoint, 0, 1,
                Kit::systemGreen(), "%.2f", 80, 34);
    addValueRow(items, content, QStringLiteral("Parallax Limit"), &SpatialVideoConfig::parallaxLimit, 0.01, 0.1,
                Kit::systemOrange(), "%.2f", 80, 34);
}

void ORYNSpatialVideoPanel::buildStereoCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* items = nullptr;
    cards->addWidget(card(QStringLiteral("Stereo Calibration"), QStringLiteral("stereoSection"), content, &items));
    // The fourth entry of m_values. It is shown without decimals, so 63.4 reads "63".
    addValueRow(items, content, QStringLiteral("IPD (mm)"), &SpatialVideoConfig::baselineIPD, 30, 130,
                ZODColor::accent(), "%.0f", 60, 28);
    // The braced list needs one common tuple type, so a field added here must have the same type
    // as the others; bindField deduces its T from that member pointer.
    for (const auto& [title, member, name] :
         {std::tuple{QStringLiteral("Color Match Eyes"), &SpatialVideoConfig::colorMatch, QStringLiteral("colorMatch")},
          std::tuple{QStringLiteral("Geometric Correction"), &SpatialVideoConfig::geometricCorrection,
                     QStringLiteral("geometricCorrection")},
          std::tuple{QStringLiteral("Crop Overscan"), &SpatialVideoConfig::cropOverscan,
                     QStringLiteral("cropOverscan")}}) {
        auto* toggle = new BoundToggle(bindField(m_store, member), title, content);
        toggle->setObjectName(name);
        items->addWidget(toggle);
        m_switches << toggle;
    }
}

void ORYNSpatialVideoPanel::buildExportCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* items = nullptr;
    cards->addWidget(card(QStringLiteral("Export Quality"), QStringLiteral("exportSection"), content, &items));
    auto* bitrateLine = new QWidget(content);
    QHBoxLayout* bitrateRow = Kit::row(bitrateLine, {}, 8);
    bitrateRow->addWidget(Kit::label(QStringLiteral("Max Bitrate"), 9, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, bitrateLine));
    QStringList rates;
    for (const qint64 r : kBitrates)
        rates << QString::number(r) + QStringLiteral(" Mbps");
    m_bitrate = new BoundMenuPicker(
        {[this] {
             // Turns the stored bitrate into a list position: 200 gives 2, and a bitrate that is
             // not in the list gives -1.
             const auto it = std::find(kBitrates.begin(), kBitrates.end(), m_store->config().maxVideoBitrateMbps);
             return it == kBitrates.end() ? -1 : int(it - kBitrates.begin());
         },
         [this](const int& i) {
             // An index of -1 or beyond the list leaves the stored bitrate alone; index 1 stores
             // 100.
             if (i >= 0 && i < int(kBitrates.size()))
                 m_store->edit([&](SpatialVideoConfig& c) { c.maxVideoBitrateMbps = kBitrates[size_t(i)]; });
         }},
        rates, bitrateLine);
    m_bitrate->setObjectName(QStringLiteral("bitratePicker"));
    Kit::decorate(m_bitrate);
    bitrateRow->addWidget(m_bitrate);
    bitrateRow->addStretch(1);
    items->addWidget(bitrateLine);
}

// Adds a line of label, slider and number, and records it in m_values at the position by which
// sync picks its value. The slider reads and writes through its binding, while the readout stays
// empty until sync sets its text. The label is also part of the object names, as in
// "slider-Convergence", so rewording it renames the widgets.
void ORYNSpatialVideoPanel::addValueRow(QVBoxLayout* items, QWidget* content, const QString& label,
                                        double SpatialVideoConfig::*member, double low, double high,
                                        const QColor& color, const char* format, int labelWidth, int readoutWidth)
{
    auto* line = new QWidget(content);
    QHBoxLayout* cells = Kit::row(line, {}, 8);
    QLabel* text = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
    text->setFixedWidth(labelWidth);
    cells->addWidget(text);
    auto* slider = new BoundSlider(bindField(m_store, member), low, high, line);
    slider->setObjectName(QStringLiteral("slider-") + label);
    slider->setStyleSheet(Kit::tintedSliderStyleSheet(color));
    cells->addWidget(slider, 1);
    QLabel* readout = Kit::label(QString(), 9, ORYNFontWeight::regular, color, false, line);
    readout->setObjectName(QStringLiteral("readout-") + label);
    // The fixed width keeps the slider's length steady when the number gains a digit, as from 99
    // to 100.
    readout->setFixedWidth(readoutWidth);
    readout->setAlignment(Qt::AlignCenter);
    cells->addWidget(readout);
    items->addWidget(line);
    m_values.append({slider, readout, format});
}

QWidget* ORYNSpatialVideoPanel::buildActionBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* actions = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row);
    actions->setObjectName(QStringLiteral("actionBar"));
    m_status = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, actions);
    m_status->setObjectName(QStringLiteral("status"));
    // A kept-settings answer gives its reason: it wraps rather than being cut off.
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(0);
    // With the Ignored policy the layout disregards the text's own width, so a long status cannot
    // widen the panel or squeeze the export button.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_status, 1);
    QPushButton* exportButton = Kit::prominentButton(QStringLiteral("Export Spatial Video"), actions);
    exportButton->setObjectName(QStringLiteral("exportSpatial"));
    connect(exportButton, &QPushButton::clicked, this, [this] { m_store->convertToSpatial(); });
    row->addWidget(exportButton);
    return actions;
}

ORYNSpatialVideoPanel::~ORYNSpatialVideoPanel() = default;

// Flushes the coalescer and then syncs directly, so the controls are up to date on return even
// when no request was waiting.
void ORYNSpatialVideoPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNSpatialVideoPanel::sync()
{
    const SpatialVideoConfig& c = m_store->config();
    const bool converted = c.source == SpatialVideoSource::aiConverted;
    // The depth button and its note apply only to the AI-converted source and are hidden for the
    // others.
    m_estimate->setVisible(converted);
    m_depthNote->setVisible(converted);
    for (qsizetype i = 0; i < m_formatRows.size(); ++i) {
        const bool selected = EnumTraits<SpatialVideoFormat>::cases[size_t(i)].value == c.format;
        Kit::styleLook(m_formatRows[i], rowLook(selected));
        m_formatChecks[i]->setVisible(selected);
    }
    m_source->sync();
    // values[i] belongs to m_values[i] purely by position: the three depth rows, then the IPD.
    // Another addValueRow call needs another entry here at the matching place; without it the loop
    // would read past the end of this array, and a different order would put numbers beside the
    // wrong sliders.
    const double values[] = {c.depthStrength, c.convergencePoint, c.parallaxLimit, c.baselineIPD};
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        m_values[i].slider->sync();
        m_values[i].readout->setText(PrintfText::format(m_values[i].format, values[i]));
    }
    for (BoundToggle* toggle : m_switches)
        toggle->sync();
    m_bitrate->sync();
    // One line: a long message is cut at the panel's edge, its whole text in the tip.
    m_status->setText(m_store->status());
    m_status->setToolTip(m_store->status());
}

} // namespace oryn
