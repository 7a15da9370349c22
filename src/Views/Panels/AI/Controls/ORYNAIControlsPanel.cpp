/*
 * Lays out the AI controls as a header with an Auto/Advanced picker over a scroll area holding
 * both pages, of which one is visible at a time. The widgets are built once in the constructor;
 * after that, sync() alone brings them up to date from the settings, the learning store and the
 * editor store, and m_sync runs it when one of the observed signals fires. Buttons that stand for
 * an AI command go through sends(), which passes a command string to the handler given at
 * construction. The learning column is filled by sync() from analyticsInputs() while its section
 * is open.
 */
#include "Views/Panels/AI/Controls/ORYNAIControlsPanel.h"

#include "AI/Controls/AIControlsCommands.h"
#include "AI/Controls/AIControlsSettings.h"
#include "AI/Controls/AITuningOverride.h"
#include "AI/Controls/LearningAnalyticsModel.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/AdaptiveLearningEngine.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/Controls/AIActionTile.h"
#include "Views/Panels/AI/Controls/AIControlsSectionFrame.h"
#include "Views/Panels/AI/Controls/AITuningSliderRow.h"
#include "Views/Panels/AI/Controls/LearningAnalyticsView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;

namespace {

// Tooltip for command buttons that sends() disables because the panel was given no handler.
const QString kNoHandler = u"AI commands cannot run in this build yet."_s;

// A bare clickable surface for buttons that get their own layout of symbol and labels. Such a
// button has no text of its own, so its users set an accessible name and a minimum height
// themselves.
QPushButton* flatButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The order matters. The handler and services are stored before anything is built, because sends()
// and addStyleViews() test them during building. The widgets come next, since sync() uses the
// picker, the pages and the pending row without null checks, and the first sync() comes last.
ORYNAIControlsPanel::ORYNAIControlsPanel(EditorStore& store, AIControlsSettings& settings,
                                         LearningModuleStore& learning, std::function<void(const QString&)> onAICommand,
                                         AIControlsPanelServices services, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_settings(settings)
    , m_learning(learning)
    , m_onAICommand(std::move(onAICommand))
    , m_services(std::move(services))
{
    setObjectName(u"aiControlsPanel"_s);
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::column(this);
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(ZODColor::borderStrong(), this));

    auto* content = new QWidget;
    QVBoxLayout* inner = Kit::column(content, QMargins(12, 12, 12, 12), 12);
    // Both pages are created without a parent and get one when added to the content's layout. They
    // exist side by side from the start, so switching mode only changes visibility and neither
    // page loses its state.
    m_auto = buildAuto();
    m_advanced = buildAdvanced();
    inner->addWidget(m_auto);
    inner->addWidget(m_advanced);
    inner->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(content, this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_settings, &AIControlsSettings::changed);
    m_sync->observe(&m_learning, &LearningModuleStore::changed);
    m_sync->observe(&m_store.analysis(), &AnalysisResults::pendingAIDraftChanged);
    m_sync->observe(&m_store, &EditorStore::projectChanged);
    m_sync->observe(&m_store, &EditorStore::timelineChanged);
    m_sync->observe(&m_store, &EditorStore::selectedTimelineIDChanged);
    // Uses the injected history when there is one and the shared store otherwise.
    // analyticsInputs() makes the same choice, and the two must match, or the panel would listen
    // to one store and draw from another.
    StyleMatchHistoryStore& history =
        m_services.learning.history ? *m_services.learning.history : StyleMatchHistoryStore::shared();
    m_sync->observe(&history, &StyleMatchHistoryStore::snapshotsChanged);
    // The log may still be reading its file: draw again when the events are in.
    AILearningEventLog& log = m_services.learning.log ? *m_services.learning.log : AILearningEventLog::shared();
    // Passing this ties the callback to the panel. The direct sync() that follows does not wait
    // for it, so the panel is drawn at once with whatever events are there and again after
    // loading.
    log.whenLoaded(this, [this] { m_sync->request(); });
    sync();
}

ORYNAIControlsPanel::~ORYNAIControlsPanel() = default;

namespace {

// A function-local static is created on first use, so no start-up order between source files
// matters. It is returned by reference so that setEditorServices() can replace the value in place.
AIControlsPanelServices& installedServices()
{
    static AIControlsPanelServices services;
    return services;
}

} // namespace

// Returns a copy. A panel keeps the services it was constructed with, so a later
// setEditorServices() affects panels built from then on and not those already open.
AIControlsPanelServices ORYNAIControlsPanel::editorServices()
{
    return installedServices();
}

void ORYNAIControlsPanel::setEditorServices(AIControlsPanelServices services)
{
    installedServices() = std::move(services);
}

// Flushes the pending update instead of waiting for it, for callers that need the widgets to match
// the stores on return.
void ORYNAIControlsPanel::syncNow()
{
    m_sync->flush();
}

bool ORYNAIControlsPanel::showsAuto() const
{
    return m_settings.isAuto();
}

QWidget* ORYNAIControlsPanel::buildHeader()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row, ZODColor::bgPanel());
    row->addWidget(new SymbolView(u"sparkles"_s, 11, ZODColor::accent(), bar));
    row->addWidget(Kit::label(u"AI Controls"_s, 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, bar));
    row->addStretch(1);
    // Translates between the stored mode string and a segment index: "auto" is 0, "advanced" is 1,
    // and any other string is -1, which sync() then shows as no selection. Writing goes the other
    // way, with index 0 storing "auto" and any other index "advanced".
    m_picker = new BoundSegmentedPicker(
        Binding<int>{[this] {
                         const QString mode = m_settings.mode();
                         return mode == u"auto"_s ? 0 : mode == u"advanced"_s ? 1 : -1;
                     },
                     [this](const int& index) { m_settings.setMode(index == 0 ? u"auto"_s : u"advanced"_s); }},
        {u"Auto"_s, u"Advanced"_s}, bar);
    m_picker->setFixedWidth(120);
    row->addWidget(m_picker);
    return bar;
}

// Takes a function rather than a string, so the command is worked out at the click and can depend
// on the settings of that moment. Whether a handler exists is decided once, here: without one the
// button is disabled, explains itself in a tooltip and is never connected.
void ORYNAIControlsPanel::sends(QPushButton* button, std::function<QString()> command)
{
    m_commandButtons.append(button);
    if (!m_onAICommand) {
        button->setEnabled(false);
        button->setToolTip(kNoHandler);
        return;
    }
    connect(button, &QPushButton::clicked, this, [this, command = std::move(command)] { m_onAICommand(command()); });
}

// The pending-draft row is built in any case and sync() shows or hides it, so a draft that arrives
// later needs no change to the layout.
QWidget* ORYNAIControlsPanel::buildAuto()
{
    auto* box = new QWidget;
    QVBoxLayout* column = Kit::column(box, {}, 12);

    QHBoxLayout* row = nullptr;
    m_pendingRow = Kit::bar(box, QMargins(8, 8, 8, 8), 8, &row, Qt::transparent);
    m_pendingRow->setObjectName(u"aiPendingDraftRow"_s);
    m_pendingRow->setAttribute(Qt::WA_StyledBackground);
    m_pendingRow->setAutoFillBackground(false);
    Kit::styleOwnLook(m_pendingRow,
                      {.normal = {.fill = ZODColor::withOpacity(ZODColor::warning(), 0.1),
                                  .edge = Kit::SheetEdge(1, ZODColor::withOpacity(ZODColor::warning(), 0.3)),
                                  .radius = 8}});
    row->addWidget(new SymbolView(u"doc.badge.clock.fill"_s, 10, ZODColor::warning(), m_pendingRow));
    row->addWidget(
        Kit::label(u"AI draft pending"_s, 10, ORYNFontWeight::semibold, ZODColor::warning(), false, m_pendingRow));
    row->addStretch(1);
    QPushButton* apply = new QPushButton(u"Apply"_s, m_pendingRow);
    apply->setStyleSheet(Kit::buttonStyle(ZODColor::accent(), ZODColor::textPrimary(), 4, 4, 8));
    apply->setFont(ORYNType::uiFont(9, ORYNFontWeight::semibold));
    sends(apply, [] { return AIControlsCommands::kApplyDraft; });
    row->addWidget(apply);
    QPushButton* reject = Kit::plainButton(u"Reject"_s, 9, ZODColor::textSecondary(), m_pendingRow);
    sends(reject, [] { return AIControlsCommands::kRejectDraft; });
    row->addWidget(reject);
    column->addWidget(m_pendingRow);

    auto* grid = new QWidget(box);
    auto* tiles = new QGridLayout(grid);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setHorizontalSpacing(8);
    tiles->setVerticalSpacing(8);
    const auto& actions = AIControlsCommands::quickActions();
    for (int i = 0; i < actions.size(); ++i) {
        auto* tile = new AIActionTile(actions.at(i), grid);
        // The string is copied out so that the lambda owns it and does not refer back into the
        // list of actions.
        const QString command = actions.at(i).command;
        sends(tile, [command] { return command; });
        m_tiles.append(tile);
        // Fills the grid row by row in threes: action 4 goes to row 4 / 3 = 1, column 4 % 3 = 1.
        // The loop below must use the same number of columns to keep them equally wide.
        tiles->addWidget(tile, i / 3, i % 3);
    }
    for (int c = 0; c < 3; ++c)
        tiles->setColumnStretch(c, 1);
    column->addWidget(grid);

    m_learn = flatButton(box);
    m_learn->setObjectName(u"aiLearnFromTimeline"_s);
    m_learn->setAccessibleName(u"Learn from Timeline"_s);
    Kit::styleOwnLook(m_learn,
                      {.normal = {.fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.08),
                                  .edge = Kit::SheetEdge(1, ZODColor::withOpacity(ZODColor::aiPurple(), 0.3)),
                                  .radius = 8}});
    QHBoxLayout* learnRow = Kit::row(m_learn, QMargins(12, 8, 12, 8), 4);
    learnRow->addWidget(new SymbolView(u"sparkles"_s, 9, ZODColor::aiPurple(), m_learn));
    QLabel* learnText =
        Kit::label(u"Learn from Timeline"_s, 10, ORYNFontWeight::semibold, ZODColor::aiPurple(), false, m_learn);
    // The button's own style sheet would otherwise give its label the default text colour.
    Kit::styleBorderlessText(learnText, ZODColor::aiPurple());
    learnRow->addWidget(learnText);
    learnRow->addStretch(1);
    learnRow->addWidget(
        new SymbolView(u"arrow.right.circle"_s, 9, ZODColor::withOpacity(ZODColor::aiPurple(), 0.6), m_learn));
    // A push button computes its size hint from its text and icon and ignores a layout placed
    // inside it. This button has neither, so the height its labels need is set by hand.
    m_learn->setMinimumHeight(32);
    // Does not go through sends(): it works on the editor store directly and needs no command
    // handler, so it stays enabled when the command buttons are disabled.
    connect(m_learn, &QPushButton::clicked, this, [this] { LearnFromTimeline::learn(m_store, m_services.learning); });
    column->addWidget(m_learn);
    column->addWidget(Kit::divider(ZODColor::borderSubtle(), box));
    column->addWidget(buildCreatorStyleRow(box));
    addStyleViews(column, box);
    return box;
}

// Called for both pages, so a factory runs twice and the pages get separate views, as one widget
// cannot sit in two layouts. An empty factory is skipped together with what belongs to it.
void ORYNAIControlsPanel::addStyleViews(QVBoxLayout* column, QWidget* parent)
{
    if (m_services.makeStyleDNAView)
        column->addWidget(m_services.makeStyleDNAView(m_store, parent));
    if (m_services.makeCreatorInsightPanel) {
        column->addWidget(Kit::divider(ZODColor::borderSubtle(), parent));
        column->addWidget(m_services.makeCreatorInsightPanel(m_store, parent));
    }
}

// Also built once per page. The name label starts empty and is added to m_styleNames, through
// which sync() writes the same text into both copies.
QWidget* ORYNAIControlsPanel::buildCreatorStyleRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    QHBoxLayout* row = Kit::row(box, {}, 8);
    row->addWidget(new SymbolView(u"person.crop.circle"_s, 10, ZODColor::textSecondary(), box));
    row->addWidget(Kit::label(u"Style:"_s, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, box));
    QLabel* name = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, box);
    name->setObjectName(u"aiCreatorStyleName"_s);
    m_styleNames.append(name);
    row->addWidget(name, 1);
    QPushButton* change = Kit::plainButton(u"Change"_s, 9, ZODColor::accent(), box);
    sends(change, [] { return AIControlsCommands::kShowCreatorLibrary; });
    row->addWidget(change);
    return box;
}

QWidget* ORYNAIControlsPanel::buildAdvanced()
{
    auto* box = new QWidget;
    QVBoxLayout* column = Kit::column(box, {}, 8);
    addStyleViews(column, box);
    // The divider separates the style views from the row below, so it is left out when
    // addStyleViews() had no factory and added nothing.
    if (m_services.makeStyleDNAView || m_services.makeCreatorInsightPanel)
        column->addWidget(Kit::divider(ZODColor::borderSubtle(), box));
    column->addWidget(buildCreatorStyleRow(box));
    column->addWidget(Kit::divider(ZODColor::borderSubtle(), box));
    for (const AIAdvancedSection& s : AIControlsCommands::advancedSections()) {
        // The id is copied into the callback because the frame keeps it long after the loop
        // variable is gone.
        auto* frame = new AIControlsSectionFrame(
            s.title, s.symbol, [this, id = s.id] { toggleSection(id); }, box);
        // The object name doubles as the section's key: section() finds frames by it, and sync()
        // looks it up among the expanded ids. Renaming a frame would cut it off from its open or
        // closed state.
        frame->setObjectName(s.id);
        switch (s.kind) {
        case AIAdvancedSectionKind::tuning: buildTuningSection(frame, s.id); break;
        case AIAdvancedSectionKind::analysisGroup: buildAnalysisGroup(frame, s.id); break;
        // The view is created empty. It gets its content from sync() when the section is open on
        // the advanced page, so building the panel does not compute the statistics for a closed
        // section.
        case AIAdvancedSectionKind::learningAnalytics:
            m_analytics = new LearningAnalyticsView(frame->contentWidget());
            frame->content()->addWidget(m_analytics);
            break;
        }
        m_sections.append(frame);
        column->addWidget(frame);
    }
    return box;
}

QPushButton* ORYNAIControlsPanel::chipButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFont(ORYNType::uiFont(10, ORYNFontWeight::semibold));
    button->setCursor(Qt::PointingHandCursor);
    Kit::styleLook(button,
                   {.normal = {.text = ZODColor::accent(),
                               .fill = ZODColor::withOpacity(ZODColor::accent(), 0.10),
                               .edge = Kit::SheetEdge(1, ZODColor::withOpacity(ZODColor::accent(), 0.30)),
                               .radius = 8,
                               .padding = {4, 0}},
                    .pressed = Kit::SheetBox{.fill = ZODColor::withOpacity(ZODColor::accent(), 0.18)},
                    .disabled = Kit::SheetBox{.text = ZODColor::textDisabled()}});
    return button;
}

// Fills a frame from the tuning section with the same id: the sliders, the audio switch, an
// optional note, and the command button. An id that matches none leaves the frame empty.
void ORYNAIControlsPanel::buildTuningSection(AIControlsSectionFrame* frame, const QString& id)
{
    const auto& sections = AIControlsCommands::tuningSections();
    const auto found =
        std::find_if(sections.cbegin(), sections.cend(), [&](const AITuningSection& s) { return s.id == id; });
    if (found == sections.cend())
        return;
    QWidget* body = frame->contentWidget();
    for (const AITuningSlider& slider : found->sliders) {
        const AITuningValue value = slider.value;
        // A slider reads from the settings alone but writes to two places: the settings, which
        // hold the shown value, and the learning store's override. Dropping the second write would
        // leave the tuning override behind the slider.
        auto* row = new AITuningSliderRow(
            slider, [this, value] { return m_settings.value(value); },
            [this, value](double v) {
                m_settings.setValue(value, v);
                AITuningOverride::write(m_learning, value, v);
            },
            body);
        m_sliders.append(row);
        frame->content()->addWidget(row);
    }
    // The duck switch exists in the audio section alone, so m_duck has to be tested before use, as
    // sync() does.
    if (id == u"audio"_s) {
        auto* line = new QWidget(body);
        QHBoxLayout* row = Kit::row(line, {}, 6);
        m_duck = new PanelSwitch(Binding<bool>{[this] { return m_settings.speechDuckEnabled(); },
                                               [this](const bool& on) { m_settings.setSpeechDuckEnabled(on); }},
                                 line);
        m_duck->setAccessibleName(u"Duck music during speech"_s);
        row->addWidget(m_duck);
        row->addWidget(Kit::label(u"Duck music during speech"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                  false, line));
        row->addStretch(1);
        frame->content()->addWidget(line);
    }
    if (!found->info.isEmpty()) {
        auto* line = new QWidget(body);
        QHBoxLayout* row = Kit::row(line, {}, 4);
        row->addWidget(new SymbolView(u"info.circle"_s, 9, ZODColor::textSecondary(), line), 0, Qt::AlignTop);
        QLabel* text = Kit::label(found->info, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        frame->content()->addWidget(line);
    }
    QPushButton* button = chipButton(found->button.label, body);
    // The audio command depends on the duck switch, so it is put together at the click. Built here
    // once, it would keep the switch's state from when the panel was made. The other sections send
    // a fixed string.
    if (id == u"audio"_s)
        sends(button, [this] { return AIControlsCommands::fixAudioCommand(m_settings.speechDuckEnabled()); });
    else
        sends(button, [command = found->button.command] { return command; });
    frame->content()->addWidget(button);
    if (id == u"color"_s) {
        // Made without a title. sync() supplies the title and tooltip for the current creator, or
        // hides the button when there is none to offer.
        m_creatorColour = chipButton(QString(), body);
        m_creatorColour->setObjectName(u"aiCreatorColourButton"_s);
        sends(m_creatorColour, [] { return AIControlsCommands::CreatorColourButton::command; });
        frame->content()->addWidget(m_creatorColour);
    }
}

// The text is in a child label, so the accessible name is the only place where the button itself
// carries it. The symbol's fixed width makes the labels of successive rows start at the same x,
// and the minimum height stands in for a size hint that ignores the inner layout.
QPushButton* ORYNAIControlsPanel::commandRow(const QString& label, const QString& icon, const QString& command,
                                             QWidget* parent)
{
    QPushButton* button = flatButton(parent);
    button->setAccessibleName(label);
    button->setObjectName(u"aiCommandRow"_s);
    Kit::styleOwnLook(button,
                      {.normal = {.fill = ZODColor::bgHover(), .edge = Kit::SheetEdge::nothing(), .radius = 8}});
    QHBoxLayout* row = Kit::row(button, QMargins(8, 4, 8, 4), 6);
    auto* symbol = new SymbolView(icon, 10, ZODColor::accent(), button);
    symbol->setFixedWidth(14);
    row->addWidget(symbol);
    QLabel* text = Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, button);
    Kit::styleBorderlessText(text, ZODColor::textPrimary());
    row->addWidget(text, 1);
    row->addWidget(new SymbolView(u"chevron.right"_s, 8, ZODColor::textDisabled(), button));
    button->setMinimumHeight(26);
    sends(button, [command] { return command; });
    return button;
}

// Walks the full list without stopping at the first match, so several groups with the same
// sectionId would be placed one after another in the same frame, each with its note above its
// rows.
void ORYNAIControlsPanel::buildAnalysisGroup(AIControlsSectionFrame* frame, const QString& id)
{
    for (const AIAnalysisGroup& group : AIControlsCommands::analysisGroups()) {
        if (group.sectionId != id)
            continue;
        QWidget* body = frame->contentWidget();
        auto* line = new QWidget(body);
        QHBoxLayout* row = Kit::row(line, {}, 8);
        row->addWidget(new SymbolView(u"info.circle"_s, 9, ZODColor::textSecondary(), line), 0, Qt::AlignTop);
        QLabel* text = Kit::label(group.info, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        frame->content()->addWidget(line);
        for (const AIActionItem& item : group.rows)
            frame->content()->addWidget(commandRow(item.label, item.icon, item.command, body));
    }
}

void ORYNAIControlsPanel::toggleSection(const QString& id)
{
    // remove() tells whether the id was in the set, so one call both tests and closes. On a closed
    // section it returns false and the id is inserted; on the next click it returns true and the
    // id stays out.
    if (!m_expanded.remove(id))
        m_expanded.insert(id);
    // The frame is not touched here. sync() applies the set to the frames and also fills the
    // learning column, which has to happen when that section opens.
    m_sync->request();
}

// Returns null when no frame has this id, so callers must check the result.
AIControlsSectionFrame* ORYNAIControlsPanel::section(const QString& id) const
{
    for (AIControlsSectionFrame* frame : m_sections)
        if (frame->objectName() == id)
            return frame;
    return nullptr;
}

// Gathers a snapshot of everything the learning column reads into one value, which lets
// LearningAnalyticsView compare it with the last one and skip a needless rebuild.
LearningAnalyticsInputs ORYNAIControlsPanel::analyticsInputs() const
{
    LearningAnalyticsInputs in;
    AILearningEventLog& log = m_services.learning.log ? *m_services.learning.log : AILearningEventLog::shared();
    in.events = log.recent(200);
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    const auto& graph = m_store.analysis().perceptionGraph();
    if (timeline) {
        in.clips = timeline->primaryStoryline + timeline->connectedClips;
        in.fps = timeline->frameRate;
        // The perception graph may be absent, and then a null pointer is passed, so the style is
        // measured from the timeline alone.
        in.metrics = LearnFromTimeline::measuredStyle(*timeline, graph ? &*graph : nullptr);
    } else {
        // Without a timeline the clip list stays empty, while the frame rate and metrics are still
        // filled in, from 30 frames per second and no clips, so that the ranking below has figures
        // to work on.
        in.fps = 30;
        in.metrics = StyleDNAMetrics::from(ClipList{}, 30);
    }
    const LearningModule module = m_learning.activeModule();
    // The thresholds are those of the active module after adapt() has applied its seed events. The
    // drift block sets the override against these and not against the module's raw values.
    in.moduleThresholds = AdaptiveLearningEngine::adapt(module.thresholds, module.seedEvents);
    in.thresholdOverride = m_learning.thresholdOverride();
    in.overrideLabel = m_learning.thresholdOverrideLabel();
    // Ranks the modules by the metrics set above, so this must stay after the branch that fills
    // in.metrics.
    in.moduleRanking =
        m_learning.rankModules(in.metrics.pacing, in.metrics.loudness, in.metrics.bRoll, in.metrics.colorWarmth);
    in.activeModuleKey = m_learning.activeModuleKey();
    in.curated = m_services.learning.curatedProfiles ? *m_services.learning.curatedProfiles
                                                     : LocalCreatorStyleLibrary::shared().curatedProfiles();
    in.history =
        (m_services.learning.history ? *m_services.learning.history : StyleMatchHistoryStore::shared()).snapshots();
    // Consent is loaded afresh on each call instead of being kept in the panel, so a change made
    // elsewhere takes effect at the next sync that reaches this point.
    in.consent = m_services.consentDefaults ? AILearningConsentStore::load(*m_services.consentDefaults)
                                            : AILearningConsentStore::load();
    return in;
}

void ORYNAIControlsPanel::sync()
{
    m_picker->sync();
    const QString mode = m_settings.mode();
    // Must come after the picker's own sync(), which could otherwise put a selection back. The
    // page shown in this case is still decided by isAuto() below.
    if (mode != u"auto"_s && mode != u"advanced"_s) {
        // A stored mode that names neither segment selects none of them.
        for (int i = 0; i < 2; ++i) {
            QAbstractButton* segment = m_picker->segment(i);
            QButtonGroup* group = segment->group();
            // Blocks the segment's signals while it is unchecked, so that clearing the picker is
            // not taken for a user's choice and written over the stored mode.
            const QSignalBlocker block(segment);
            // An exclusive button group refuses to uncheck its checked button, so exclusivity is
            // lifted for the change and restored straight after. Otherwise setChecked(false) would
            // have no effect on the selected segment.
            if (group)
                group->setExclusive(false);
            segment->setChecked(false);
            if (group)
                group->setExclusive(true);
        }
    }
    const bool automatic = m_settings.isAuto();
    m_auto->setVisible(automatic);
    m_advanced->setVisible(!automatic);
    m_pendingRow->setVisible(m_store.analysis().pendingAIDraft().has_value());

    const QString label = m_learning.thresholdOverrideLabel();
    for (QLabel* name : m_styleNames) {
        // An empty override label means the active module is in force: its name is shown in the
        // regular weight and primary colour. With an override, its label replaces the name in
        // semibold accent. Text, weight and colour are all reset here, so nothing from the
        // previous state is left.
        name->setText(label.isEmpty() ? m_learning.activeModule().displayName : label);
        name->setFont(ORYNType::uiFont(10, label.isEmpty() ? ORYNFontWeight::regular : ORYNFontWeight::semibold));
        Kit::setTextColour(name, label.isEmpty() ? ZODColor::textPrimary() : ZODColor::accent());
    }
    for (AITuningSliderRow* row : m_sliders)
        row->sync();
    if (m_duck)
        m_duck->sync();
    if (m_creatorColour) {
        const auto colour = AIControlsCommands::creatorColourButton(label);
        m_creatorColour->setVisible(colour.has_value());
        if (colour) {
            m_creatorColour->setText(colour->title);
            // Without a handler the button must keep the explanation that sends() gave it, so the
            // help text is set only when the command can be sent.
            if (m_onAICommand)
                m_creatorColour->setToolTip(colour->help);
        }
    }
    for (AIControlsSectionFrame* frame : m_sections)
        frame->setExpanded(m_expanded.contains(frame->objectName()));
    // Collecting the inputs reads the event log, measures the timeline and ranks the modules, so
    // it is done just while the section can be seen. A closed section keeps its old content until
    // it is opened, when toggleSection() asks for a sync. The "learning" string must match that
    // section's id, or the column would stay empty.
    if (m_analytics && !automatic && m_expanded.contains(u"learning"_s))
        m_analytics->present(analyticsInputs(), [this] { m_learning.clearThresholdOverride(); });
}

} // namespace oryn
