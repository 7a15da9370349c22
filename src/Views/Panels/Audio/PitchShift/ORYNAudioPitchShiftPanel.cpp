/*
 * Builds the pitch and formant form and mirrors the store in it. Switches, sliders and the
 * algorithm picker write through bindings that end in editPitchShift, while the step buttons,
 * presets and reset call the store directly. Either way the store's change signal leads through
 * the coalescer to sync(), the one place that updates the controls and readouts. sync() also swaps
 * the form for a prompt while the shift is disabled. It uses every control's pointer unchecked, so
 * the constructor builds them all before its first call.
 */
#include "Views/Panels/Audio/PitchShift/ORYNAudioPitchShiftPanel.h"

#include "Core/Store/Audio/PitchShiftStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Repair/RepairPanelParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using Algorithm = PitchShiftSettings::PitchAlgorithm;

namespace {

// A button's caption and the shift in semitones that it applies.
struct Preset {
    const char* label;
    double semitones;
};
// The order is the layout: three to a row, so the upward shifts fill the first row and the
// downward ones the second, each below its opposite.
constexpr Preset kPresets[] = {{"Up 1", 1},    {"Up 5", 5},    {"Octave \u2191", 12},
                               {"Down 1", -1}, {"Down 5", -5}, {"Octave \u2193", -12}};

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

// A flat icon button; at 28 by 28 it leaves a clickable margin of 5 around the 18 wide icon.
QPushButton* stepButton(const QString& symbol, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, 18, ZODColor::accent(), 2.0)));
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(28, 28);
    b->setCursor(Qt::PointingHandCursor);
    Kit::styleFlatButton(b);
    return b;
}

/// One change to the shift's settings; a `mergeKey` folds a slider's drag into one step.
void editPitchShift(PitchShiftStore* store, const QString& mergeKey,
                    const std::function<void(PitchShiftSettings&)>& change)
{
    // Works on a copy, so fields that `change` leaves alone go back as they were.
    PitchShiftSettings s = store->settings();
    change(s);
    store->setSettings(s, mergeKey);
}

// Ties a switch to one bool of the settings. Store and member pointer are captured by value
// because the binding outlives this call; the inner lambda may use references, as it runs before
// the setter returns. A flip is a single act, not a drag, so no merge key is given.
Binding<bool> pitchShiftFlag(PitchShiftStore* store, bool PitchShiftSettings::*field)
{
    return Binding<bool>{
        [store, field] { return store->settings().*field; },
        [store, field](const bool& on) { editPitchShift(store, {}, [&](PitchShiftSettings& s) { s.*field = on; }); }};
}

// The same for a slider's number, but with a merge key.
Binding<double> pitchShiftNumber(PitchShiftStore* store, double PitchShiftSettings::*field, const char* key)
{
    // Field and clip are both in the key, so a cents drag does not merge with a formant drag or
    // with one on another clip. "cents" gives "pitchShift.cents" followed by the clip's id. The
    // key is built once, with the id the store has at this moment.
    const QString mergeKey = QStringLiteral("pitchShift.") + QString::fromLatin1(key) + store->clipID();
    return Binding<double>{[store, field] { return store->settings().*field; },
                           [store, field, mergeKey](const double& v) {
                               editPitchShift(store, mergeKey, [&](PitchShiftSettings& s) { s.*field = v; });
                           }};
}

} // namespace

ORYNAudioPitchShiftPanel::ORYNAudioPitchShiftPanel(PitchShiftStore* store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // The panel takes ownership; the store is deleted with it.
    m_store->setParent(this);
    setObjectName(QStringLiteral("pitchShiftPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 440));
    // Vertical order in the panel follows the order of these calls: header, notice, form, prompt.
    buildHeader(column);

    m_notice = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(12, 6, 12, 0);
    column->addWidget(m_notice);

    // Enabled: the four sections.
    auto* content = new QWidget(this);
    QVBoxLayout* stack = Kit::column(content, QMargins(12, 12, 12, 12), 16);
    stack->addWidget(buildPitchSection(content));
    stack->addWidget(buildFormantSection(content));
    stack->addWidget(buildAlgorithmSection(content));
    stack->addWidget(buildPresetsSection(content));
    stack->addStretch(1);
    // Form and prompt are both added with stretch 1, but sync() shows just one of them, so
    // whichever is visible gets all the height left.
    m_body = Kit::scrollArea(content, this);
    column->addWidget(m_body, 1);

    // Disabled: the prompt.
    buildPrompt(column);

    // Last, because sync() needs every control in place.
    m_sync->observe(m_store, &PitchShiftStore::changed);
    sync();
}

// Stays visible when the shift is disabled, which is what keeps the switch within reach to enable
// it again.
void ORYNAudioPitchShiftPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    m_icon = new SymbolView(QStringLiteral("waveform.badge.plus"), 11, ZODColor::accent(), header);
    row->addWidget(m_icon);
    row->addWidget(Kit::label(QStringLiteral("Pitch & Formant"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    row->addStretch(1);
    m_note = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::accent(), true, header);
    m_note->setObjectName(QStringLiteral("noteLabel"));
    row->addWidget(m_note);
    // Writes `enabled`; the swap between form and prompt then follows from sync().
    m_enabled = new PanelSwitch(pitchShiftFlag(m_store, &PitchShiftSettings::enabled), header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    row->addWidget(m_enabled);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

QWidget* ORYNAudioPitchShiftPanel::buildPitchSection(QWidget* content)
{
    auto* pitch = new QWidget(content);
    QVBoxLayout* pitchColumn = Kit::column(pitch, {}, 12);
    pitchColumn->addWidget(sectionTitle(QStringLiteral("Pitch"), pitch));
    QHBoxLayout* stepRow = nullptr;
    QWidget* stepBox = Kit::bar(pitch, QMargins(12, 8, 12, 8), 12, &stepRow);
    stepBox->setObjectName(QStringLiteral("stepperBox"));
    QPushButton* minus = stepButton(QStringLiteral("minus.circle.fill"), stepBox);
    minus->setObjectName(QStringLiteral("semitoneDown"));
    // The step is relative and goes to the store, with no range check here; the big figure changes
    // only when sync() runs.
    connect(minus, &QPushButton::clicked, this, [this] { m_store->stepSemitones(-1); });
    QPushButton* plus = stepButton(QStringLiteral("plus.circle.fill"), stepBox);
    plus->setObjectName(QStringLiteral("semitoneUp"));
    connect(plus, &QPushButton::clicked, this, [this] { m_store->stepSemitones(1); });
    auto* readout = new QWidget(stepBox);
    QVBoxLayout* readoutColumn = Kit::column(readout, {}, 4);
    m_semitones = Kit::label({}, 28, ORYNFontWeight::bold, ZODColor::textPrimary(), true, readout);
    m_semitones->setObjectName(QStringLiteral("semitones"));
    readoutColumn->addWidget(m_semitones, 0, Qt::AlignHCenter);
    readoutColumn->addWidget(
        Kit::label(QStringLiteral("semitones"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, readout),
        0, Qt::AlignHCenter);
    stepRow->addWidget(minus);
    // The stretch lets the readout take the width between the buttons, which pushes them to the
    // two ends.
    stepRow->addWidget(readout, 1);
    stepRow->addWidget(plus);
    pitchColumn->addWidget(stepBox);
    // Fine tuning of up to 100 cents, one semitone, either way; it is a field of its own beside
    // the whole semitones.
    m_cents = new BoundSlider(pitchShiftNumber(m_store, &PitchShiftSettings::cents, "cents"), -100.0, 100.0, pitch);
    m_cents->setObjectName(QStringLiteral("centsSlider"));
    m_cents->setStyleSheet(Kit::accentSliderStyleSheet());
    m_centsValue = RepairPanelParts::valueLabel(40, ZODColor::textPrimary(), pitch);
    pitchColumn->addWidget(
        RepairPanelParts::labelledRow(QStringLiteral("Fine (cents)"), 90, m_cents, m_centsValue, pitch));
    return pitch;
}

// Title and "Preserve" share a line, with the shift slider and the speed switch below. While
// formants are preserved, sync() disables the slider.
QWidget* ORYNAudioPitchShiftPanel::buildFormantSection(QWidget* content)
{
    auto* formant = new QWidget(content);
    QVBoxLayout* formantColumn = Kit::column(formant, {}, 8);
    QHBoxLayout* formantTitle = Kit::row(nullptr, {}, 8);
    formantTitle->addWidget(sectionTitle(QStringLiteral("Formant"), formant));
    formantTitle->addStretch(1);
    m_preserve = new BoundToggle(pitchShiftFlag(m_store, &PitchShiftSettings::preserveFormants),
                                 QStringLiteral("Preserve"), formant);
    m_preserve->setObjectName(QStringLiteral("preserveToggle"));
    formantTitle->addWidget(m_preserve);
    formantColumn->addLayout(formantTitle);
    // Two octaves down to two up; sync() prints the value with "oct".
    m_formant =
        new BoundSlider(pitchShiftNumber(m_store, &PitchShiftSettings::formantShift, "formant"), -2.0, 2.0, formant);
    m_formant->setObjectName(QStringLiteral("formantSlider"));
    m_formant->setStyleSheet(Kit::accentSliderStyleSheet());
    m_formantValue = RepairPanelParts::valueLabel(40, ZODColor::textPrimary(), formant);
    // The whole row is kept, not just the slider, so that sync() can dim caption and readout along
    // with it.
    m_formantRow =
        RepairPanelParts::labelledRow(QStringLiteral("Formant Shift"), 90, m_formant, m_formantValue, formant);
    formantColumn->addWidget(m_formantRow);
    m_compensate = new BoundToggle(pitchShiftFlag(m_store, &PitchShiftSettings::speedCompensate),
                                   QStringLiteral("Speed Compensate (timestretch)"), formant);
    m_compensate->setObjectName(QStringLiteral("compensateToggle"));
    formantColumn->addWidget(m_compensate);
    return formant;
}

QWidget* ORYNAudioPitchShiftPanel::buildAlgorithmSection(QWidget* content)
{
    PitchShiftStore* store = m_store;
    auto* algorithm = new QWidget(content);
    QVBoxLayout* algorithmColumn = Kit::column(algorithm, {}, 8);
    algorithmColumn->addWidget(sectionTitle(QStringLiteral("Algorithm"), algorithm));
    QStringList names;
    // The segments show the raw values of the enum.
    for (const auto& c : EnumTraits<Algorithm>::cases)
        names.append(rawValue(c.value));
    // Index and enum value are cast into each other, so the enum has to count up from 0 in the
    // order of `cases`.
    m_algorithm = new BoundSegmentedPicker(
        {[this] { return int(m_store->settings().algorithm); },
         [store](const int& i) {
             editPitchShift(store, {}, [&](PitchShiftSettings& s) { s.algorithm = Algorithm(i); });
         }},
        names, algorithm);
    m_algorithm->setObjectName(QStringLiteral("algorithmPicker"));
    algorithmColumn->addWidget(m_algorithm);
    return algorithm;
}

QWidget* ORYNAudioPitchShiftPanel::buildPresetsSection(QWidget* content)
{
    auto* presets = new QWidget(content);
    QVBoxLayout* presetColumn = Kit::column(presets, {}, 8);
    presetColumn->addWidget(sectionTitle(QStringLiteral("Quick Presets"), presets));
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int index = 0;
    for (const Preset& p : kPresets) {
        // The captions hold arrows outside Latin-1, so they must be read as UTF-8.
        QPushButton* b = Kit::plainButton(QString::fromUtf8(p.label), 10, ZODColor::textPrimary(), presets);
        b->setObjectName(QStringLiteral("preset%1").arg(index));
        b->setStyleSheet(Kit::buttonStyle(ZODColor::bgLift(), ZODColor::textPrimary(), 8, 4, 0));
        // Captured by value, as the click comes after the loop has ended.
        const double semitones = p.semitones;
        connect(b, &QPushButton::clicked, this, [this, semitones] { m_store->applyPreset(semitones); });
        // Index 4, "Down 5", goes to row 4 / 3 = 1 and column 4 % 3 = 1.
        grid->addWidget(b, index / 3, index % 3);
        ++index;
    }
    presetColumn->addLayout(grid);
    QPushButton* reset = Kit::plainButton(QStringLiteral("Reset"), 10, ZODColor::textSecondary(), presets);
    reset->setObjectName(QStringLiteral("resetButton"));
    connect(reset, &QPushButton::clicked, this, [this] { m_store->resetShift(); });
    presetColumn->addWidget(reset, 0, Qt::AlignLeft);
    return presets;
}

void ORYNAudioPitchShiftPanel::buildPrompt(QVBoxLayout* column)
{
    m_prompt = new QWidget(this);
    QVBoxLayout* prompt = Kit::column(m_prompt, QMargins(0, 32, 0, 32), 12);
    prompt->addWidget(new SymbolView(QStringLiteral("waveform.badge.plus"), 36,
                                     ZODColor::withOpacity(ZODColor::accent(), 0.2), m_prompt),
                      0, Qt::AlignHCenter);
    QLabel* text = Kit::label(QStringLiteral("Enable pitch shift to adjust\nsemitones, cents, and formants."), 10,
                              ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_prompt);
    text->setAlignment(Qt::AlignHCenter);
    prompt->addWidget(text, 0, Qt::AlignHCenter);
    prompt->addStretch(1);
    column->addWidget(m_prompt, 1);
}

ORYNAudioPitchShiftPanel::~ORYNAudioPitchShiftPanel() = default;

// For callers that need the controls current on return; the direct sync() covers the case where
// nothing was pending.
void ORYNAudioPitchShiftPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNAudioPitchShiftPanel::sync()
{
    const PitchShiftSettings& s = m_store->settings();
    // Icon and note name share the tint, so both turn grey when the shift is off.
    const QColor tint = s.enabled ? ZODColor::accent() : ZODColor::textSecondary();
    m_icon->setColor(tint);
    m_note->setText(m_store->noteLabel());
    Kit::setTextColour(m_note, tint);
    m_enabled->sync();
    m_notice->setText(m_store->notice());
    // Hidden rather than left blank, so that an empty notice takes no height in the column.
    m_notice->setVisible(!m_store->notice().isEmpty());
    m_body->setVisible(s.enabled);
    m_prompt->setVisible(!s.enabled);
    // The plus flag prints the sign of upward shifts too: 5 reads "+5", -12 reads "-12" and 0
    // reads "+0".
    m_semitones->setText(QString::asprintf("%+.0f", s.semitones));
    m_cents->sync();
    m_centsValue->setText(QString::asprintf("%.1f\u00a2", s.cents));
    m_preserve->sync();
    m_formant->sync();
    // Only the slider is disabled; the row is dimmed separately on the next line. The stored shift
    // is not cleared, so its value stays on show.
    m_formant->setEnabled(!s.preserveFormants);
    Kit::setDrawnOpacity(m_formantRow, s.preserveFormants ? 0.5 : 1.0);
    m_formantValue->setText(QString::asprintf("%.1foct", s.formantShift));
    m_compensate->sync();
    m_algorithm->sync();
}

} // namespace oryn
