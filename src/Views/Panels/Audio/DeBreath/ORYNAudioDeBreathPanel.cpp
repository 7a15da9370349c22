/*
 * Lets the user find breaths in a clip, choose which of them to lower, and hand the choice to a
 * callback. The settings and the detected breaths live in a DeBreathStore that the panel owns.
 * Controls write to that store, its changed signal reaches sync() through a coalescer, and sync()
 * copies the state back into the widgets. The build functions create the widgets without most of
 * their texts and visibility, so they must all have run before the first sync(). The panel itself
 * edits no clip.
 */
#include "Views/Panels/Audio/DeBreath/ORYNAudioDeBreathPanel.h"

#include "Core/Store/Audio/DeBreathStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Repair/RepairPanelParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

// The store is parented to the panel and goes away with it. Without a clip the panel still builds,
// but analyze() then does nothing.
ORYNAudioDeBreathPanel::ORYNAudioDeBreathPanel(std::optional<MediaAsset> clip, Apply onApply, QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_onApply(std::move(onApply))
    , m_breaths(new DeBreathStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("deBreathPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 500));
    buildHeader(column);

    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);
    buildDetectionSettings(content, stack);
    stack->addWidget(Kit::divider(content));
    buildRoomToneSettings(content, stack);
    stack->addWidget(Kit::divider(content));
    // The busy label, the list and the error box all sit in the column from the start; sync()
    // shows or hides them as the store's state changes.
    m_busy = Kit::label(QStringLiteral("Analyzing audio…"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                        false, content);
    stack->addWidget(m_busy);
    stack->addWidget(buildBreathList(content));
    m_error = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, content);
    m_error->setObjectName(QStringLiteral("errorBox"));
    m_error->setWordWrap(true);
    m_error->setContentsMargins(8, 8, 8, 8);
    Kit::styleRoundedBackground(m_error, ZODColor::withOpacity(ZODColor::orange(), 0.08), 4, ZODColor::orange());
    stack->addWidget(m_error);
    stack->addLayout(buildActions(content));
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    // Connected only now because sync() dereferences widgets made by each of the build functions.
    // The direct call fills in the first state, as no change has been signalled yet.
    m_sync->observe(m_breaths, &DeBreathStore::changed);
    sync();
}

void ORYNAudioDeBreathPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header hands back its inner row here, so the breath count can sit inside the header.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("lungs.fill"), ZODColor::accent(),
                                  QStringLiteral("De-Breath & Room Tone"), &row));
    m_count = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("breathCount"));
    row->addWidget(m_count);
    column->addWidget(Kit::divider(this));
}

/// How breaths are found and how far they are lowered: sensitivity, attenuation and fade.
void ORYNAudioDeBreathPanel::buildDetectionSettings(QWidget* content, QVBoxLayout* stack)
{
    QStringList sensitivities;
    for (auto s : DeBreathStore::allSensitivities())
        sensitivities.append(DeBreathStore::rawValue(s));
    // The picker deals in indices and the setter casts the index straight to the enum, so the
    // enum's integer values must run from 0 in the order of allSensitivities().
    m_sensitivity = new BoundSegmentedPicker(
        {[this] { return int(m_breaths->sensitivity()); },
         [this](const int& i) { m_breaths->setSensitivity(DeBreathStore::DeBreathSensitivity(i)); }},
        sensitivities, content);
    m_sensitivity->setObjectName(QStringLiteral("sensitivityPicker"));
    stack->addWidget(RepairPanelParts::labelledRow(QStringLiteral("Sensitivity"), 70, m_sensitivity, nullptr, content));
    // The range is in decibels: -40 is the strongest reduction and -6 the mildest.
    m_attenuation = new BoundSlider(
        {[this] { return m_breaths->attenuationDB(); }, [this](const double& v) { m_breaths->setAttenuationDB(v); }},
        -40, -6, content);
    m_attenuation->setObjectName(QStringLiteral("attenuationSlider"));
    m_attenuation->setStyleSheet(Kit::accentSliderStyleSheet());
    m_attenuationValue = RepairPanelParts::valueLabel(44, ZODColor::textPrimary(), content);
    stack->addWidget(
        RepairPanelParts::labelledRow(QStringLiteral("Attenuation"), 70, m_attenuation, m_attenuationValue, content));
    auto* fade = new QSpinBox(content);
    fade->setObjectName(QStringLiteral("fadeStepper"));
    fade->setRange(1, 15);
    // Set before the signal is connected, so showing the start value does not write to the store.
    fade->setValue(m_breaths->fadeFrames());
    fade->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    fade->setFixedWidth(64);
    Kit::decorate(fade);
    connect(fade, &QSpinBox::valueChanged, this, [this](int v) { m_breaths->setFadeFrames(v); });
    m_fadeValue = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, content);
    auto* fadeBox = new QWidget(content);
    auto* fadeLine = new QHBoxLayout(fadeBox);
    fadeLine->setContentsMargins(0, 0, 0, 0);
    fadeLine->addWidget(fade);
    fadeLine->addWidget(m_fadeValue);
    fadeLine->addStretch(1);
    stack->addWidget(RepairPanelParts::labelledRow(QStringLiteral("Fade"), 70, fadeBox, nullptr, content));
}

void ORYNAudioDeBreathPanel::buildRoomToneSettings(QWidget* content, QVBoxLayout* stack)
{
    m_roomTone = new BoundToggle({[this] { return m_breaths->enableRoomToneFill(); },
                                  [this](const bool& on) { m_breaths->setEnableRoomToneFill(on); }},
                                 QStringLiteral("Room Tone Fill"), content);
    m_roomTone->setObjectName(QStringLiteral("roomToneToggle"));
    stack->addWidget(m_roomTone);
    // Both sliders share this container, so sync() can hide them with one call when the fill is
    // off.
    m_roomToneRows = new QWidget(content);
    auto* roomRows = new QVBoxLayout(m_roomToneRows);
    roomRows->setContentsMargins(0, 0, 0, 0);
    roomRows->setSpacing(8);
    // The order of this table matters: sync() writes the first value label in seconds and the
    // second in decibels, by index. A new entry needs a matching line there, or its label stays
    // empty.
    const struct {
        const char* label;
        double lo, hi;
        std::function<double()> get;
        std::function<void(double)> set;
    } rooms[] = {
        {"Sample at", 0, 5, [this] { return m_breaths->roomToneSampleStart(); },
         [this](double v) { m_breaths->setRoomToneSampleStart(v); }},
        {"Gap < ", -60, -20, [this] { return m_breaths->gapThresholdDB(); },
         [this](double v) { m_breaths->setGapThresholdDB(v); }},
    };
    for (const auto& room : rooms) {
        // The setter is copied into the lambda because the table is local and is gone when this
        // function returns, while the slider keeps calling it.
        auto* slider = new BoundSlider({room.get, [set = room.set](const double& v) { set(v); }}, room.lo, room.hi,
                                       m_roomToneRows);
        // The room-tone track fills in green: an accent track after a green fill would
        // draw it blue.
        slider->setStyleSheet(Kit::tintedSliderStyleSheet(ZODColor::green()));
        QLabel* value = RepairPanelParts::valueLabel(44, ZODColor::textPrimary(), m_roomToneRows);
        roomRows->addWidget(
            RepairPanelParts::labelledRow(QString::fromLatin1(room.label), 60, slider, value, m_roomToneRows));
        m_roomSliders.append(slider);
        m_roomValues.append(value);
    }
    stack->addWidget(m_roomToneRows);
}

/// The detected breaths, each one a row the user can leave out, with Select All and None.
QWidget* ORYNAudioDeBreathPanel::buildBreathList(QWidget* content)
{
    m_list = new QWidget(content);
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    auto* listHeader = new QHBoxLayout;
    listHeader->addWidget(Kit::label(QStringLiteral("Detected Breaths"), 10, ORYNFontWeight::semibold,
                                     ZODColor::textPrimary(), false, m_list));
    listHeader->addStretch(1);
    QPushButton* all = Kit::plainButton(QStringLiteral("Select All"), 9, ZODColor::textSecondary(), m_list);
    all->setObjectName(QStringLiteral("selectAllButton"));
    connect(all, &QPushButton::clicked, this, [this] { m_breaths->setAllEnabled(true); });
    listHeader->addWidget(all);
    QPushButton* none = Kit::plainButton(QStringLiteral("None"), 9, ZODColor::textSecondary(), m_list);
    none->setObjectName(QStringLiteral("selectNoneButton"));
    connect(none, &QPushButton::clicked, this, [this] { m_breaths->setAllEnabled(false); });
    listHeader->addWidget(none);
    list->addLayout(listHeader);
    // Starts empty; rebuildList() fills it once breaths have been found.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    list->addLayout(m_rows);
    return m_list;
}

QHBoxLayout* ORYNAudioDeBreathPanel::buildActions(QWidget* content)
{
    auto* actions = new QHBoxLayout;
    m_analyze = Kit::plainButton(QStringLiteral("Analyze"), 10, ZODColor::textSecondary(), content);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNAudioDeBreathPanel::analyze);
    actions->addWidget(m_analyze);
    actions->addStretch(1);
    // Created without text because the label carries the number of ticked breaths, which sync()
    // writes.
    m_apply = Kit::prominentButton(QString(), content);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    connect(m_apply, &QPushButton::clicked, this, &ORYNAudioDeBreathPanel::apply);
    actions->addWidget(m_apply);
    return actions;
}

ORYNAudioDeBreathPanel::~ORYNAudioDeBreathPanel() = default;

// Detection itself runs in the store; the busy state, the results and any error come back through
// its changed signal and sync().
void ORYNAudioDeBreathPanel::analyze()
{
    if (m_clip)
        m_breaths->analyze(*m_clip);
}

// Reads the settings from the store at the moment of the click, not from the widgets. An empty
// callback is allowed and makes the button do nothing.
void ORYNAudioDeBreathPanel::apply()
{
    if (m_onApply)
        m_onApply(m_breaths->enabledBreaths(), m_breaths->attenuationDB(), m_breaths->fadeFrames(),
                  m_breaths->enableRoomToneFill());
}

// Brings the widgets up to date at once. The flush deals with a waiting update first, and the
// direct call covers the case where none was waiting.
void ORYNAudioDeBreathPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Throws the rows away and makes one per detected breath, in the store's order. That order must
// hold, because a row knows its breath only by position, both in the checkbox handler and in
// sync().
void ORYNAudioDeBreathPanel::rebuildList()
{
    Kit::clear(m_rows);
    const QList<BreathDetectionResult>& breaths = m_breaths->detectedBreaths();
    for (int i = 0; i < breaths.size(); ++i) {
        const BreathDetectionResult& b = breaths[i];
        auto* rowWidget = new QWidget(m_list);
        rowWidget->setObjectName(QStringLiteral("breathRow"));
        rowWidget->setAttribute(Qt::WA_StyledBackground);
        auto* line = new QHBoxLayout(rowWidget);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(8);
        auto* check = new QCheckBox(rowWidget);
        // Set before connecting, so building a row does not report a toggle to the store.
        check->setChecked(b.isEnabled);
        // The index is captured by value: the loop variable is gone by the time the box is
        // clicked.
        connect(check, &QCheckBox::toggled, this, [this, i](bool on) { m_breaths->setBreathEnabled(i, on); });
        line->addWidget(check);
        line->addWidget(
            Kit::label(b.timecodeString, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, rowWidget));
        auto* bar = new QProgressBar(rowWidget);
        // QProgressBar takes whole numbers, so the confidence from 0 to 1 is scaled to
        // thousandths. A confidence of 0.856 fills 856 of 1000, while the label beside it rounds
        // to 86%.
        bar->setRange(0, 1000);
        bar->setValue(int(b.confidence * 1000));
        bar->setTextVisible(false);
        bar->setFixedSize(60, 4);
        // Orange marks a confidence above 0.8; exactly 0.8 still gets blue.
        Kit::styleProgressBar(bar, ZODColor::bgLift(), b.confidence > 0.8 ? Kit::systemOrange() : Kit::systemBlue());
        line->addWidget(bar);
        QLabel* percent = Kit::label(QString::number(std::lround(b.confidence * 100)) + QLatin1Char('%'), 9,
                                     ORYNFontWeight::regular, ZODColor::textSecondary(), false, rowWidget);
        percent->setFixedWidth(30);
        line->addWidget(percent);
        line->addWidget(Kit::label(QString::number(b.durationFrames) + QLatin1Char('f'), 9, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), true, rowWidget));
        line->addStretch(1);
        m_rows->addWidget(rowWidget);
    }
    // Remembered so that sync() can tell when the number of breaths has changed.
    m_shownRows = int(breaths.size());
}

// Copies the whole store state into the widgets. It can be called at any time after construction
// and any number of times, since it sets values outright and does not build on what was shown
// before.
void ORYNAudioDeBreathPanel::sync()
{
    const DeBreathStore& s = *m_breaths;
    const QList<BreathDetectionResult>& breaths = s.detectedBreaths();
    // Rows are rebuilt when the number of breaths changes, or when the layout is empty although
    // breaths exist. Ticking a box changes neither, so the checkbox being clicked is not destroyed
    // by its own update.
    if (m_shownRows != breaths.size() || (m_rows->count() == 0 && !breaths.isEmpty()))
        rebuildList();
    // Row backgrounds and checks follow the entries' flags.
    for (int i = 0; i < m_rows->count() && i < breaths.size(); ++i) {
        QWidget* w = m_rows->itemAt(i)->widget();
        if (!w)
            continue;
        Kit::styleOwnLook(w,
                          {.normal = {.fill = breaths[i].isEnabled ? Kit::SheetColour(ZODColor::bgPanel())
                                                                   : Kit::SheetColour::transparent(),
                                      .radius = 4}});
        if (auto* check = w->findChild<QCheckBox*>()) {
            // Without the blocker, setChecked() would emit toggled and write the value back to the
            // store in the middle of a sync.
            const QSignalBlocker block(check);
            check->setChecked(breaths[i].isEnabled);
        }
    }
    // Counts the ticked breaths, not the detected ones: with 7 found and 5 ticked, the header
    // reads "5 breaths" and the button "Apply 5 Reductions". Visibility depends on the detected
    // list, so both stay on screen when nothing is ticked.
    const QString count = QString::number(s.enabledCount());
    m_count->setVisible(!breaths.isEmpty());
    m_count->setText(count + QStringLiteral(" breaths"));
    m_sensitivity->sync();
    m_attenuation->sync();
    m_attenuationValue->setText(QString::number(std::lround(s.attenuationDB())) + QStringLiteral(" dB"));
    m_fadeValue->setText(CountText::of(s.fadeFrames(), u"frame"));
    m_roomTone->sync();
    m_roomToneRows->setVisible(s.enableRoomToneFill());
    for (BoundSlider* slider : m_roomSliders)
        slider->sync();
    // The sample position keeps one decimal, so 2.5 shows as "2.5s", while the threshold is
    // rounded to whole decibels, so -45.4 shows as "-45 dB".
    m_roomValues[0]->setText(QString::number(s.roomToneSampleStart(), 'f', 1) + QLatin1Char('s'));
    m_roomValues[1]->setText(QString::number(std::lround(s.gapThresholdDB())) + QStringLiteral(" dB"));
    m_busy->setVisible(s.isAnalyzing());
    m_list->setVisible(!s.isAnalyzing() && !breaths.isEmpty());
    // The presence of a message decides whether the box is shown; without one the text is cleared
    // as well.
    m_error->setVisible(s.errorMessage().has_value());
    m_error->setText(s.errorMessage().value_or(QString()));
    // Disabled during a run, so the button cannot start a second analysis on top of the first.
    m_analyze->setEnabled(!s.isAnalyzing());
    m_apply->setVisible(!breaths.isEmpty());
    m_apply->setText(QStringLiteral("Apply ") + count + QStringLiteral(" Reductions"));
}

} // namespace oryn
