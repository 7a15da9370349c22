/*
 * Builds the limiter's settings form and keeps it in step with the store. Controls hold no
 * settings of their own: each is bound to a getter and a setter on the store's config, and setters
 * go through editLimiter. When the store reports a change, the coalescer runs sync(), which
 * reloads the controls, texts and meters in one pass. A timer ticks the store while the panel is
 * shown, which keeps the readings moving. The constructor has to build every control before the
 * first sync(), because sync() uses their pointers unchecked.
 */
#include "Views/Panels/Audio/PeakLimiter/ORYNAudioPeakLimiterPanel.h"

#include "Core/Store/Audio/AudioPeakLimiterStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/PeakLimiter/LimiterReadingsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// One slider as data: the config member it edits, its range and the printf format of its readout.
// The format must take a single double, as sync() passes the member straight to it.
struct SliderRow {
    const char* label;
    const char* name;
    double PeakLimiterConfig::*field;
    double lo, hi;
    const char* format;
};
constexpr SliderRow kSliders[] = {
    {"Ceiling", "ceiling", &PeakLimiterConfig::ceiling, -6, 0, "%.1fdBFS"},
    {"Threshold", "threshold", &PeakLimiterConfig::threshold, -24, 0, "%.1fdBFS"},
    {"Lookahead", "lookahead", &PeakLimiterConfig::lookaheadMs, 0, 10, "%.1fms"},
    {"Release", "release", &PeakLimiterConfig::releaseMs, 10, 2000, "%.0fms"},
};
// Index of the Release row in kSliders. The rows before it are built with the limit controls and
// this one apart, so that it can be hidden; moving a row in the table means adjusting this number.
constexpr int kReleaseTime = 3;
// Segment index to oversampling factor, in the order of the picker's captions.
constexpr qint64 kFactors[] = {1, 2, 4, 8};

// Puts a fixed 60 wide caption before the control so that the rows line up. The control takes the
// spare width; `value` may be null for controls without a readout.
QWidget* labelled(const QString& label, QWidget* control, QLabel* value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    QHBoxLayout* line = Kit::row(row, {}, 8);
    QLabel* name = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    name->setFixedWidth(60);
    line->addWidget(name);
    line->addWidget(control, 1);
    if (value) {
        value->setFixedWidth(52);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value);
    }
    return row;
}

// Changes a copy and hands the whole config back, so the fields that `change` leaves alone keep
// their values and the store gets one setConfig per edit. `change` runs before this returns, which
// is why callers may capture by reference.
void editLimiter(AudioPeakLimiterStore* store, const std::function<void(PeakLimiterConfig&)>& change)
{
    PeakLimiterConfig c = store->config();
    change(c);
    store->setConfig(c);
}

} // namespace

ORYNAudioPeakLimiterPanel::ORYNAudioPeakLimiterPanel(AudioPeakLimiterStore* store, std::function<void()> onApply,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onApply(std::move(onApply))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
    , m_meterClock(new QTimer(this))
{
    // Ownership passes here: from now on the store is deleted with the panel.
    m_store->setParent(this);
    setObjectName(QStringLiteral("peakLimiterPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(340, 500));
    buildHeader(column);

    auto* content = new QWidget(this);
    QVBoxLayout* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    buildReadings(content, stack);
    buildLimitControls(content, stack);
    buildReleaseControls(content, stack);
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    buildActions(column);

    // Ten ticks a second. The clock is only set up here; showEvent starts it.
    m_meterClock->setInterval(100);
    connect(m_meterClock, &QTimer::timeout, m_store, &AudioPeakLimiterStore::tick);
    // Observed only now that the controls exist; the sync() after it fills them for the first
    // time, without waiting for a change.
    m_sync->observe(m_store, &AudioPeakLimiterStore::changed);
    sync();
}

void ORYNAudioPeakLimiterPanel::buildHeader(QVBoxLayout* column)
{
    AudioPeakLimiterStore* store = m_store;
    QHBoxLayout* row = nullptr;
    // bar() hands its layout back through `row`, which is null until then.
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("speaker.wave.3.fill"), 11, ZODColor::red(), header));
    row->addWidget(Kit::label(QStringLiteral("True Peak Limiter"), 11, ORYNFontWeight::semibold,
                              ZODColor::textPrimary(), false, header));
    row->addStretch(1);
    m_enabled = new PanelSwitch(
        {[this] { return m_store->config().isEnabled; },
         [store](const bool& on) { editLimiter(store, [&](PeakLimiterConfig& c) { c.isEnabled = on; }); }},
        header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    row->addWidget(m_enabled);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

/// The measured peaks and the count of limiting events.
void ORYNAudioPeakLimiterPanel::buildReadings(QWidget* content, QVBoxLayout* stack)
{
    m_readings = new LimiterReadingsView(*m_store, content);
    m_readings->setObjectName(QStringLiteral("limiterReadings"));
    stack->addWidget(m_readings);
    QHBoxLayout* events = Kit::row(nullptr, {}, 8);
    m_events = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, content);
    m_events->setObjectName(QStringLiteral("eventsLabel"));
    events->addWidget(m_events);
    events->addStretch(1);
    QPushButton* resetCount = Kit::plainButton(QStringLiteral("Reset"), 9, ZODColor::textSecondary(), content);
    resetCount->setObjectName(QStringLiteral("resetCountButton"));
    // Clears the event count only; the other "Reset", in buildActions, restores the settings.
    connect(resetCount, &QPushButton::clicked, this, [this] { m_store->resetCount(); });
    events->addWidget(resetCount);
    stack->addLayout(events);
}

// Appends the slider and its readout to m_sliders and m_values, which sync() matches to kSliders
// by position. Calls must therefore come once per row and in table order: 0 to 2 from
// buildLimitControls, then 3 from buildReleaseControls.
QWidget* ORYNAudioPeakLimiterPanel::limiterSlider(int index, QWidget* content)
{
    AudioPeakLimiterStore* store = m_store;
    const SliderRow& entry = kSliders[index];
    // Copied out so that the bindings, which outlive this call, capture the member pointer by
    // value.
    const auto field = entry.field;
    auto* s = new BoundSlider(
        {[store, field] { return store->config().*field; },
         [store, field](const double& v) { editLimiter(store, [&](PeakLimiterConfig& c) { c.*field = v; }); }},
        entry.lo, entry.hi, content);
    s->setObjectName(QString::fromLatin1(entry.name) + QStringLiteral("Slider"));
    s->setStyleSheet(Kit::accentSliderStyleSheet());
    QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::accent(), false, content);
    m_sliders.append(s);
    m_values.append(value);
    return labelled(QString::fromLatin1(entry.label), s, value, content);
}

/// The mode and the sliders up to the release time.
void ORYNAudioPeakLimiterPanel::buildLimitControls(QWidget* content, QVBoxLayout* stack)
{
    AudioPeakLimiterStore* store = m_store;
    QStringList modes;
    for (const auto& c : EnumTraits<LimiterMode>::cases)
        modes.append(displayText(c.value));
    // The menu index is cast straight to LimiterMode and back, so the enum's values must count up
    // from 0 in the order of `cases`.
    m_mode = new BoundMenuPicker(
        {[this] { return int(m_store->config().mode); },
         [store](const int& i) { editLimiter(store, [&](PeakLimiterConfig& c) { c.mode = LimiterMode(i); }); }},
        modes, content);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    stack->addWidget(labelled(QStringLiteral("Mode"), m_mode, nullptr, content));
    for (int i = 0; i < kReleaseTime; ++i)
        stack->addWidget(limiterSlider(i, content));
}

/// The release, the oversampling and the channel link.
void ORYNAudioPeakLimiterPanel::buildReleaseControls(QWidget* content, QVBoxLayout* stack)
{
    AudioPeakLimiterStore* store = m_store;
    QStringList releases;
    for (const auto& c : EnumTraits<LimiterRelease>::cases)
        releases.append(displayText(c.value));
    // As with the mode, index and enum value must agree.
    m_release = new BoundSegmentedPicker({[this] { return int(m_store->config().releaseMode); },
                                          [store](const int& i) {
                                              editLimiter(store, [&](PeakLimiterConfig& c) {
                                                  c.releaseMode = LimiterRelease(i);
                                                  // A preset also writes its time into releaseMs, so
                                                  // the slider below shows it. Automatic release has
                                                  // no such time and leaves the last releaseMs in
                                                  // place.
                                                  if (c.releaseMode != LimiterRelease::autoRelease)
                                                      c.releaseMs = PeakLimiterConfig::presetReleaseMs(c.releaseMode);
                                              });
                                          }},
                                         releases, content);
    m_release->setObjectName(QStringLiteral("releasePicker"));
    stack->addWidget(labelled(QStringLiteral("Release"), m_release, nullptr, content));
    m_releaseRow = limiterSlider(kReleaseTime, content);
    stack->addWidget(m_releaseRow);
    m_overSampling = new BoundSegmentedPicker(
        {[this] {
             const qint64 f = m_store->config().overSampling;
             // Turns the factor into its position: 4 is found at index 2. A factor that is not in
             // the table gives 4, one past the last segment.
             return int(std::find(std::begin(kFactors), std::end(kFactors), f) - std::begin(kFactors));
         },
         [store](const int& i) {
             // The clamp keeps the index inside the four factors.
             editLimiter(store, [&](PeakLimiterConfig& c) { c.overSampling = kFactors[std::clamp(i, 0, 3)]; });
         }},
        {QStringLiteral("1\u00d7"), QStringLiteral("2\u00d7"), QStringLiteral("4\u00d7"), QStringLiteral("8\u00d7")},
        content);
    m_overSampling->setObjectName(QStringLiteral("overSamplingPicker"));
    stack->addWidget(labelled(QStringLiteral("Oversampling"), m_overSampling, nullptr, content));
    m_link = new BoundToggle(
        {[this] { return m_store->config().linkChannels; },
         [store](const bool& on) { editLimiter(store, [&](PeakLimiterConfig& c) { c.linkChannels = on; }); }},
        QStringLiteral("Link Channels"), content);
    m_link->setObjectName(QStringLiteral("linkToggle"));
    stack->addWidget(m_link);
}

void ORYNAudioPeakLimiterPanel::buildActions(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* actions = Kit::actionBar(this, &row);
    QPushButton* reset = Kit::borderedButton(QStringLiteral("Reset"), actions);
    reset->setObjectName(QStringLiteral("resetButton"));
    connect(reset, &QPushButton::clicked, this, [this] { m_store->resetConfig(); });
    row->addWidget(reset);
    row->addStretch(1);
    QPushButton* applyButton = Kit::prominentButton(QStringLiteral("Apply Limiter"), actions);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    connect(applyButton, &QPushButton::clicked, this, &ORYNAudioPeakLimiterPanel::apply);
    row->addWidget(applyButton);
    column->addWidget(actions);
}

ORYNAudioPeakLimiterPanel::~ORYNAudioPeakLimiterPanel() = default;

// Ticking is tied to visibility, so a hidden panel does no metering work.
void ORYNAudioPeakLimiterPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_meterClock->start();
}

void ORYNAudioPeakLimiterPanel::hideEvent(QHideEvent* event)
{
    m_meterClock->stop();
    QWidget::hideEvent(event);
}

// Writes the settings first, then notifies. The callback comes last because it closes the panel,
// and no member may be touched after it.
void ORYNAudioPeakLimiterPanel::apply()
{
    m_store->apply();
    if (m_onApply)
        m_onApply();
}

// Brings the controls up to date at once instead of waiting for the coalescer; the direct sync()
// does so even if no change was pending.
void ORYNAudioPeakLimiterPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNAudioPeakLimiterPanel::sync()
{
    const PeakLimiterConfig& c = m_store->config();
    m_enabled->sync();
    m_mode->sync();
    // m_sliders, m_values and kSliders run in parallel. A ceiling of -1 reads "-1.0dBFS", a
    // release of 250 reads "250ms".
    for (qsizetype i = 0; i < m_sliders.size(); ++i) {
        m_sliders[i]->sync();
        m_values[i]->setText(QString::asprintf(kSliders[i].format, c.*kSliders[i].field));
    }
    m_release->sync();
    // Hides the whole row, caption and readout included, since the time is not the user's to set
    // in automatic mode.
    m_releaseRow->setVisible(c.releaseMode != LimiterRelease::autoRelease);
    m_overSampling->sync();
    m_link->sync();
    const qint64 count = m_store->limitingCount();
    m_events->setText(CountText::of(count, u"limiting event"));
    Kit::setTextColour(m_events, count >= 1 ? Kit::systemOrange() : ZODColor::textSecondary());
    // The readings view does not listen to the store itself; without this call its meters would
    // stand still.
    m_readings->update();
}

} // namespace oryn
