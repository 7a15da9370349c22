/*
 * Builds a panel over an audio sync offset store: the main offset, automatic detection,
 * per-channel delays and drift settings. Controls write to the store through getter and setter
 * pairs and don't update their neighbours. The store's changed signal goes through the coalescer
 * to sync, which reads the store again and refreshes the whole panel. The build methods run once,
 * in the constructor, and create the widgets that sync uses without null checks. The Apply button
 * at the bottom passes the current values to the owner's callback.
 */
#include "Views/Panels/Audio/SyncOffset/ORYNAudioSyncOffsetPanel.h"

#include "Core/Store/Audio/AudioSyncOffsetStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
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

// Offsets in milliseconds. They have to be whole numbers, because the button text and object name
// are made by casting to an integer.
constexpr double kPresets[] = {-100, -50, -20, 0, 20, 50, 100};

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

// Builds a message box with a faint tint, an icon and a wrapping label. The label and the row come
// back through the pointers, so the caller can set the text later and append a button after it.
// The label shows plain text, so markup characters in a message appear as they are.
QWidget* tintedRow(const QColor& tint, const QString& symbol, QLabel** text, QWidget* parent, QHBoxLayout** row)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("tintedRow"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    Kit::styleOwnRoundedBackground(box, ZODColor::withOpacity(tint, 0.07), 8);
    *row = Kit::row(box, QMargins(8, 8, 8, 8), 8);
    (*row)->addWidget(new SymbolView(symbol, 12, tint, box));
    *text = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, box);
    (*text)->setWordWrap(true);
    (*text)->setTextFormat(Qt::PlainText);
    (*row)->addWidget(*text, 1);
    return box;
}

} // namespace

// Takes over the store, builds the sections from top to bottom and shows the first state. The
// store is used without a null check from the first line on, so it must be valid. Header and
// action bar sit outside the scroll area and stay in view while the sections scroll.
ORYNAudioSyncOffsetPanel::ORYNAudioSyncOffsetPanel(AudioSyncOffsetStore* store, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_actions(std::move(actions))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // Qt now deletes the store together with the panel. The controls' callbacks go through m_store
    // for as long as they live, so nobody else may delete it earlier.
    m_store->setParent(this);
    setObjectName(QStringLiteral("audioSyncOffsetPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 480));
    setStyleSheet(Kit::controlStyleSheet(10));
    buildHeader(column);

    auto* content = new QWidget(this);
    QVBoxLayout* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    stack->addWidget(buildOffsetSection(content));
    stack->addWidget(buildDetectionSection(content));
    stack->addWidget(buildChannelsSection(content));
    stack->addWidget(buildAdvancedSection(content));
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    buildActionBar(column);

    m_sync->observe(m_store, &AudioSyncOffsetStore::changed);
    // The read-outs start with empty text and the optional rows start visible, so the first state
    // is put in place directly instead of waiting for a change.
    sync();
}

void ORYNAudioSyncOffsetPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("waveform.and.magnifyingglass"), 11, ZODColor::accent(), header));
    row->addWidget(Kit::label(QStringLiteral("Audio Sync Offset"), 11, ORYNFontWeight::semibold,
                              ZODColor::textPrimary(), false, header));
    row->addStretch(1);
    QPushButton* reset =
        Kit::plainButton(QStringLiteral("Reset All"), 10, ZODColor::withOpacity(ZODColor::red(), 0.6), header);
    reset->setObjectName(QStringLiteral("resetAll"));
    // Resets the store only; the widgets follow through its changed signal.
    connect(reset, &QPushButton::clicked, this, [this] { m_store->resetAll(); });
    row->addWidget(reset);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

// The slider and the presets work in milliseconds whichever unit is picked; the unit is a separate
// setting of the store, and the large read-out takes its text from offsetLabel.
QWidget* ORYNAudioSyncOffsetPanel::buildOffsetSection(QWidget* content)
{
    auto* offset = new QWidget(content);
    QVBoxLayout* offsetColumn = Kit::column(offset, {}, 8);
    QHBoxLayout* unitRow = Kit::row(nullptr, {}, 8);
    unitRow->addWidget(sectionTitle(QStringLiteral("A/V Offset"), offset));
    unitRow->addStretch(1);
    QStringList units;
    // The picker converts between segment index and enum value by a plain cast, so the cases have
    // to be listed in the order of their values, starting at 0.
    for (const auto& c : EnumTraits<SyncOffsetUnit>::cases)
        units.append(rawValue(c.value));
    m_unit = new BoundSegmentedPicker({[this] { return int(m_store->offsetUnit()); },
                                       [this](const int& i) { m_store->setOffsetUnit(SyncOffsetUnit(i)); }},
                                      units, offset);
    m_unit->setObjectName(QStringLiteral("unitPicker"));
    m_unit->setFixedWidth(160);
    unitRow->addWidget(m_unit);
    offsetColumn->addLayout(unitRow);
    m_readout = Kit::label({}, 28, ORYNFontWeight::bold, ZODColor::textSecondary(), true, offset);
    m_readout->setObjectName(QStringLiteral("offsetReadout"));
    offsetColumn->addWidget(m_readout, 0, Qt::AlignHCenter);
    m_offset = new BoundSlider({[this] { return m_store->videoToAudioOffsetMs(); },
                                [this](const double& v) { m_store->setVideoToAudioOffsetMs(v); }},
                               -500.0, 500.0, offset);
    m_offset->setObjectName(QStringLiteral("offsetSlider"));
    m_offset->setStyleSheet(Kit::accentSliderStyleSheet());
    offsetColumn->addWidget(m_offset);
    QHBoxLayout* scale = Kit::row(nullptr, {}, 0);
    for (const char* mark : {"-500ms", "0", "+500ms"}) {
        // A stretch goes before each mark except the first, which spreads the three across the
        // width: left end, middle and right end, under the slider's range.
        if (scale->count() > 0)
            scale->addStretch(1);
        scale->addWidget(Kit::label(QString::fromLatin1(mark), 8, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                    false, offset));
    }
    offsetColumn->addLayout(scale);
    QHBoxLayout* quick = Kit::row(nullptr, {}, 8);
    quick->addWidget(
        Kit::label(QStringLiteral("Quick set:"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, offset));
    for (const double preset : kPresets) {
        QPushButton* b = Kit::plainButton(preset == 0 ? QStringLiteral("0") : QString::number(qint64(preset)), 9,
                                          ZODColor::textSecondary(), offset);
        b->setObjectName(QStringLiteral("preset%1").arg(qint64(preset)));
        // The preset is captured by value, as the loop variable is gone when the button is
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, preset] { m_store->setVideoToAudioOffsetMs(preset); });
        // Kept as value and button pairs so that sync can highlight the one that matches the
        // offset.
        m_presets.append({preset, b});
        quick->addWidget(b);
    }
    quick->addStretch(1);
    offsetColumn->addLayout(quick);
    return offset;
}

// Creates the widgets for each stage of a detection at once: the buttons, the progress line, the
// result row and the failure row. sync decides which of them show, so nothing here depends on the
// store's state.
QWidget* ORYNAudioSyncOffsetPanel::buildDetectionSection(QWidget* content)
{
    auto* detect = new QWidget(content);
    QVBoxLayout* detectColumn = Kit::column(detect, {}, 8);
    QHBoxLayout* detectRow = Kit::row(nullptr, {}, 8);
    detectRow->addWidget(sectionTitle(QStringLiteral("Auto Detect"), detect));
    detectRow->addStretch(1);
    m_detect = Kit::plainButton(QStringLiteral("Detect Offset"), 9, ZODColor::accent(), detect);
    m_detect->setObjectName(QStringLiteral("detectOffset"));
    connect(m_detect, &QPushButton::clicked, this, [this] {
        // The owner supplies the reference and target files at click time, so a later choice of
        // files is picked up. Without that callback the store is still asked, with two empty
        // names.
        const auto [reference, target] =
            m_actions.detectionFiles ? m_actions.detectionFiles() : std::pair<QString, QString>{};
        m_store->autoDetect(reference, target);
    });
    detectRow->addWidget(m_detect);
    m_cancel = Kit::plainButton(QStringLiteral("Cancel"), 9, ZODColor::textSecondary(), detect);
    m_cancel->setObjectName(QStringLiteral("cancelDetection"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_store->cancelDetection(); });
    detectRow->addWidget(m_cancel);
    detectColumn->addLayout(detectRow);
    // The panel's width of 400 less the content's two 12-point margins leaves 376.
    m_progress = Kit::progressLine(376, detect);
    m_progress->setObjectName(QStringLiteral("detectionProgress"));
    detectColumn->addWidget(m_progress);
    QHBoxLayout* detectedRow = nullptr;
    m_detected =
        tintedRow(ZODColor::green(), QStringLiteral("waveform.badge.plus"), &m_detectedText, detect, &detectedRow);
    m_detectedText->setObjectName(QStringLiteral("detectedText"));
    QPushButton* applyDetected = Kit::plainButton(QStringLiteral("Apply"), 9, ZODColor::accent(), m_detected);
    applyDetected->setObjectName(QStringLiteral("applyDetected"));
    // Detection alone leaves the offset as it is; the result is taken over only on this click.
    connect(applyDetected, &QPushButton::clicked, this, [this] { m_store->applyDetected(); });
    detectedRow->addWidget(applyDetected);
    detectColumn->addWidget(m_detected);
    QHBoxLayout* failureRow = nullptr;
    m_failure = tintedRow(ZODColor::orange(), QStringLiteral("exclamationmark.triangle.fill"), &m_failureText, detect,
                          &failureRow);
    m_failureText->setObjectName(QStringLiteral("detectionFailure"));
    detectColumn->addWidget(m_failure);
    return detect;
}

// Makes one row per channel the store has now. Row i stands for channel i for the panel's
// lifetime: the names are read once, and sync refreshes rows by index without adding any, so the
// list should keep its order.
QWidget* ORYNAudioSyncOffsetPanel::buildChannelsSection(QWidget* content)
{
    auto* channels = new QWidget(content);
    QVBoxLayout* channelColumn = Kit::column(channels, {}, 8);
    channelColumn->addWidget(sectionTitle(QStringLiteral("Per-Channel Delay"), channels));
    for (int i = 0; i < m_store->channelDelays().size(); ++i) {
        ChannelRow r;
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        // The callbacks hold the index and look the channel up again on each call; a reference to
        // the entry could dangle if the list were replaced.
        r.enabled = new BoundToggle({[this, i] { return m_store->channelDelays().at(i).isEnabled; },
                                     [this, i](const bool& on) { m_store->setChannelEnabled(i, on); }},
                                    {}, channels);
        r.enabled->setObjectName(QStringLiteral("channelEnabled%1").arg(i));
        r.name = Kit::label(m_store->channelDelays().at(i).channelName, 9, ORYNFontWeight::regular,
                            ZODColor::textPrimary(), false, channels);
        r.name->setFixedWidth(80);
        r.slider = new BoundSlider({[this, i] { return m_store->channelDelays().at(i).delayMs; },
                                    [this, i](const double& v) { m_store->setChannelDelayMs(i, v); }},
                                   -200.0, 200.0, channels);
        r.slider->setObjectName(QStringLiteral("channelDelay%1").arg(i));
        r.slider->setStyleSheet(Kit::accentSliderStyleSheet());
        r.value = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::aiPurple(), true, channels);
        r.value->setFixedWidth(42);
        r.value->setAlignment(Qt::AlignCenter);
        line->addWidget(r.enabled);
        line->addWidget(r.name);
        line->addWidget(r.slider, 1);
        line->addWidget(r.value);
        channelColumn->addLayout(line);
        // The struct holds only pointers to widgets that Qt owns, so appending a copy is enough.
        m_channels.append(r);
    }
    return channels;
}

// The drift slider and its value share one row widget, which lets sync hide both with a single
// call while compensation is off. Switching it off here leaves the ppm value in the store alone.
QWidget* ORYNAudioSyncOffsetPanel::buildAdvancedSection(QWidget* content)
{
    auto* advanced = new QWidget(content);
    QVBoxLayout* advancedColumn = Kit::column(advanced, {}, 8);
    advancedColumn->addWidget(sectionTitle(QStringLiteral("Advanced"), advanced));
    m_drift = new BoundToggle({[this] { return m_store->enableDriftCompensation(); },
                               [this](const bool& on) { m_store->setEnableDriftCompensation(on); }},
                              QStringLiteral("Drift Compensation"), advanced);
    m_drift->setObjectName(QStringLiteral("driftToggle"));
    advancedColumn->addWidget(m_drift);
    m_driftRow = new QWidget(advanced);
    QHBoxLayout* driftLine = Kit::row(m_driftRow, {}, 8);
    driftLine->addWidget(
        Kit::label(QStringLiteral("Drift"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_driftRow));
    m_driftSlider =
        new BoundSlider({[this] { return m_store->driftPPM(); }, [this](const double& v) { m_store->setDriftPPM(v); }},
                        -100.0, 100.0, m_driftRow);
    m_driftSlider->setObjectName(QStringLiteral("driftSlider"));
    m_driftSlider->setStyleSheet(Kit::accentSliderStyleSheet());
    driftLine->addWidget(m_driftSlider, 1);
    m_driftValue = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), true, m_driftRow);
    m_driftValue->setFixedWidth(52);
    m_driftValue->setAlignment(Qt::AlignCenter);
    driftLine->addWidget(m_driftValue);
    advancedColumn->addWidget(m_driftRow);
    m_timecode = new BoundToggle(
        {[this] { return m_store->lockToTimecode(); }, [this](const bool& on) { m_store->setLockToTimecode(on); }},
        QStringLiteral("Lock to Source Timecode"), advanced);
    m_timecode->setObjectName(QStringLiteral("timecodeToggle"));
    advancedColumn->addWidget(m_timecode);
    return advanced;
}

// Adds the bar below the scroll area. Its button reads the store at click time, so it passes on
// the values as they stand then, not those from when the panel was built.
void ORYNAudioSyncOffsetPanel::buildActionBar(QVBoxLayout* column)
{
    column->addWidget(Kit::divider(this));
    QHBoxLayout* actionRow = nullptr;
    QWidget* actionBar = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &actionRow);
    actionRow->addStretch(1);
    QPushButton* applyButton = Kit::prominentButton(QStringLiteral("Apply Sync Offset"), actionBar);
    applyButton->setObjectName(QStringLiteral("applySyncOffset"));
    connect(applyButton, &QPushButton::clicked, this, [this] {
        // The callback is optional, and without it the click does nothing. All channel delays are
        // handed over, including those switched off, so the receiver has to look at isEnabled.
        if (m_actions.onApplyOffset)
            m_actions.onApplyOffset(m_store->videoToAudioOffsetMs(), m_store->channelDelays());
    });
    actionRow->addWidget(applyButton);
    column->addWidget(actionBar);
}

ORYNAudioSyncOffsetPanel::~ORYNAudioSyncOffsetPanel() = default;

// For callers that can't wait for the coalescer: it is flushed first, then sync runs directly, so
// the widgets are current on return even if no refresh was pending.
void ORYNAudioSyncOffsetPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Copies the store's state into the widgets and is meant to run any number of times. It goes
// through everything on each call, because the changed signal is observed without asking what
// changed.
void ORYNAudioSyncOffsetPanel::sync()
{
    const double offset = m_store->videoToAudioOffsetMs();
    m_readout->setText(m_store->offsetLabel());
    Kit::setTextColour(m_readout, offset != 0 ? ZODColor::accent() : ZODColor::textSecondary());
    m_unit->sync();
    m_offset->sync();
    for (const auto& [preset, button] : m_presets) {
        // An exact comparison, so a preset lights up only when the offset equals it: 20 highlights
        // its button, 20.5 none. Since the presets differ, at most one is lit.
        const bool on = preset == offset;
        button->setStyleSheet(Kit::buttonStyle(on ? ZODColor::accent() : ZODColor::bgPanel(),
                                               on ? QColor(Qt::black) : ZODColor::textSecondary(), 4, 4, 4));
    }
    const bool detecting = m_store->isAutoDetecting();
    // While a detection runs the start button is disabled, so a second click can't start another,
    // and Cancel and the progress line appear.
    m_detect->setEnabled(!detecting);
    m_cancel->setVisible(detecting);
    m_progress->setVisible(detecting);
    // The bar counts in thousandths, so a progress of 0.425 is set as 425.
    m_progress->setValue(int(m_store->detectionProgress() * 1000));
    const std::optional<double> detected = m_store->detectedOffsetMs();
    // An optional tells "nothing detected" apart from a detected offset of 0, which still shows
    // the row. An offset of 12.34 with confidence 0.87 reads "+12.3 ms (87% confidence)".
    m_detected->setVisible(detected.has_value());
    if (detected)
        m_detectedText->setText(QString::asprintf("Detected offset: %+.1f ms (%.0f%% confidence)", *detected,
                                                  m_store->detectionConfidence() * 100));
    // Hidden during a run, so the message of an earlier failure doesn't stand beside the progress
    // of a new attempt.
    m_failure->setVisible(!detecting && !m_store->detectionFailure().isEmpty());
    m_failureText->setText(m_store->detectionFailure());
    // Bounded by both lists, because the rows were made at construction and the store's list is
    // read now.
    for (int i = 0; i < m_channels.size() && i < m_store->channelDelays().size(); ++i) {
        const ChannelDelay& d = m_store->channelDelays().at(i);
        const ChannelRow& r = m_channels[i];
        r.enabled->sync();
        Kit::setTextColour(r.name, d.isEnabled ? ZODColor::textPrimary() : ZODColor::textSecondary());
        r.slider->sync();
        // Only the slider is disabled for a channel that is off; its toggle stays usable so the
        // channel can be switched on again.
        r.slider->setEnabled(d.isEnabled);
        // Rounded for the label only: a delay of −12.4 shows "-12 ms" while the store keeps the
        // fraction.
        r.value->setText(QString::asprintf("%+.0f ms", d.delayMs));
    }
    m_drift->sync();
    m_driftRow->setVisible(m_store->enableDriftCompensation());
    // Refreshed even while its row is hidden, so the slider is right as soon as compensation is
    // switched on.
    m_driftSlider->sync();
    m_driftValue->setText(QString::asprintf("%+.1f ppm", m_store->driftPPM()));
    m_timecode->sync();
}

} // namespace oryn
