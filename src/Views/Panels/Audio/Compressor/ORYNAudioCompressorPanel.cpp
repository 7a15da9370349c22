/*
 * Builds the compressor panel and keeps it in step with its store. A control writes through a
 * binding that copies the settings, changes one field and hands them back; the store's changed
 * signal then goes through the coalescer to sync(), which refreshes the controls, value texts,
 * optional rows and curve. The slider table drives both the building and the refreshing, so its
 * order must match the order in which rows are added. The gain reduction meter is separate: a
 * timer polls the store for it while the panel is shown.
 */
#include "Views/Panels/Audio/Compressor/ORYNAudioCompressorPanel.h"

#include "Core/Store/Audio/CompressorStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Compressor/CompressorCurveView.h"
#include "Views/Panels/Audio/Compressor/GainReductionBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// One slider's data. `key` goes into the object name and the merge key, `field` selects the
// setting to read and write, and `format` must hold exactly one conversion for a double, since it
// is passed to asprintf.
struct SliderRow {
    const char* label;
    const char* key;
    double CompressorSettings::*field;
    double lo, hi;
    const char* format; ///< with the unit
};
// In the order of the control stack; the last two are the limiter's and the gate's.
constexpr SliderRow kSliders[] = {
    {"Threshold", "threshold", &CompressorSettings::threshold, -60, 0, "%.0f dB"},
    {"Ratio", "ratio", &CompressorSettings::ratio, 1, 20, "%.1f :1"},
    {"Attack", "attack", &CompressorSettings::attack, 0.1, 100, "%.0f ms"},
    {"Release", "release", &CompressorSettings::release, 10, 1000, "%.0f ms"},
    {"Makeup", "makeupGain", &CompressorSettings::makeupGain, 0, 24, "+%.0f dB"},
    {"Knee", "kneeWidth", &CompressorSettings::kneeWidth, 0, 24, "%.0f dB"},
    {"Ceiling", "limiterCeiling", &CompressorSettings::limiterCeiling, -12, 0, "%.0f dB"},
    {"Gate Thr", "gateThreshold", &CompressorSettings::gateThreshold, -80, -20, "%.0f dB"},
};
// Positions in `kSliders`, also used as positions in the row lists. `kCeiling` is at the same time
// the number of sliders above the divider, so an entry inserted before the limiter's means raising
// both constants.
constexpr int kCeiling = 6;
constexpr int kGateThreshold = 7;

/// One change to the compressor's settings; a `mergeKey` folds a slider's drag into one step.
void editCompressor(CompressorStore* store, const QString& mergeKey,
                    const std::function<void(CompressorSettings&)>& change)
{
    // The settings are read afresh at each edit, so a change to one field carries the current
    // values of the others along.
    CompressorSettings s = store->settings();
    change(s);
    store->setSettings(s, mergeKey);
}

// Binds an on/off control to one bool of the settings. The pointer to member lets the enable
// switch, limiter and gate share this code; they pass an empty merge key, where the sliders pass
// one of their own.
Binding<bool> compressorFlag(CompressorStore* store, bool CompressorSettings::*field)
{
    return Binding<bool>{
        [store, field] { return store->settings().*field; },
        [store, field](const bool& on) { editCompressor(store, {}, [&](CompressorSettings& s) { s.*field = on; }); }};
}

} // namespace

ORYNAudioCompressorPanel::ORYNAudioCompressorPanel(CompressorStore* store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
    , m_meterClock(new QTimer(this))
{
    // From here the store is a child of the panel and is deleted with it.
    m_store->setParent(this);
    setObjectName(QStringLiteral("compressorPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 380));
    // The column fills from top to bottom, so the order of these steps is the layout: header,
    // curve beside the controls, then meter.
    buildHeader(column);

    auto* middle = new QWidget(this);
    QHBoxLayout* middleRow = Kit::row(middle, {}, 0);
    auto* curveBox = new QWidget(middle);
    QVBoxLayout* curveColumn = Kit::column(curveBox, QMargins(8, 8, 8, 8), 0);
    m_curve = new CompressorCurveView(*m_store, curveBox);
    m_curve->setObjectName(QStringLiteral("transferCurve"));
    curveColumn->addWidget(m_curve);
    curveColumn->addStretch(1);
    middleRow->addWidget(curveBox);
    middleRow->addWidget(Kit::divider(ZODColor::border(), middle, Qt::Vertical));
    // The stretch factor of 1 gives the controls the width left over by the fixed-size curve, and
    // they scroll when they don't fit.
    middleRow->addWidget(Kit::scrollArea(buildControls(middle), middle), 1);
    column->addWidget(middle, 1);
    column->addWidget(Kit::divider(this));
    buildGainReductionMeter(column);

    // 33 ms gives about 30 readings a second. The timer is only configured here; showEvent()
    // starts it.
    m_meterClock->setInterval(33);
    connect(m_meterClock, &QTimer::timeout, this, &ORYNAudioCompressorPanel::refreshMeter);
    m_sync->observe(m_store, &CompressorStore::changed);
    // The first fill has to wait until every control exists, because sync() uses the header icon,
    // the toggles and the rows by index.
    sync();
}

void ORYNAudioCompressorPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    m_icon = new SymbolView(QStringLiteral("waveform.path.ecg"), 11, ZODColor::accent(), header);
    row->addWidget(m_icon);
    row->addWidget(
        Kit::label(QStringLiteral("Compressor"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, header));
    row->addStretch(1);
    m_enabled = new PanelSwitch(compressorFlag(m_store, &CompressorSettings::enabled), header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    row->addWidget(m_enabled);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

/// A labelled slider over `kSliders[index]`; its drag is one undo step on the clip.
void ORYNAudioCompressorPanel::addSliderRow(int index, QWidget* controls, QVBoxLayout* stack)
{
    // The pointer is copied to a local so that the binding's lambdas capture the store itself and
    // not the panel.
    CompressorStore* store = m_store;
    const SliderRow& entry = kSliders[index];
    const auto field = entry.field;
    // The key names both the setting and the clip, so drags of two sliders, or of one slider on
    // two clips, don't share a key. For a clip ID of "A" the threshold's key is
    // "compressor.thresholdA".
    const QString mergeKey = QStringLiteral("compressor.") + QString::fromLatin1(entry.key) + m_store->clipID();
    auto* line = new QWidget(controls);
    QHBoxLayout* l = Kit::row(line, {}, 4);
    QLabel* name = Kit::label(QString::fromLatin1(entry.label), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                              false, line);
    name->setFixedWidth(46);
    l->addWidget(name);
    auto* slider = new BoundSlider({[store, field] { return store->settings().*field; },
                                    [store, field, mergeKey](const double& v) {
                                        editCompressor(store, mergeKey, [&](CompressorSettings& s) { s.*field = v; });
                                    }},
                                   entry.lo, entry.hi, line);
    slider->setObjectName(QString::fromLatin1(entry.key) + QStringLiteral("Slider"));
    slider->setStyleSheet(Kit::accentSliderStyleSheet());
    l->addWidget(slider, 1);
    QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, line);
    value->setFixedWidth(42);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(value);
    // These three lists grow together, and sync() pairs entry i with `kSliders[i]`. Rows must
    // therefore be added in table order, each index once.
    m_sliders.append(slider);
    m_values.append(value);
    m_rows.append(line);
    stack->addWidget(line);
}

/// The sliders, and the limiter and gate each with its own threshold.
QWidget* ORYNAudioCompressorPanel::buildControls(QWidget* middle)
{
    auto* controls = new QWidget(middle);
    QVBoxLayout* stack = Kit::column(controls, QMargins(8, 8, 8, 8), 8);
    // Adds rows 0 to 5; the ceiling (6) and the gate threshold (7) follow below, each under its
    // own toggle, which keeps the table order.
    for (int i = 0; i < kCeiling; ++i)
        addSliderRow(i, controls, stack);
    stack->addWidget(Kit::divider(controls));
    m_limiter = new BoundToggle(compressorFlag(m_store, &CompressorSettings::enableLimiter), QStringLiteral("Limiter"),
                                controls);
    m_limiter->setObjectName(QStringLiteral("limiterToggle"));
    stack->addWidget(m_limiter);
    addSliderRow(kCeiling, controls, stack);
    m_gate =
        new BoundToggle(compressorFlag(m_store, &CompressorSettings::enableGate), QStringLiteral("Gate"), controls);
    m_gate->setObjectName(QStringLiteral("gateToggle"));
    stack->addWidget(m_gate);
    addSliderRow(kGateThreshold, controls, stack);
    stack->addStretch(1);
    return controls;
}

void ORYNAudioCompressorPanel::buildGainReductionMeter(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* meter = Kit::bar(this, QMargins(12, 4, 12, 4), 8, &row);
    meter->setObjectName(QStringLiteral("grMeter"));
    QLabel* gr = Kit::label(QStringLiteral("GR"), 8, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, meter);
    gr->setFixedWidth(20);
    row->addWidget(gr);
    m_meter = new GainReductionBar(meter);
    m_meter->setObjectName(QStringLiteral("grBar"));
    row->addWidget(m_meter, 1);
    // The text starts at zero reduction, matching the bar's initial value, until the first timer
    // tick replaces it.
    m_meterValue =
        Kit::label(QStringLiteral("0.0 dB"), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, meter);
    m_meterValue->setObjectName(QStringLiteral("grValue"));
    m_meterValue->setFixedWidth(44);
    row->addWidget(m_meterValue);
    column->addWidget(meter);
}

ORYNAudioCompressorPanel::~ORYNAudioCompressorPanel() = default;

void ORYNAudioCompressorPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Polling runs between show and hide, so a hidden panel doesn't read the store for its meter.
    m_meterClock->start();
}

void ORYNAudioCompressorPanel::hideEvent(QHideEvent* event)
{
    m_meterClock->stop();
    QWidget::hideEvent(event);
}

void ORYNAudioCompressorPanel::refreshMeter()
{
    // One reading feeds both the bar and the text, so the two agree. The text keeps the sign the
    // store reports, while the bar uses the magnitude.
    const float dB = m_store->gainReductionDB();
    m_meter->setReductionDB(dB);
    m_meterValue->setText(QString::asprintf("%.1f dB", double(dB)));
}

void ORYNAudioCompressorPanel::syncNow()
{
    // sync() follows the flush in every case, so the controls are refreshed on return even if no
    // update was pending.
    m_sync->flush();
    sync();
}

void ORYNAudioCompressorPanel::sync()
{
    const CompressorSettings& s = m_store->settings();
    m_icon->setColor(s.enabled ? ZODColor::accent() : ZODColor::textSecondary());
    m_enabled->sync();
    m_limiter->sync();
    m_gate->sync();
    // Value texts are formatted from the settings, not from the slider: a ratio of 4 gives "4.0
    // :1" and a makeup gain of 6 gives "+6 dB".
    for (qsizetype i = 0; i < m_sliders.size(); ++i) {
        m_sliders[i]->sync();
        m_values[i]->setText(QString::asprintf(kSliders[i].format, s.*kSliders[i].field));
    }
    // The ceiling and gate threshold rows appear only while their stage is on. Hiding a row leaves
    // its setting as it was, so the value is back when the stage is turned on again.
    m_rows[kCeiling]->setVisible(s.enableLimiter);
    m_rows[kGateThreshold]->setVisible(s.enableGate);
    // The curve view has no connection to the store, so without this call it would keep showing
    // the old settings.
    m_curve->update();
}

} // namespace oryn
