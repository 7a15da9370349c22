/*
 * Builds one row per cleanup module and keeps the rows in step with an AudioCleanupStore that the
 * panel creates as its child. A control writes its change to the store, the store's changed signal
 * reaches sync() through the coalescer, and sync() reads everything back into the widgets. Whether
 * a row is open is kept in the row itself, outside the store, so setExpanded() has to call sync()
 * directly. Analyze, Learn and Apply look up the selected clip at the moment of the click.
 */
#include "Views/Panels/Audio/Cleanup/ORYNAudioCleanupPanel.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/AudioCleanupStore.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Repair/RepairPanelParts.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Both pointers refer to string literals, so nothing has to be freed. They are read with
// fromLatin1(), so the text must stay within Latin-1.
struct ModuleLook {
    const char* icon;
    const char* description;
};

// Up stands for an open row. sync() asks for a new icon on each pass, so the colour is looked up
// afresh each time.
QIcon chevron(bool up)
{
    return QIcon(OrynSymbols::pixmap(up ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 9,
                                     ZODColor::textSecondary(), 2.0));
}

// The switch has no default, which lets the compiler warn when a new module has no case. The
// return after it covers a value that matches none.
ModuleLook lookOf(AudioCleanupModule m)
{
    switch (m) {
    case AudioCleanupModule::deClick: return {"bolt.fill", "Remove vinyl pops and transient clicks"};
    case AudioCleanupModule::deClip: return {"waveform.slash", "Restore clipped waveform peaks"};
    case AudioCleanupModule::deHum: return {"repeat", "Eliminate 50/60Hz electrical hum and harmonics"};
    case AudioCleanupModule::deNoise: return {"waveform", "Broadband noise reduction using noise profile"};
    case AudioCleanupModule::deReverb: return {"waveform.and.magnifyingglass", "Reduce room reverb and tail"};
    case AudioCleanupModule::dePlosive: return {"mouth", "Soften P/B consonant blasts"};
    case AudioCleanupModule::deEss: return {"s.circle", "Tame harsh sibilance (S/T sounds)"};
    }
    return {"waveform", ""};
}

} // namespace

// The widgets belong to their Qt parents, and the row only points at them. The Row itself is a
// plain struct that the panel must delete.
struct ORYNAudioCleanupPanel::Row {
    PanelSwitch* toggle = nullptr;
    SymbolView* icon = nullptr;
    QLabel* name = nullptr;
    QPushButton* chevron = nullptr;
    QWidget* settings = nullptr;
    BoundSlider* strength = nullptr;
    QLabel* percent = nullptr;
    // Set only for the deHum row and null in the others, so sync() tests it before use.
    BoundMenuPicker* hum = nullptr;
    // Set only for the deNoise row, and likewise tested before use.
    QLabel* profile = nullptr;
    // Not cleared when the module is switched off: sync() merely hides the settings, and they
    // reappear open when the module is switched on again.
    bool expanded = false;
};

ORYNAudioCleanupPanel::ORYNAudioCleanupPanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_cleanup(new AudioCleanupStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("audioCleanupPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 460));
    // Reused for each bar in turn: a Kit call that receives &row leaves that bar's layout in it.
    // Widgets meant for a bar must be added before the next such call.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("waveform.badge.exclamationmark"), ZODColor::green(),
                                  QStringLiteral("Audio Cleanup"), &row));
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze"), this, Kit::ButtonSize::mini);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNAudioCleanupPanel::analyze);
    row->addWidget(m_analyze);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    QWidget* strip = Kit::bar(content, QMargins(12, 8, 12, 8), 8, &row);
    m_status = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, strip);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);
    list->addWidget(strip);
    list->addWidget(Kit::divider(content));
    // Sets the order of the rows on screen. makeRow() also enters each row in m_rows, so sync()
    // finds nothing to update for a module left out of this list.
    for (AudioCleanupModule m : AudioCleanupModules::all()) {
        list->addWidget(makeRow(m, content));
        list->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::border(), 0.5), content));
    }
    list->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    m_progress = RepairPanelParts::renderProgress(this);
    column->addWidget(m_progress);
    column->addWidget(Kit::actionBar(this, &row));
    QPushButton* reset = Kit::borderedButton(QStringLiteral("Reset All"), this);
    reset->setObjectName(QStringLiteral("resetAllButton"));
    connect(reset, &QPushButton::clicked, this, &ORYNAudioCleanupPanel::resetAll);
    row->addWidget(reset);
    row->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Cleanup"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    connect(m_apply, &QPushButton::clicked, this, &ORYNAudioCleanupPanel::apply);
    row->addWidget(m_apply);

    m_sync->observe(m_cleanup, &AudioCleanupStore::changed);
    // The first fill is done by hand, without waiting for a changed signal. It must come last,
    // because sync() uses the status line, the progress bar and both action buttons without null
    // checks.
    sync();
}

ORYNAudioCleanupPanel::~ORYNAudioCleanupPanel()
{
    // Frees just the Row structs. The widgets they point to are deleted afterwards by the QWidget
    // base destructor, as children of the panel.
    qDeleteAll(m_rows);
}

// Creates all of a row's widgets up front, including the settings block, and leaves it to sync()
// to decide what is visible. The callbacks capture the module by value and ask the store again on
// each call, so they hold no stale settings.
QWidget* ORYNAudioCleanupPanel::makeRow(AudioCleanupModule m, QWidget* parent)
{
    auto* r = new Row;
    // Entered before the controls are built, because the chevron's click handler looks the row up
    // by module and dereferences the result unchecked.
    m_rows.insert(m, r);
    auto* box = new QWidget(parent);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* top = new QWidget(box);
    auto* line = new QHBoxLayout(top);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(8);
    r->toggle = new PanelSwitch({[this, m] { return m_cleanup->module(m).isEnabled; },
                                 [this, m](const bool& on) {
                                     // setModule() takes a whole configuration, so the current one
                                     // is copied and one field changed. Starting from a blank one
                                     // would lose the strength set earlier.
                                     AudioCleanupModuleConfig c = m_cleanup->module(m);
                                     c.isEnabled = on;
                                     m_cleanup->setModule(c);
                                 }},
                                top);
    r->toggle->setObjectName(AudioCleanupModules::rawValue(m) + QStringLiteral("Toggle"));
    line->addWidget(r->toggle);
    const ModuleLook look = lookOf(m);
    r->icon = new SymbolView(QString::fromLatin1(look.icon), 11, ZODColor::textSecondary(), top);
    r->icon->setFixedWidth(16);
    line->addWidget(r->icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    r->name = Kit::label(AudioCleanupModules::displayName(m), 10, ORYNFontWeight::medium, ZODColor::textSecondary(),
                         false, top);
    texts->addWidget(r->name);
    texts->addWidget(Kit::label(QString::fromLatin1(look.description), 8, ORYNFontWeight::regular,
                                ZODColor::textSecondary(), false, top));
    line->addLayout(texts, 1);
    r->chevron = Kit::plainButton(QString(), 9, ZODColor::textSecondary(), top);
    r->chevron->setObjectName(AudioCleanupModules::rawValue(m) + QStringLiteral("Chevron"));
    r->chevron->setIcon(chevron(false));
    connect(r->chevron, &QPushButton::clicked, this, [this, m] { setExpanded(m, !m_rows.value(m)->expanded); });
    line->addWidget(r->chevron);
    stack->addWidget(top);

    r->settings = new QWidget(box);
    Kit::fill(r->settings, ZODColor::bgLift());
    auto* block = new QVBoxLayout(r->settings);
    block->setContentsMargins(16, 8, 16, 8);
    block->setSpacing(8);
    r->strength = new BoundSlider({[this, m] { return m_cleanup->module(m).strength; },
                                   [this, m](const double& v) {
                                       // Same copy and write back as for the switch; here it keeps
                                       // isEnabled as it was.
                                       AudioCleanupModuleConfig c = m_cleanup->module(m);
                                       c.strength = v;
                                       m_cleanup->setModule(c);
                                   }},
                                  0.0, 1.0, r->settings);
    r->strength->setStyleSheet(Kit::accentSliderStyleSheet());
    r->percent = RepairPanelParts::valueLabel(30, ZODColor::accent(), r->settings);
    block->addWidget(
        RepairPanelParts::labelledRow(QStringLiteral("Strength"), 50, r->strength, r->percent, r->settings));
    if (m == AudioCleanupModule::deHum) {
        QStringList names;
        using H = AudioCleanupStore::HumFrequency;
        // The picker's index doubles as the enum value, converted by plain casts in both
        // directions. This list must therefore follow the numeric order of HumFrequency, counted
        // from zero, or the menu would show one frequency and set another.
        for (H h : {H::hz50, H::hz60, H::automatic})
            names.append(AudioCleanupStore::rawValue(h));
        r->hum = new BoundMenuPicker({[this] { return int(m_cleanup->humFrequency()); },
                                      [this](const int& i) { m_cleanup->setHumFrequency(H(i)); }},
                                     names, r->settings);
        r->hum->setObjectName(QStringLiteral("humPicker"));
        block->addWidget(RepairPanelParts::labelledRow(QStringLiteral("Frequency"), 50, r->hum, nullptr, r->settings));
    }
    if (m == AudioCleanupModule::deNoise) {
        auto* learnRow = new QHBoxLayout;
        r->profile = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, r->settings);
        learnRow->addWidget(r->profile);
        learnRow->addStretch(1);
        QPushButton* learnButton = Kit::borderedButton(QStringLiteral("Learn"), r->settings);
        learnButton->setObjectName(QStringLiteral("learnButton"));
        connect(learnButton, &QPushButton::clicked, this, &ORYNAudioCleanupPanel::learn);
        learnRow->addWidget(learnButton);
        block->addLayout(learnRow);
    }
    stack->addWidget(r->settings);
    return box;
}

// Gives an empty string when the selection yields no clip media. Analyze, Learn and Apply pass
// that on unchecked, so handling an empty path is left to the store.
QString ORYNAudioCleanupPanel::selectedPath() const
{
    const auto media = SelectedClipMedia::of(m_store);
    return media ? media->asset.filePath : QString();
}

// Opening a row changes nothing in the store, so no changed signal would follow and the refresh is
// made here. A module without a row is ignored.
void ORYNAudioCleanupPanel::setExpanded(AudioCleanupModule module, bool expanded)
{
    if (Row* r = m_rows.value(module)) {
        r->expanded = expanded;
        sync();
    }
}

void ORYNAudioCleanupPanel::analyze()
{
    m_cleanup->analyzeClip(selectedPath());
}

void ORYNAudioCleanupPanel::learn()
{
    m_cleanup->learnNoiseProfile(selectedPath());
}

// Hands over the editor store and the clip's id along with the path. With no clip selected the id
// is empty, and the call is still made.
void ORYNAudioCleanupPanel::apply()
{
    const std::optional<Clip> clip = m_store.selectedClip();
    m_cleanup->applyCleanup(selectedPath(), &m_store, clip ? clip->id : QString());
}

// Gives each module a configuration that names only the module and leaves the other fields at
// their defaults. No call is made here for the hum frequency or the learned noise profile, and
// open rows keep their expanded flag.
void ORYNAudioCleanupPanel::resetAll()
{
    for (AudioCleanupModule m : AudioCleanupModules::all())
        m_cleanup->setModule(AudioCleanupModuleConfig{m});
}

// For callers that need the widgets current on return. The direct sync() runs whatever the flush
// did, so the result doesn't depend on an update having been pending.
void ORYNAudioCleanupPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Copies state one way, from the store and the rows' expanded flags to the widgets, and rereads
// all of it each time. It needs no knowledge of what changed and can be run again at any point.
void ORYNAudioCleanupPanel::sync()
{
    const AudioCleanupStore& s = *m_cleanup;
    m_analyze->setEnabled(!s.isAnalyzing());
    // A running analysis takes precedence, so an earlier result or error isn't shown beside it.
    if (s.isAnalyzing())
        RepairPanelParts::showStatus(m_status, QStringLiteral("Analyzing audio…"), false);
    else
        RepairPanelParts::showStatus(m_status, s.analysisResult(), s.resultIsError());
    // Must follow showStatus(), whose colour it replaces with the neutral one for ordinary
    // results. Errors and texts that begin with "Applied" keep the colour they were given. The
    // test reads the message itself, so rewording it in the store changes the colour here.
    if (!s.isAnalyzing() && !s.resultIsError() && !s.analysisResult().startsWith(QLatin1String("Applied")))
        Kit::setTextColour(m_status, ZODColor::textSecondary());
    m_progress->setVisible(s.isProcessing());
    // Converts a fraction to thousandths, so 0.25 becomes 250; the bar's range has to match that
    // scale.
    m_progress->setValue(int(s.processingProgress() * 1000));
    bool any = false;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const AudioCleanupModuleConfig c = s.module(it.key());
        Row* r = it.value();
        // Collects over all rows whether at least one module is on, for the Apply button below.
        any |= c.isEnabled;
        r->toggle->sync();
        r->icon->setColor(c.isEnabled ? ZODColor::accent() : ZODColor::textSecondary());
        Kit::setTextColour(r->name, c.isEnabled ? ZODColor::textPrimary() : ZODColor::textSecondary());
        r->chevron->setVisible(c.isEnabled);
        r->chevron->setIcon(chevron(r->expanded));
        // Needs both conditions, so switching a module off folds its settings away without
        // touching the expanded flag.
        r->settings->setVisible(c.isEnabled && r->expanded);
        r->strength->sync();
        // Truncates, so 0.999 reads 99% and 100% appears only at full strength.
        r->percent->setText(QString::number(int(c.strength * 100.0)) + QLatin1Char('%'));
        if (r->hum)
            r->hum->sync();
        if (r->profile) {
            r->profile->setText(s.noiseProfileLearned() ? QStringLiteral("Profile learned")
                                                        : QStringLiteral("No noise profile"));
            Kit::setTextColour(r->profile, s.noiseProfileLearned() ? Kit::systemGreen() : ZODColor::textSecondary());
        }
    }
    // Apply needs at least one enabled module and no processing under way. A running analysis
    // doesn't disable it.
    m_apply->setEnabled(!s.isProcessing() && any);
}

} // namespace oryn
