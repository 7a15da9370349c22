/*
 * Builds the Voice Separator panel and keeps its controls in step with a VoiceSeparatorStore that
 * the panel creates as its child. The build methods run once, from the constructor, and leave most
 * state blank. Clicks and slider moves only call the store; its changed signal goes through the
 * coalescer to sync(), which reads the store again and restyles, shows or enables the controls.
 * The button and slider lists are filled in the order of the store's algorithm and output lists,
 * and sync() finds each control by that position. A separation starts in separate(), with the file
 * of the clip selected at that moment.
 */
#include "Views/Panels/Audio/VoiceSeparator/ORYNVoiceSeparatorPanel.h"

#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/Audio/VoiceSeparatorStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Repair/RepairPanelParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using Algorithm = VoiceSeparatorStore::VoiceSeparationAlgorithm;
using Output = VoiceSeparatorStore::VoiceStemOutput;

namespace {

// Gives the speed word shown at the end of an algorithm's row. An algorithm without a case of its
// own reads "Medium", so a new one gets that word until it is given a case.
QString speedOf(Algorithm a)
{
    switch (a) {
    case Algorithm::spleeter: return QStringLiteral("Fast");
    case Algorithm::htdemucs: return QStringLiteral("Slow");
    default: return QStringLiteral("Medium");
    }
}

// Gives the icon and colour of a stem, used by both the output rows and the mixer so that a stem
// looks the same in each.
std::pair<QString, QColor> lookOf(Output o)
{
    switch (o) {
    case Output::vocals: return {QStringLiteral("mic.fill"), Kit::systemBlue()};
    case Output::instrumental: return {QStringLiteral("music.note"), ZODColor::aiPurple()};
    case Output::drums: return {QStringLiteral("circles.hexagonpath"), Kit::systemRed()};
    case Output::bass: return {QStringLiteral("waveform.path.ecg"), Kit::systemOrange()};
    case Output::other: return {QStringLiteral("pianokeys"), Kit::systemGreen()};
    }
    // Reached only by a value outside the cases above. With no default label in the switch, a
    // compiler can warn when a new output has no case.
    return {QStringLiteral("waveform"), ZODColor::accent()};
}

// Returns the framed card for the caller to place and hands back its layout through body, which
// must not be null. The title is already the first row, so whatever the caller adds lands below
// it.
QWidget* card(const QString& title, QWidget* parent, QVBoxLayout** body)
{
    auto* c = new QWidget(parent);
    c->setObjectName(QStringLiteral("card"));
    c->setAttribute(Qt::WA_StyledBackground);
    // A plain QWidget paints a style sheet background only with WA_StyledBackground set, so the
    // attribute above has to stay with this call.
    Kit::styleOwnRoundedBackground(c, ZODColor::bgPanel(), 8);
    *body = new QVBoxLayout(c);
    (*body)->setContentsMargins(12, 12, 12, 12);
    (*body)->setSpacing(8);
    (*body)->addWidget(Kit::label(title, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, c));
    return c;
}

// Makes a button whose content is a layout of labels, since the button's own text can't hold a
// coloured icon and a right-aligned word. An empty symbol or trailing text leaves that part out:
// algorithm rows pass no symbol, output rows no trailing text.
QPushButton* choiceRow(const QString& symbol, const QColor& colour, const QString& text, const QString& trailing,
                       QWidget* parent)
{
    QPushButton* b = Kit::plainButton(QString(), 9, ZODColor::textPrimary(), parent);
    // QPushButton works out its size from its own text, which is empty here, and not from a layout
    // placed on it, so the height needs a floor.
    b->setMinimumHeight(26);
    auto* line = new QHBoxLayout(b);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(8);
    if (!symbol.isEmpty())
        line->addWidget(new SymbolView(symbol, 10, colour, b));
    line->addWidget(Kit::label(text, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, b));
    line->addStretch(1);
    if (!trailing.isEmpty()) {
        QLabel* speed = Kit::label(trailing, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, b);
        // The row's style sheet would otherwise give it the button's text colour.
        Kit::styleBareText(speed, ZODColor::textSecondary());
        line->addWidget(speed);
    }
    return b;
}

} // namespace

// The builders must all have run before the first sync(), which uses the lists and pointers they
// fill without checking them.
ORYNVoiceSeparatorPanel::ORYNVoiceSeparatorPanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_voice(new VoiceSeparatorStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("voiceSeparatorPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 400));
    buildHeader(column);

    auto* content = new QWidget(this);
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(12, 12, 12, 12);
    cards->setSpacing(12);
    buildAlgorithmCard(content, cards);
    buildOutputsCard(content, cards);
    buildMixerCard(content, cards);
    buildOptionsCard(content, cards);
    // Takes up the spare height, so the cards stay at the top when the view is taller than they
    // are.
    cards->addStretch(1);
    m_scroll = Kit::scrollArea(content, this);
    column->addWidget(m_scroll, 1);
    buildFooter(column);

    // Observing starts once the controls exist. The direct sync() after it gives them their first
    // state, as no change has been signalled yet.
    m_sync->observe(m_voice, &VoiceSeparatorStore::changed);
    sync();
}

void ORYNVoiceSeparatorPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("waveform.badge.mic"), ZODColor::accent(),
                                  QStringLiteral("Voice Separator"), &row));
    m_separateTop = Kit::prominentButton(QStringLiteral("Separate"), this, Kit::ButtonSize::mini);
    m_separateTop->setObjectName(QStringLiteral("separateButton"));
    connect(m_separateTop, &QPushButton::clicked, this, &ORYNVoiceSeparatorPanel::separate);
    row->addWidget(m_separateTop);
    column->addWidget(Kit::divider(this));
}

void ORYNVoiceSeparatorPanel::buildAlgorithmCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* body = nullptr;
    cards->addWidget(card(QStringLiteral("Algorithm"), content, &body));
    for (Algorithm a : VoiceSeparatorStore::allAlgorithms()) {
        QPushButton* b = choiceRow({}, {}, VoiceSeparatorStore::rawValue(a), speedOf(a), content);
        connect(b, &QPushButton::clicked, this, [this, a] { m_voice->setAlgorithm(a); });
        // Position matters: sync() styles m_algorithms[i] for entry i of allAlgorithms(), so the
        // buttons must be appended in that order, one for each.
        m_algorithms.append(b);
        body->addWidget(b);
    }
}

/// Which stems a separation writes.
void ORYNVoiceSeparatorPanel::buildOutputsCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* body = nullptr;
    cards->addWidget(card(QStringLiteral("Output Stems"), content, &body));
    for (Output o : VoiceSeparatorStore::allOutputs()) {
        const auto [symbol, colour] = lookOf(o);
        QPushButton* b = choiceRow(symbol, colour, VoiceSeparatorStore::rawValue(o), {}, content);
        // The name carries the enum's number, so the output with value 2 is found as "output2";
        // reordering the enum changes these names.
        b->setObjectName(QStringLiteral("output") + QString::number(int(o)));
        connect(b, &QPushButton::clicked, this, [this, o] { m_voice->toggleStem(o); });
        // sync() pairs this list with outputStems() by index, so the store must keep its stems in
        // the order of allOutputs() and hold no more of them.
        m_outputs.append(b);
        body->addWidget(b);
    }
}

/// Each stem's level and its "Export".
void ORYNVoiceSeparatorPanel::buildMixerCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* body = nullptr;
    // The mixer is kept in a member because sync() hides the whole card until the store reports a
    // separation.
    m_mixer = card(QStringLiteral("Stem Mixer"), content, &body);
    for (Output o : VoiceSeparatorStore::allOutputs()) {
        const auto [symbol, colour] = lookOf(o);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(new SymbolView(symbol, 10, colour, m_mixer));
        QLabel* name = Kit::label(VoiceSeparatorStore::rawValue(o), 9, ORYNFontWeight::regular, ZODColor::textPrimary(),
                                  false, m_mixer);
        name->setFixedWidth(90);
        line->addWidget(name);
        // Looks the stem up by its output on each read, so no reference into the store's list is
        // kept. If no stem matches, the slider reads 0 dB, within its range of -30 to +6.
        auto* slider = new BoundSlider({[this, o] {
                                            for (const auto& s : m_voice->outputStems())
                                                if (s.output == o)
                                                    return s.volume;
                                            return 0.0;
                                        },
                                        [this, o](const double& v) { m_voice->setVolume(o, v); }},
                                       -30.0, 6.0, m_mixer);
        slider->setStyleSheet(Kit::accentSliderStyleSheet());
        line->addWidget(slider, 1);
        QLabel* value = RepairPanelParts::valueLabel(44, ZODColor::textPrimary(), m_mixer);
        line->addWidget(value);
        QPushButton* exportButton = Kit::borderedButton(QStringLiteral("Export"), m_mixer);
        exportButton->setObjectName(QStringLiteral("export") + QString::number(int(o)));
        connect(exportButton, &QPushButton::clicked, this, [this, o] { m_voice->exportStem(o); });
        line->addWidget(exportButton);
        body->addLayout(line);
        // These three lists grow together, one entry per stem, and share the index that sync()
        // uses.
        m_volumes.append(slider);
        m_volumeValues.append(value);
        m_exports.append(exportButton);
    }
    cards->addWidget(m_mixer);
}

void ORYNVoiceSeparatorPanel::buildOptionsCard(QWidget* content, QVBoxLayout* cards)
{
    QVBoxLayout* body = nullptr;
    cards->addWidget(card(QStringLiteral("Options"), content, &body));
    // The flag tells the two settings apart: false stands for replaceOriginal, true for
    // addToTimeline.
    const std::pair<const char*, bool> options[] = {{"Replace Original Audio", false}, {"Add Stems to Timeline", true}};
    for (const auto& [text, second] : options) {
        auto* line = new QHBoxLayout;
        line->addWidget(
            Kit::label(QString::fromLatin1(text), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, content));
        line->addStretch(1);
        // The lambdas outlive this loop, so they capture a plain copy by value; capturing a
        // structured binding itself is allowed only from C++20.
        const bool isSecond = second;
        auto* sw = new PanelSwitch(
            {[this, isSecond] { return isSecond ? m_voice->addToTimeline() : m_voice->replaceOriginal(); },
             [this, isSecond](const bool& on) {
                 if (isSecond)
                     m_voice->setAddToTimeline(on);
                 else
                     m_voice->setReplaceOriginal(on);
             }},
            content);
        line->addWidget(sw);
        m_options.append(sw);
        body->addLayout(line);
    }
}

/// The render progress, the status line and "Separate Audio".
void ORYNVoiceSeparatorPanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    m_progress = RepairPanelParts::renderProgress(this);
    column->addWidget(m_progress);
    column->addWidget(Kit::actionBar(this, &row));
    m_status = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);
    m_separateBottom = Kit::prominentButton(QStringLiteral("Separate Audio"), this);
    m_separateBottom->setObjectName(QStringLiteral("separateAudioButton"));
    connect(m_separateBottom, &QPushButton::clicked, this, &ORYNVoiceSeparatorPanel::separate);
    row->addWidget(m_separateBottom);
}

ORYNVoiceSeparatorPanel::~ORYNVoiceSeparatorPanel() = default;

// Both Separate buttons end here. The selection is read at the click, so a clip chosen after the
// panel opened is the one used. With no media for the selection the store is still called, with an
// empty path.
void ORYNVoiceSeparatorPanel::separate()
{
    const auto media = SelectedClipMedia::of(m_store);
    m_voice->separate(media ? media->asset.filePath : QString());
}

// Brings the controls up to date before returning, for callers that can't wait for the coalescer.
// The direct sync() does so whether or not a request was pending.
void ORYNVoiceSeparatorPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Sets every control from the store's present state and keeps no record of what changed, so it can
// be run at any time after construction and as often as needed.
void ORYNVoiceSeparatorPanel::sync()
{
    const VoiceSeparatorStore& s = *m_voice;
    const QList<Algorithm> algorithms = VoiceSeparatorStore::allAlgorithms();
    for (int i = 0; i < algorithms.size(); ++i) {
        const bool chosen = algorithms[i] == s.algorithm();
        m_algorithms[i]->setStyleSheet(
            Kit::buttonStyle(chosen ? ZODColor::withOpacity(ZODColor::accent(), 0.15) : ZODColor::bgLift(),
                             ZODColor::textPrimary(), 6, 0, 0));
    }
    for (int i = 0; i < s.outputStems().size(); ++i) {
        const auto& stem = s.outputStems()[i];
        m_outputs[i]->setStyleSheet(
            Kit::buttonStyle(stem.isEnabled ? ZODColor::withOpacity(ZODColor::accent(), 0.15) : ZODColor::bgLift(),
                             ZODColor::textPrimary(), 6, 0, 0));
        Kit::setDrawnOpacity(m_outputs[i], stem.isEnabled ? 1.0 : 0.5);
        m_volumes[i]->sync();
        m_volumeValues[i]->setText(Kit::signedFixed(stem.volume, 1) + QStringLiteral(" dB"));
        // Export needs a file to copy from, so it stays off while the stem's path is empty. After
        // an export only the text changes; the button can be used again.
        m_exports[i]->setEnabled(!stem.separatedPath.isEmpty());
        m_exports[i]->setText(stem.isExported ? QStringLiteral("Exported") : QStringLiteral("Export"));
    }
    m_mixer->setVisible(s.separated());
    // The stems arrive below the choices: when a separation brings new stems, the
    // mixer with their Export buttons is scrolled into view, so the result is seen.
    QStringList stemPaths;
    for (const auto& stem : s.outputStems())
        stemPaths.append(stem.separatedPath);
    // sync() also runs for changes such as a volume move. Comparing the paths with the last ones
    // shown keeps those from scrolling the panel again; only a different set of stem files does.
    if (s.separated() && stemPaths != m_shownStems) {
        m_shownStems = stemPaths;
        // The mixer may have been made visible just above and not be laid out yet, so the scroll
        // waits for the next turn of the event loop. The pointers are checked then, as either
        // widget may be gone.
        QTimer::singleShot(0, m_scroll, [scroll = QPointer<QScrollArea>(m_scroll), mixer = QPointer<QWidget>(m_mixer)] {
            if (scroll && mixer)
                scroll->ensureWidgetVisible(mixer, 0, 0);
        });
    }
    for (PanelSwitch* sw : m_options)
        sw->sync();
    m_progress->setVisible(s.isSeparating());
    // The bar counts in thousandths and the fraction is cut, not rounded: a progress of 0.5
    // becomes 500.
    m_progress->setValue(int(s.separationProgress() * 1000));
    RepairPanelParts::showStatus(m_status, s.status(), s.statusIsError());
    // Both buttons go off together during a run, so neither can ask for a second one.
    m_separateTop->setEnabled(!s.isSeparating());
    m_separateBottom->setEnabled(!s.isSeparating());
}

} // namespace oryn
