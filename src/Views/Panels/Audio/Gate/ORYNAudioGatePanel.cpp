/*
 * Builds the gate editor's widgets over one `AudioGateStore` and keeps them in step with it. User
 * input goes through bindings into `editGate`, which hands changed settings to the store; the
 * store's `changed` signal reaches `sync()` through the coalescer, and `sync()` puts the store's
 * values back into the widgets. The constructor builds every section before its first `sync()`,
 * because `sync()` dereferences what the builders create. Sliders are matched to `kSliders` by
 * position, so the order in which the sections are built matters.
 */
#include "Views/Panels/Audio/Gate/ORYNAudioGatePanel.h"

#include "Core/Store/Audio/AudioGateStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// The sliders, in the order of `m_sliders` and `m_values`.
struct SliderRow {
    // Also the key of the field: it goes into the undo merge key and the widget's object name, as
    // in "thresholdSlider", so it has to differ from the other rows and from the stepper keys.
    const char* name;
    // A pointer to member lets one table row drive both the slider's binding and the text that
    // `sync()` prints.
    double GateSettings::*field;
    double lo, hi;
    // Passed to `QString::asprintf` with a single double, so it must hold exactly one
    // floating-point conversion.
    const char* format;
};
// The builders pick rows by fixed index: 0 and 1 for the threshold section, 2 to 4 for timing, 5
// for the expander. Moving or inserting a row means changing those indices too.
constexpr SliderRow kSliders[] = {
    {"threshold", &GateSettings::thresholdDB, -80, -10, "%.0f dB"},
    {"range", &GateSettings::rangeDB, -80, 0, "%.0f dB"},
    {"attack", &GateSettings::attackMs, 0.1, 50, "%.0fms"},
    {"hold", &GateSettings::holdMs, 0, 500, "%.0fms"},
    {"release", &GateSettings::releaseMs, 10, 2000, "%.0fms"},
    {"ratio", &GateSettings::ratio, 1, 10, "%.1f:1"},
};

QLabel* title(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

QLabel* rowLabel(const QString& text, QWidget* parent)
{
    QLabel* l = Kit::label(text, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
    // The shared fixed width makes the controls of labelled rows start at the same horizontal
    // position.
    l->setFixedWidth(64);
    return l;
}

/// One change to the gate's settings; a `mergeKey` folds a slider's drag into one step.
void editGate(AudioGateStore* store, const QString& mergeKey, const std::function<void(GateSettings&)>& change)
{
    // Works on a copy of the whole record, so the fields that `change` leaves alone go back with
    // their current values.
    GateSettings s = store->settings();
    change(s);
    store->setSettings(s, mergeKey);
}

// Binds one numeric field to a control. The getter reads the store afresh on every call, and the
// setter changes just that field through `editGate`.
Binding<double> gateNumber(AudioGateStore* store, double GateSettings::*field, const char* key)
{
    // Worked out once, when the control is built: for "threshold" it is "audioGate.threshold"
    // followed by the clip id. Edits of different fields, or of different clips, therefore carry
    // different keys and are not folded together.
    const QString mergeKey = QStringLiteral("audioGate.") + QString::fromLatin1(key) + store->clipID();
    return Binding<double>{[store, field] { return store->settings().*field; },
                           [store, field, mergeKey](const double& v) {
                               // Capturing `v` by reference is sound here because `editGate` runs
                               // the change before it returns.
                               editGate(store, mergeKey, [&](GateSettings& s) { s.*field = v; });
                           }};
}

} // namespace

ORYNAudioGatePanel::ORYNAudioGatePanel(AudioGateStore* store, std::function<void()> onApply, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onApply(std::move(onApply))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // From here the store is a child of the panel and is destroyed with it, so the raw store
    // pointers held by the bindings need no cleanup of their own.
    m_store->setParent(this);
    setObjectName(QStringLiteral("audioGatePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 480));
    buildHeader(column);
    buildModeBar(column);

    auto* content = new QWidget(this);
    QVBoxLayout* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    m_notice = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, content);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    stack->addWidget(m_notice);
    stack->addWidget(buildAnalysisStrip(content));
    m_analysisError = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::red(), false, content);
    m_analysisError->setObjectName(QStringLiteral("analysisError"));
    m_analysisError->setWordWrap(true);
    stack->addWidget(m_analysisError);
    // These three builders append to `m_sliders` and `m_values` as they run. Threshold, timing,
    // expander gives the indices 0 to 5 in the order of `kSliders`; swapping two calls would make
    // `sync()` print values with the wrong field and format.
    stack->addWidget(buildThresholdSection(content));
    stack->addWidget(buildTimingSection(content));
    stack->addWidget(buildExpanderSection(content));
    stack->addStretch(1);
    // Only the content between the mode bar and the action bar scrolls; its stretch factor of 1
    // gives it the spare height.
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));
    buildActionBar(column);

    // Observation starts once all widgets exist. The direct `sync()` after it fills the labels,
    // which were created empty, without waiting for a first change.
    m_sync->observe(m_store, &AudioGateStore::changed);
    sync();
}

void ORYNAudioGatePanel::buildHeader(QVBoxLayout* column)
{
    AudioGateStore* store = m_store;
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("slider.horizontal.below.square.and.square.filled"), 11,
                                  ZODColor::accent(), header));
    row->addWidget(
        Kit::label(QStringLiteral("Audio Gate"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, header));
    row->addStretch(1);
    m_enabled =
        new BoundToggle({[this] { return m_store->settings().enabled; },
                         [store](const bool& on) { editGate(store, {}, [&](GateSettings& s) { s.enabled = on; }); }},
                        QStringLiteral("Enabled"), header);
    m_enabled->setObjectName(QStringLiteral("enabledToggle"));
    row->addWidget(m_enabled);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

void ORYNAudioGatePanel::buildModeBar(QVBoxLayout* column)
{
    AudioGateStore* store = m_store;
    QHBoxLayout* row = nullptr;
    QWidget* modeBar = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(
        Kit::label(QStringLiteral("Mode:"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, modeBar));
    QStringList modes;
    // The picker works with positions while the binding casts straight between `int` and
    // `GateMode`. The cases must therefore be listed in the order of their numeric values,
    // starting at 0, for a segment to select the mode it names.
    for (const auto& c : EnumTraits<GateMode>::cases)
        modes.append(rawValue(c.value));
    m_mode = new BoundSegmentedPicker(
        {[this] { return int(m_store->settings().mode); },
         [store](const int& i) { editGate(store, {}, [&](GateSettings& s) { s.mode = GateMode(i); }); }},
        modes, modeBar);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    m_mode->setFixedWidth(220);
    row->addWidget(m_mode);
    row->addStretch(1);
    column->addWidget(modeBar);
    column->addWidget(Kit::divider(this));
}

/// The measured levels.
QWidget* ORYNAudioGatePanel::buildAnalysisStrip(QWidget* content)
{
    auto* strip = new QWidget(content);
    strip->setObjectName(QStringLiteral("analysisStrip"));
    Kit::styleOwnRoundedBackground(strip, ZODColor::bgPanel(), 8);
    QVBoxLayout* stripColumn = Kit::column(strip, {}, 0);
    // A row made without a widget belongs to nothing until `addLayout` hands it to the enclosing
    // layout, which then owns it.
    QHBoxLayout* tiles = Kit::row(nullptr, {}, 0);
    // `sync()` fills the tiles by index, 0 for the noise floor up to 3 for the gate-open share, so
    // this order and the indices there must change together.
    const std::pair<const char*, QColor> tileSpecs[] = {{"Noise Floor", ZODColor::textSecondary()},
                                                        {"Signal Peak", Kit::systemGreen()},
                                                        {"Suggested", ZODColor::accent()},
                                                        {"Gate Open", Kit::systemBlue()}};
    for (const auto& [label, color] : tileSpecs) {
        auto* tile = new QWidget(strip);
        QVBoxLayout* cell = Kit::column(tile, QMargins(0, 8, 0, 8), 4);
        QLabel* value = Kit::label({}, 10, ORYNFontWeight::bold, color, true, tile);
        // The object name is the caption without its spaces: "Noise Floor" becomes
        // "NoiseFloorTile". Rewording a caption therefore renames the widget as well.
        value->setObjectName(QString::fromLatin1(label).remove(QLatin1Char(' ')) + QStringLiteral("Tile"));
        cell->addWidget(value, 0, Qt::AlignHCenter);
        cell->addWidget(
            Kit::label(QString::fromLatin1(label), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, tile),
            0, Qt::AlignHCenter);
        tiles->addWidget(tile, 1);
        m_tiles.append(value);
    }
    stripColumn->addLayout(tiles);
    m_progress = Kit::progressLine(300, strip);
    m_progress->setObjectName(QStringLiteral("analysisProgress"));
    stripColumn->addWidget(m_progress, 0, Qt::AlignHCenter);
    return strip;
}

// Builds the control for one table row and leaves placing it to the caller. The label stays empty
// until `sync()` formats the value into it. Each index should be used once and in ascending order,
// since the position in the two lists is later taken as the row number.
std::pair<BoundSlider*, QLabel*> ORYNAudioGatePanel::addSlider(int index, QWidget* owner)
{
    const SliderRow& entry = kSliders[index];
    auto* s = new BoundSlider(gateNumber(m_store, entry.field, entry.name), entry.lo, entry.hi, owner);
    s->setObjectName(QString::fromLatin1(entry.name) + QStringLiteral("Slider"));
    s->setStyleSheet(Kit::accentSliderStyleSheet());
    QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, owner);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sliders.append(s);
    m_values.append(value);
    return std::pair{s, value};
}

// Builds a stepper running from 0 to `hi` over a field that has no row in `kSliders`. It needs no
// separate value label, so `sync()` only has to refresh the stepper itself, and the order of
// `m_steppers` does not matter.
BoundStepper* ORYNAudioGatePanel::addStepper(double GateSettings::*field, const char* key, double hi,
                                             const char* suffix, QWidget* owner)
{
    auto* s = new BoundStepper(gateNumber(m_store, field, key), 0.0, hi, 1.0, 0, owner);
    s->setObjectName(QString::fromLatin1(key) + QStringLiteral("Stepper"));
    s->setSuffix(QString::fromLatin1(suffix));
    Kit::decorate(s);
    m_steppers.append(s);
    return s;
}

QWidget* ORYNAudioGatePanel::buildThresholdSection(QWidget* content)
{
    auto* threshold = new QWidget(content);
    QVBoxLayout* thresholdColumn = Kit::column(threshold, {}, 8);
    QHBoxLayout* line = Kit::row(nullptr, {}, 8);
    line->addWidget(title(QStringLiteral("Threshold"), threshold));
    line->addStretch(1);
    m_useSuggested = Kit::plainButton(QStringLiteral("Use Suggested"), 9, ZODColor::accent(), threshold);
    m_useSuggested->setObjectName(QStringLiteral("useSuggestedButton"));
    // Only the store is told; the slider and its label follow when the store reports the change.
    connect(m_useSuggested, &QPushButton::clicked, this, [this] { m_store->useSuggested(); });
    line->addWidget(m_useSuggested);
    thresholdColumn->addLayout(line);
    for (int i : {0, 1}) {
        auto [s, value] = addSlider(i, threshold);
        value->setFixedWidth(48);
        QHBoxLayout* r = Kit::row(nullptr, {}, 8);
        // The threshold slider, index 0, gets no row label because the section title above already
        // names it.
        if (i == 1)
            r->addWidget(rowLabel(QStringLiteral("Range"), threshold));
        r->addWidget(s, 1);
        r->addWidget(value);
        thresholdColumn->addLayout(r);
    }
    QHBoxLayout* hysteresis = Kit::row(nullptr, {}, 8);
    hysteresis->addWidget(rowLabel(QStringLiteral("Hysteresis"), threshold));
    hysteresis->addWidget(addStepper(&GateSettings::hysteresis, "hysteresis", 12.0, " dB", threshold));
    hysteresis->addStretch(1);
    thresholdColumn->addLayout(hysteresis);
    return threshold;
}

QWidget* ORYNAudioGatePanel::buildTimingSection(QWidget* content)
{
    auto* timing = new QWidget(content);
    QVBoxLayout* timingColumn = Kit::column(timing, {}, 8);
    timingColumn->addWidget(title(QStringLiteral("Timing"), timing));
    QHBoxLayout* cells = Kit::row(nullptr, {}, 12);
    const char* cellNames[] = {"Attack", "Hold", "Release"};
    // Rows 2, 3 and 4 of `kSliders`. The caption is looked up with `i - 2`, so row 2 reads
    // "Attack" and row 4 reads "Release"; both lists have to keep the same order.
    for (int i : {2, 3, 4}) {
        auto* cell = new QWidget(timing);
        QVBoxLayout* c = Kit::column(cell, {}, 4);
        auto [s, value] = addSlider(i, cell);
        PanelKit::styleBox(value, {.fontPt = 10, .bold = true});
        // Replaces the right alignment set by `addSlider`, as the value stands centred above its
        // slider here.
        value->setAlignment(Qt::AlignHCenter);
        s->setFixedWidth(60);
        c->addWidget(value, 0, Qt::AlignHCenter);
        c->addWidget(s, 0, Qt::AlignHCenter);
        c->addWidget(Kit::label(QString::fromLatin1(cellNames[i - 2]), 8, ORYNFontWeight::regular,
                                ZODColor::textSecondary(), false, cell),
                     0, Qt::AlignHCenter);
        cells->addWidget(cell, 1);
    }
    timingColumn->addLayout(cells);
    QHBoxLayout* lookAhead = Kit::row(nullptr, {}, 8);
    lookAhead->addWidget(rowLabel(QStringLiteral("Look-ahead"), timing));
    lookAhead->addWidget(addStepper(&GateSettings::lookAheadMs, "lookAhead", 20.0, " ms", timing));
    lookAhead->addStretch(1);
    timingColumn->addLayout(lookAhead);
    return timing;
}

QWidget* ORYNAudioGatePanel::buildExpanderSection(QWidget* content)
{
    // Kept as a member so that `sync()` can show or hide the whole section at once. Its slider
    // stays in `m_sliders` and is still refreshed while hidden, so it is current when the section
    // appears.
    m_expander = new QWidget(content);
    QVBoxLayout* expanderColumn = Kit::column(m_expander, {}, 8);
    expanderColumn->addWidget(title(QStringLiteral("Expander"), m_expander));
    {
        auto [s, value] = addSlider(5, m_expander);
        value->setFixedWidth(40);
        QHBoxLayout* r = Kit::row(nullptr, {}, 8);
        r->addWidget(rowLabel(QStringLiteral("Ratio"), m_expander));
        r->addWidget(s, 1);
        r->addWidget(value);
        expanderColumn->addLayout(r);
    }
    return m_expander;
}

void ORYNAudioGatePanel::buildActionBar(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* actions = Kit::actionBar(this, &row);
    row->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply to Clip"), actions);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    connect(m_apply, &QPushButton::clicked, this, &ORYNAudioGatePanel::apply);
    row->addWidget(m_apply);
    column->addWidget(actions);
}

ORYNAudioGatePanel::~ORYNAudioGatePanel() = default;

// Does nothing while the gate is switched off. The button is disabled in that state too, but this
// method is public and can be called without it.
void ORYNAudioGatePanel::apply()
{
    if (!m_store->settings().enabled)
        return;
    m_store->writeToClip();
    // Comes last because the callback may close the panel; no member is touched after it. The
    // settings have already been written by then.
    if (m_onApply)
        m_onApply();
}

// Brings the widgets up to date without waiting for the coalescer: `flush()` deals with a pending
// update, and the direct call refreshes them even when none was pending.
void ORYNAudioGatePanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Copies the store's state into the widgets. It can run at any time after construction, because it
// reads everything afresh and keeps nothing between calls.
void ORYNAudioGatePanel::sync()
{
    const GateSettings& s = m_store->settings();
    m_enabled->sync();
    m_mode->sync();
    m_notice->setText(m_store->notice());
    m_notice->setVisible(!m_store->notice().isEmpty());
    const std::optional<GateLevelReading>& r = m_store->reading();
    const QString none = QStringLiteral("\u2014");
    // Without a reading all four tiles show a dash. With one, values are rounded to whole numbers:
    // a noise floor of -52.3 prints as "-52 dB", and a gate-open share of 37.6 as "38%", where
    // `%%` yields the literal percent sign.
    m_tiles[0]->setText(r ? QString::asprintf("%.0f dB", r->noiseFloorDB) : none);
    m_tiles[1]->setText(r ? QString::asprintf("%.0f dB", r->signalPeakDB) : none);
    m_tiles[2]->setText(r ? QString::asprintf("%.0f dB", r->suggestedThreshold) : none);
    m_tiles[3]->setText(r ? QString::asprintf("%.0f%%", r->gateOpenPercent) : none);
    m_progress->setVisible(m_store->isAnalyzing());
    m_progress->setValue(int(m_store->progress() * 1000));
    m_analysisError->setText(m_store->analysisError());
    m_analysisError->setVisible(!m_store->analysisError().isEmpty());
    // There is no suggested threshold to take over until a reading exists.
    m_useSuggested->setEnabled(r.has_value());
    for (qsizetype i = 0; i < m_sliders.size(); ++i) {
        m_sliders[i]->sync();
        // The index addresses three lists at once. A ratio of 2.5 at index 5 goes through "%.1f:1"
        // and shows as "2.5:1".
        m_values[i]->setText(QString::asprintf(kSliders[i].format, s.*kSliders[i].field));
    }
    for (BoundStepper* stepper : m_steppers)
        stepper->sync();
    m_expander->setVisible(s.mode == GateMode::expander);
    m_apply->setEnabled(s.enabled);
}

} // namespace oryn
