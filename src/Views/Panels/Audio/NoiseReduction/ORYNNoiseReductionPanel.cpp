/*
 * Builds the noise reduction panel around a NoiseReductionStore that holds one settings record.
 * Sliders and toggles edit a copy of the record and set it back whole, while mode buttons apply
 * presets; the store's changed signal then leads through the coalescer to sync(), which refreshes
 * the widgets. The clip and time range given at construction serve only the floor measurement.
 * Apply hands the current record to the caller's callback, so the panel itself changes no clip.
 */
#include "Views/Panels/Audio/NoiseReduction/ORYNNoiseReductionPanel.h"

#include "Core/Models/Audio/NoiseReductionSettings.h"
#include "Core/Store/Audio/NoiseReductionStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Repair/RepairPanelParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using Mode = NoiseReductionStore::NoiseReductionMode;

namespace {

// One slider described as data. The pointer to member names the settings field, so the same row
// serves for building the slider, reading and writing its value, and formatting the text beside
// it.
struct SliderRow {
    const char* label;
    double NoiseReductionSettings::*field;
    double lo, hi;
    int decimals;
    const char* unit;
};
// Order carries meaning: the first three rows go into the main body and the rest under Advanced,
// and sync() pairs row i with slider i. With its decimals and unit, a threshold of -45 reads "-45
// dB" and a sensitivity of 0.5 reads "0.50".
constexpr SliderRow kSliders[] = {
    {"Threshold", &NoiseReductionSettings::threshold, -80, -20, 0, " dB"},
    {"Reduction", &NoiseReductionSettings::reduction, 0, 40, 0, " dB"},
    {"Sensitivity", &NoiseReductionSettings::sensitivity, 0, 1, 2, ""},
    {"Low cut", &NoiseReductionSettings::lowCutoff, 20, 500, 0, " Hz"},
    {"High cut", &NoiseReductionSettings::highCutoff, 2000, 20000, 0, " Hz"},
};

// The switch has no default label, so a compiler can warn when a new mode lacks a case. The return
// after it covers values outside the enumerators.
const char* iconOf(Mode m)
{
    switch (m) {
    case Mode::automatic: return "sparkles";
    case Mode::voice: return "person.fill";
    case Mode::music: return "music.note";
    case Mode::broadband: return "waveform";
    }
    return "waveform";
}

// Changes part of the settings by copy, edit and set, so the store gets the complete record in one
// call and the other fields keep their values. `change` runs before this returns, which is why
// callers may capture locals by reference.
void editNoiseReduction(NoiseReductionStore* store, const std::function<void(NoiseReductionSettings&)>& change)
{
    NoiseReductionSettings s = store->settings();
    change(s);
    store->setSettings(s);
}

// Ties a toggle to one bool of the record. The binding keeps the bare store pointer, so the store
// must live as long as any widget that uses the binding.
Binding<bool> noiseReductionFlag(NoiseReductionStore* store, bool NoiseReductionSettings::*field)
{
    return Binding<bool>{[store, field] { return store->settings().*field; },
                         [store, field](const bool& on) {
                             editNoiseReduction(store, [&](NoiseReductionSettings& s) { s.*field = on; });
                         }};
}

} // namespace

// The store is created in the initializer list because buildHeader() already makes bindings that
// capture its pointer.
ORYNNoiseReductionPanel::ORYNNoiseReductionPanel(std::optional<MediaAsset> clip, std::optional<double> fromSeconds,
                                                 std::optional<double> toSeconds, Apply onApply, QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_from(fromSeconds)
    , m_to(toSeconds)
    , m_onApply(std::move(onApply))
    , m_reduction(new NoiseReductionStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("noiseReductionPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 420));
    buildHeader(column);

    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);
    stack->addLayout(buildModes(content));
    stack->addWidget(buildBody(content));
    stack->addStretch(1);
    // Only this area stretches, so the header stays in place while the modes and settings scroll.
    column->addWidget(Kit::scrollArea(content, this), 1);

    m_sync->observe(m_reduction, &NoiseReductionStore::changed);
    // Fills the widgets once by hand, as no change signal has arrived yet.
    sync();
}

void ORYNNoiseReductionPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    m_icon = new SymbolView(QStringLiteral("waveform.badge.minus"), 11, ZODColor::textSecondary(), header);
    row->addWidget(m_icon);
    row->addWidget(Kit::label(QStringLiteral("Noise Reduction"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    row->addStretch(1);
    m_bypass = new BoundToggle(noiseReductionFlag(m_reduction, &NoiseReductionSettings::bypassed),
                               QStringLiteral("Bypass"), header);
    m_bypass->setObjectName(QStringLiteral("bypassToggle"));
    Kit::setTextColour(m_bypass, ZODColor::orange());
    row->addWidget(m_bypass);
    m_enabled = new PanelSwitch(noiseReductionFlag(m_reduction, &NoiseReductionSettings::enabled), header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    row->addWidget(m_enabled);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

QHBoxLayout* ORYNNoiseReductionPanel::buildModes(QWidget* content)
{
    auto* modes = new QHBoxLayout;
    modes->setSpacing(8);
    // sync() walks allModes() again and uses the same positions in `m_modes`, so there must be one
    // button for each mode, in that order.
    for (Mode m : NoiseReductionStore::allModes()) {
        QPushButton* b = Kit::plainButton(QString(), 9, ZODColor::textSecondary(), content);
        b->setObjectName(QStringLiteral("mode") + NoiseReductionStore::rawValue(m));
        auto* label = new QVBoxLayout(b);
        label->setContentsMargins(0, 8, 0, 8);
        label->setSpacing(4);
        // The symbol and the caption are children of the button, which lets sync() find and
        // recolour them without keeping pointers to them.
        auto* symbol = new SymbolView(QString::fromLatin1(iconOf(m)), 12, ZODColor::textSecondary(), b);
        label->addWidget(symbol, 0, Qt::AlignHCenter);
        label->addWidget(Kit::label(NoiseReductionStore::rawValue(m), 9, ORYNFontWeight::regular,
                                    ZODColor::textSecondary(), false, b),
                         0, Qt::AlignHCenter);
        // The button's own text is empty and its size hint ignores the layout inside, so the
        // height for symbol and caption is set here.
        b->setMinimumHeight(48);
        // A mode click goes through applyPreset() and not through a plain edit of the mode field.
        connect(b, &QPushButton::clicked, this, [this, m] { m_reduction->applyPreset(m); });
        modes->addWidget(b, 1);
        m_modes.append(b);
    }
    return modes;
}

/// The settings under the modes: the main sliders, the bands, the advanced ones and the actions.
QWidget* ORYNNoiseReductionPanel::buildBody(QWidget* content)
{
    NoiseReductionStore* store = m_reduction;
    m_body = new QWidget(content);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    // Made before the loop because the later slider rows need it as their parent. It joins the
    // body's layout only after the third row.
    m_advanced = new QWidget(m_body);
    auto* advanced = new QVBoxLayout(m_advanced);
    advanced->setContentsMargins(0, 0, 0, 0);
    advanced->setSpacing(8);
    int index = 0;
    for (const SliderRow& entry : kSliders) {
        const auto field = entry.field;
        // Threshold, Reduction and Sensitivity (index 0 to 2) belong to the main body; Low cut and
        // High cut (3 and 4) belong to the advanced block, and so hide with it.
        QWidget* owner = index < 3 ? m_body : m_advanced;
        auto* slider = new BoundSlider({[store, field] { return store->settings().*field; },
                                        [store, field](const double& v) {
                                            editNoiseReduction(store, [&](NoiseReductionSettings& s) { s.*field = v; });
                                        }},
                                       entry.lo, entry.hi, owner);
        // Spaces are dropped and the rest is lowered, so "Low cut" gives the object name
        // "lowcutSlider".
        slider->setObjectName(QString::fromLatin1(entry.label).remove(QLatin1Char(' ')).toLower()
                              + QStringLiteral("Slider"));
        slider->setStyleSheet(Kit::accentSliderStyleSheet());
        QLabel* value = RepairPanelParts::valueLabel(54, ZODColor::textPrimary(), owner);
        QWidget* line = RepairPanelParts::labelledRow(QString::fromLatin1(entry.label), 70, slider, value, owner);
        (index < 3 ? body : advanced)->addWidget(line);
        m_sliders.append(slider);
        m_values.append(value);
        ++index;
        // Index has just become 3, so the bands row and then the advanced block are placed below
        // the three main sliders.
        if (index == 3) {
            body->addLayout(buildBandsRow());
            body->addWidget(m_advanced);
        }
    }
    // As a child of the advanced block, the measured floor can be seen only while that block is
    // open. The error label below sits in the main body and does not depend on it.
    m_floor = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_advanced);
    advanced->addWidget(m_floor);
    body->addWidget(Kit::divider(m_body));
    m_floorError = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::red(), false, m_body);
    m_floorError->setObjectName(QStringLiteral("floorError"));
    m_floorError->setWordWrap(true);
    body->addWidget(m_floorError);
    body->addLayout(buildActionsRow());
    return m_body;
}

// Parents its widgets to `m_body`, so buildBody() must have created that first; the same holds for
// buildActionsRow().
QHBoxLayout* ORYNNoiseReductionPanel::buildBandsRow()
{
    auto* bands = new QHBoxLayout;
    bands->setSpacing(8);
    QLabel* caption =
        Kit::label(QStringLiteral("Bands:"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_body);
    caption->setFixedWidth(46);
    bands->addWidget(caption);
    const std::pair<const char*, bool NoiseReductionSettings::*> toggles[] = {
        {"Low", &NoiseReductionSettings::lowBandEnabled},
        {"Mid", &NoiseReductionSettings::midBandEnabled},
        {"High", &NoiseReductionSettings::highBandEnabled}};
    for (const auto& [name, f] : toggles) {
        auto* t = new BoundToggle(noiseReductionFlag(m_reduction, f), QString::fromLatin1(name), m_body);
        t->setObjectName(QString::fromLatin1(name).toLower() + QStringLiteral("BandToggle"));
        bands->addWidget(t);
        m_bands.append(t);
    }
    bands->addStretch(1);
    m_more = Kit::plainButton(QStringLiteral("Advanced"), 9, ZODColor::textSecondary(), m_body);
    m_more->setObjectName(QStringLiteral("advancedButton"));
    connect(m_more, &QPushButton::clicked, this, [this] { setShowAdvanced(!m_showAdvanced); });
    bands->addWidget(m_more);
    return bands;
}

// The detect button and the "Analyzing…" label take turns in the same place: sync() shows exactly
// one of them, depending on whether a measurement runs.
QHBoxLayout* ORYNNoiseReductionPanel::buildActionsRow()
{
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_detect = Kit::plainButton(QStringLiteral("Auto-Detect Floor"), 10, ZODColor::textSecondary(), m_body);
    m_detect->setObjectName(QStringLiteral("autoDetectButton"));
    connect(m_detect, &QPushButton::clicked, this, &ORYNNoiseReductionPanel::autoDetectFloor);
    actions->addWidget(m_detect);
    m_analyzing =
        Kit::label(QStringLiteral("Analyzing…"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_body);
    actions->addWidget(m_analyzing);
    actions->addStretch(1);
    QPushButton* applyButton = Kit::prominentButton(QStringLiteral("Apply"), m_body);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    connect(applyButton, &QPushButton::clicked, this, &ORYNNoiseReductionPanel::apply);
    actions->addWidget(applyButton);
    return actions;
}

ORYNNoiseReductionPanel::~ORYNNoiseReductionPanel() = default;

// The open state belongs to the panel and not to the store, so no change signal follows and sync()
// has to be called directly.
void ORYNNoiseReductionPanel::setShowAdvanced(bool shown)
{
    m_showAdvanced = shown;
    sync();
}

// Does nothing without a clip. The range ends are optional and are passed on as they were given,
// even when empty.
void ORYNNoiseReductionPanel::autoDetectFloor()
{
    if (m_clip)
        m_reduction->autoMeasureFloor(*m_clip, m_from, m_to);
}

void ORYNNoiseReductionPanel::apply()
{
    // Calling an empty std::function throws std::bad_function_call, so a panel built without a
    // callback ignores Apply.
    if (m_onApply)
        m_onApply(m_reduction->settings());
}

// Leaves the widgets current on return, whether or not the coalescer had a change waiting.
void ORYNNoiseReductionPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Reads the store and the panel's own `m_showAdvanced` flag and writes only to widgets, so
// repeated calls do no harm.
void ORYNNoiseReductionPanel::sync()
{
    const NoiseReductionSettings& s = m_reduction->settings();
    m_icon->setColor(s.enabled ? ZODColor::accent() : ZODColor::textSecondary());
    m_enabled->sync();
    m_bypass->sync();
    m_bypass->setVisible(s.enabled);
    const QList<Mode> all = NoiseReductionStore::allModes();
    for (int i = 0; i < all.size(); ++i) {
        // The record keeps its mode as the raw value, so the comparison is made in that form. A
        // value that matches no mode leaves every button unlit.
        const bool chosen = s.mode == NoiseReductionStore::rawValue(all[i]);
        const QColor ink = chosen ? ZODColor::accent() : ZODColor::textSecondary();
        m_modes[i]->setStyleSheet(Kit::buttonStyle(
            chosen ? ZODColor::withOpacity(ZODColor::accent(), 0.15) : ZODColor::bgPanel(), ink, 6, 0, 0));
        for (SymbolView* v : m_modes[i]->findChildren<SymbolView*>())
            v->setColor(ink);
        for (QLabel* l : m_modes[i]->findChildren<QLabel*>())
            Kit::setTextColour(l, ink);
    }
    // Turning the panel's switch off hides the sliders, bands and actions as one block, while the
    // mode buttons stay visible.
    m_body->setVisible(s.enabled);
    m_advanced->setVisible(m_showAdvanced);
    m_more->setText(m_showAdvanced ? QStringLiteral("Less") : QStringLiteral("Advanced"));
    // `m_sliders`, `m_values` and `kSliders` run in parallel; buildBody() appends one slider and
    // one value label for each table row.
    for (int i = 0; i < m_sliders.size(); ++i) {
        m_sliders[i]->sync();
        const SliderRow& entry = kSliders[i];
        m_values[i]->setText(QString::number(s.*entry.field, 'f', entry.decimals) + QString::fromLatin1(entry.unit));
    }
    for (BoundToggle* t : m_bands)
        t->sync();
    const auto floor = m_reduction->measuredFloorDB();
    // No measurement means no label; the optional is read only when it holds a value.
    m_floor->setVisible(floor.has_value());
    if (floor)
        m_floor->setText(QStringLiteral("Measured floor: ") + QString::number(*floor, 'f', 1) + QStringLiteral(" dB"));
    m_floorError->setVisible(!m_reduction->floorError().isEmpty());
    m_floorError->setText(m_reduction->floorError());
    m_detect->setVisible(!m_reduction->isAnalyzing());
    m_analyzing->setVisible(m_reduction->isAnalyzing());
}

} // namespace oryn
