/*
 * Builds the rolling shutter panel as a view over RollingShutterStore, which holds the config and
 * the state of the analysis. The controls read through getters on the store and write by copying
 * the config, changing one field and calling setConfig(). The store's changed signal reaches
 * sync() through the coalescer, and sync() then updates visibility, texts and control values in
 * one pass. The panel hands the config to its callback in applyCorrection(), so moving a control
 * alone applies nothing.
 */
#include "Views/Panels/Video/RollingShutter/ORYNRollingShutterPanel.h"

#include "Core/Store/Video/RollingShutterStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitPartLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QLabel* title(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

} // namespace

// The store is created here with the panel as its parent, so the config and the analysis state
// last as long as the panel does. The clip is optional; without one the panel still opens, but its
// Analyze button stays disabled.
ORYNRollingShutterPanel::ORYNRollingShutterPanel(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip,
                                                 Apply onApplyCorrection, QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_onApply(std::move(onApplyCorrection))
    , m_store(new RollingShutterStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("rollingShutterPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 400));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);

    buildAnalysisSection(content, stack);
    stack->addWidget(buildAmountSection(content));
    stack->addWidget(buildOptionsSection(content));
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    // Kit::actionBar() hands its row back through this pointer; the stretch pushes the button to
    // the right.
    QHBoxLayout* bar = nullptr;
    column->addWidget(Kit::actionBar(this, &bar));
    bar->addStretch(1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply Correction"), this);
    apply->setObjectName(QStringLiteral("applyButton"));
    connect(apply, &QPushButton::clicked, this, &ORYNRollingShutterPanel::applyCorrection);
    bar->addWidget(apply);

    // Observed only after the sections are built, because sync() uses their widgets without null
    // checks. The direct call below sets the first state, including which of the analysis boxes
    // are hidden.
    m_sync->observe(m_store, &RollingShutterStore::changed);
    sync();
}

void ORYNRollingShutterPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("skew"), ZODColor::accent(), QStringLiteral("Rolling Shutter"), &head));
    m_analyze = Kit::plainButton(QStringLiteral("Analyze"), 10, ZODColor::accent(), this);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNRollingShutterPanel::analyze);
    head->addWidget(m_analyze);
    // A still ellipsis that serves as the busy sign; sync() shows it only while an analysis runs.
    m_spinner = Kit::label(QStringLiteral("…"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    head->addWidget(m_spinner);
}

// Analysis: progress, result or hint.
void ORYNRollingShutterPanel::buildAnalysisSection(QWidget* content, QVBoxLayout* stack)
{
    // The progress box, the result box and the hint follow one another in the stack, and sync()
    // shows exactly one of them at a time.
    m_progressBox = new QWidget(content);
    auto* progress = new QVBoxLayout(m_progressBox);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(4);
    m_progress = Kit::progressLine(320, m_progressBox);
    progress->addWidget(m_progress);
    m_progressText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progressBox);
    m_progressText->setObjectName(QStringLiteral("progressText"));
    progress->addWidget(m_progressText);
    stack->addWidget(m_progressBox);
    m_resultBox = new QWidget(content);
    auto* result = new QVBoxLayout(m_resultBox);
    result->setContentsMargins(0, 0, 0, 0);
    result->setSpacing(6);
    // This label carries the failure message too, when an analysis ends without a result.
    m_resultText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, m_resultBox);
    m_resultText->setObjectName(QStringLiteral("resultText"));
    m_resultText->setWordWrap(true);
    m_resultText->setContentsMargins(8, 8, 8, 8);
    Kit::styleRoundedBackground(m_resultText, ZODColor::withOpacity(ZODColor::accent(), 0.08), 8);
    result->addWidget(m_resultText);
    m_applySuggested =
        Kit::plainButton(QStringLiteral("Apply Suggested Correction"), 9, ZODColor::accent(), m_resultBox);
    m_applySuggested->setObjectName(QStringLiteral("applySuggestedButton"));
    // The store applies its own suggestion to the config; the amount controls pick the new values
    // up in the next sync().
    connect(m_applySuggested, &QPushButton::clicked, this, [this] { m_store->applySuggestion(); });
    result->addWidget(m_applySuggested, 0, Qt::AlignLeft);
    stack->addWidget(m_resultBox);
    // Only a starting text: sync() replaces it, depending on whether there is a clip.
    m_hint = Kit::label(QStringLiteral("Tap Analyze to detect rolling shutter distortion level."), 9,
                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, content);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setWordWrap(true);
    stack->addWidget(m_hint);
}

// Offers two ways to set the strength, the named amounts or a free slider. The toggle between them
// decides which one sync() shows, while the config keeps both values, so switching back restores
// the earlier choice.
QWidget* ORYNRollingShutterPanel::buildAmountSection(QWidget* content)
{
    auto* amount = new QWidget(content);
    auto* amountColumn = new QVBoxLayout(amount);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    amountColumn->setSpacing(8);
    amountColumn->addWidget(title(QStringLiteral("Correction Amount"), amount));
    amountColumn->addWidget(buildAmountChoices(amount));
    // The toggle is bound to the store through a getter and a setter. The setter starts from the
    // current config, so the fields it does not touch keep their values.
    m_custom = new BoundToggle({[this] { return m_store->config().useCustomStrength; },
                                [this](const bool& on) {
                                    RollingShutterConfig c = m_store->config();
                                    c.useCustomStrength = on;
                                    m_store->setConfig(c);
                                }},
                               QStringLiteral("Custom Strength"), amount);
    m_custom->setObjectName(QStringLiteral("customStrengthToggle"));
    amountColumn->addWidget(m_custom);
    m_strengthRow = new QWidget(amount);
    auto* strength = new QHBoxLayout(m_strengthRow);
    strength->setContentsMargins(0, 0, 0, 0);
    // The strength is a fraction from 0 to 1; the label beside the slider shows it as a
    // percentage, so 0.5 reads "50%".
    m_strength = new BoundSlider({[this] { return m_store->config().customStrength; },
                                  [this](const double& v) {
                                      RollingShutterConfig c = m_store->config();
                                      c.customStrength = v;
                                      m_store->setConfig(c);
                                  }},
                                 0, 1, m_strengthRow);
    m_strength->setStyleSheet(Kit::accentSliderStyleSheet());
    strength->addWidget(m_strength, 1);
    m_strengthValue = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::accent(), true, m_strengthRow);
    m_strengthValue->setObjectName(QStringLiteral("strengthValue"));
    // A fixed width keeps the slider from changing length as the text goes from "5%" to "100%".
    m_strengthValue->setFixedWidth(32);
    strength->addWidget(m_strengthValue);
    amountColumn->addWidget(m_strengthRow);
    return amount;
}

QWidget* ORYNRollingShutterPanel::buildOptionsSection(QWidget* content)
{
    auto* options = new QWidget(content);
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(0, 0, 0, 0);
    optionColumn->setSpacing(8);
    optionColumn->addWidget(title(QStringLiteral("Options"), options));
    // Puts a caption on the left and the picker on the right; the common width of 180 lines the
    // pickers up.
    const auto pickerRow = [&](const QString& label, BoundMenuPicker* picker) {
        auto* line = new QHBoxLayout;
        line->addWidget(Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, options));
        line->addStretch(1);
        picker->setFixedWidth(180);
        line->addWidget(picker);
        optionColumn->addLayout(line);
    };
    // The picker's row is cast straight to the enum and back, so the enumerators must be numbered
    // from 0 in the order rawValueTexts() lists them.
    m_scan = new BoundMenuPicker({[this] { return int(m_store->config().scanDirection); },
                                  [this](const int& i) {
                                      RollingShutterConfig c = m_store->config();
                                      c.scanDirection = RollingShutterScanDir(i);
                                      m_store->setConfig(c);
                                  }},
                                 rawValueTexts<RollingShutterScanDir>(), options);
    m_scan->setObjectName(QStringLiteral("scanDirectionPicker"));
    pickerRow(QStringLiteral("Scan Direction"), m_scan);
    // Unlike the scan direction, the config stores the chosen option itself rather than a number,
    // so the getter searches the list for its row. An option that is not in the list gives -1.
    m_quality = new BoundMenuPicker(
        {[this] { return int(RollingShutterConfig::qualityOptions().indexOf(m_store->config().renderQuality)); },
         [this](const int& i) {
             RollingShutterConfig c = m_store->config();
             // For a row outside the list, value() falls back to the quality already set, so the
             // config stays as it was.
             c.renderQuality = RollingShutterConfig::qualityOptions().value(i, c.renderQuality);
             m_store->setConfig(c);
         }},
        RollingShutterConfig::qualityOptions(), options);
    m_quality->setObjectName(QStringLiteral("renderQualityPicker"));
    pickerRow(QStringLiteral("Render Quality"), m_quality);
    m_motion = new BoundToggle({[this] { return m_store->config().analyzeMotion; },
                                [this](const bool& on) {
                                    RollingShutterConfig c = m_store->config();
                                    c.analyzeMotion = on;
                                    m_store->setConfig(c);
                                }},
                               QStringLiteral("Analyze Motion (Better)"), options);
    m_motion->setObjectName(QStringLiteral("analyzeMotionToggle"));
    optionColumn->addWidget(m_motion);
    return options;
}

// One radio button per amount, in the kit's look.
QWidget* ORYNRollingShutterPanel::buildAmountChoices(QWidget* amount)
{
    m_amounts = new QWidget(amount);
    auto* choices = new QVBoxLayout(m_amounts);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(4);
    // The group makes the buttons exclusive and gives each an id; it is no widget and takes no
    // place in the layout.
    auto* group = new QButtonGroup(this);
    const QStringList amounts = rawValueTexts<RollingShutterAmount>();
    for (int i = 0; i < amounts.size(); ++i) {
        auto* choice = new QRadioButton(amounts[i], m_amounts);
        // With its 1-pixel edge on both sides the 12-pixel indicator measures 14, so a radius of 7
        // makes it a circle.
        Kit::setSheet(
            choice,
            Kit::lookSheet({Kit::ownTypeSelector(choice)}, {.normal = {.text = ZODColor::textPrimary()}})
                + Kit::indicatorSheet(QRadioButton::staticMetaObject,
                                      {.normal = {.fill = ZODColor::bgLift(),
                                                  .edge = Kit::SheetEdge(1, ZODColor::textSecondary()),
                                                  .radius = 7,
                                                  .width = 12,
                                                  .height = 12},
                                       .checked = Kit::SheetBox{.fill = ZODColor::accent(),
                                                                .edge = Kit::SheetEdge(1, ZODColor::accent())}}));
        // The id is the row number, which the handler below casts to RollingShutterAmount and
        // sync() compares with the config. The enumerators must therefore be numbered from 0 in
        // the order of the texts.
        group->addButton(choice, i);
        choices->addWidget(choice);
        m_amountChoices.append(choice);
    }
    // idClicked is sent for clicks, not for setChecked(), so the selection that sync() makes does
    // not write to the store again.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        RollingShutterConfig c = m_store->config();
        c.amount = RollingShutterAmount(id);
        m_store->setConfig(c);
    });
    return m_amounts;
}

ORYNRollingShutterPanel::~ORYNRollingShutterPanel() = default;

void ORYNRollingShutterPanel::analyze()
{
    // The clip is passed on as it is, even when empty; sync() disables the button in that case,
    // but a direct call gets this far.
    m_store->analyzeClip(m_clip);
}

void ORYNRollingShutterPanel::applyCorrection()
{
    // The current config goes out whether or not an analysis has run. Without a callback nothing
    // happens.
    if (m_onApply)
        m_onApply(m_store->config());
}

void ORYNRollingShutterPanel::syncNow()
{
    // Settles a pending request first, then refreshes directly, so the widgets are up to date on
    // return even if nothing was pending.
    m_sync->flush();
    sync();
}

void ORYNRollingShutterPanel::sync()
{
    const RollingShutterStore& s = *m_store;
    const RollingShutterConfig& c = s.config();
    // Disabled during a run, so the button cannot start a second analysis on top of the first.
    m_analyze->setEnabled(!s.isAnalyzing() && m_clip.has_value());
    m_spinner->setVisible(s.isAnalyzing());
    m_progressBox->setVisible(s.isAnalyzing());
    // Progress is a fraction: 0.42 sets the bar to 420, which takes a bar range of 0 to 1000, and
    // the text to 42%.
    m_progress->setValue(int(std::lround(s.analysisProgress() * 1000)));
    m_progressText->setText(QStringLiteral("Analyzing motion… %1%").arg(std::lround(s.analysisProgress() * 100)));
    // A result takes precedence over a failure message. If there is neither, the hint is shown
    // instead, unless an analysis is running.
    const std::optional<QString> shown = s.analysisResult() ? s.analysisResult() : s.failureMessage();
    m_resultBox->setVisible(!s.isAnalyzing() && shown.has_value());
    m_resultText->setText(shown.value_or(QString()));
    // The button sits inside the result box, so it appears only when that box is visible as well.
    m_applySuggested->setVisible(s.suggestedAmount().has_value());
    m_hint->setVisible(!s.isAnalyzing() && !shown);
    m_hint->setText(m_clip ? QStringLiteral("Tap Analyze to detect rolling shutter distortion level.")
                           : QStringLiteral("Select a video clip to analyze its rolling shutter."));
    m_amounts->setVisible(!c.useCustomStrength);
    for (int i = 0; i < m_amountChoices.size(); ++i) {
        const QSignalBlocker block(m_amountChoices[i]);
        // An exclusive group ignores an attempt to uncheck its checked button, so the old choice
        // goes off when the loop checks the new one. The result is the same whichever of the two
        // comes first.
        m_amountChoices[i]->setChecked(int(c.amount) == i);
    }
    m_custom->sync();
    // The counterpart of the amounts' visibility above: one of the two is shown, never both.
    m_strengthRow->setVisible(c.useCustomStrength);
    m_strength->sync();
    m_strengthValue->setText(QString::number(std::lround(c.customStrength * 100)) + QLatin1Char('%'));
    m_scan->sync();
    m_quality->sync();
    m_motion->sync();
}

} // namespace oryn
