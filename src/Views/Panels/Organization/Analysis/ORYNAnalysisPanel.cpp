/*
 * Shows how the project analysis stands and what it found, and starts a new run through the store.
 * Four signals ask a coalescer for sync(), which sets the button, picks one of three stacked pages
 * and, for results, clears and rebuilds the sections; playhead moves bypass that and only repaint
 * the shot strip. The expanded scene's id is kept here and not in the widgets, so it outlives the
 * rebuilds. The constructor has to stack the pages before its first sync().
 */
#include "Views/Panels/Organization/Analysis/ORYNAnalysisPanel.h"

#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ProjectAnalysisSummary.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Organization/Analysis/AnalysisPanelSections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
namespace Sections = AnalysisPanelSections;

namespace {

const QString kSymbol = QStringLiteral("waveform.badge.magnifyingglass");

// Returns the page and hands its column back through the second argument, which must not be null,
// so that the caller can fill it.
QWidget* centredColumn(QWidget* parent, QVBoxLayout** column)
{
    auto* page = new QWidget(parent);
    *column = Kit::column(page, QMargins(12, 24, 12, 12), 8);
    return page;
}

} // namespace

ORYNAnalysisPanel::ORYNAnalysisPanel(EditorStore& store, LearningModuleStore& learning, CommandHook onAICommand,
                                     QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_learning(learning)
    , m_onAICommand(std::move(onAICommand))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("analysisPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 560));
    auto* top = new QWidget(this);
    QVBoxLayout* topColumn = Kit::column(top, QMargins(12, 12, 12, 0), 0);
    // The button runs across the top, short of the frame's close button in the corner.
    Kit::leaveRoomForClose(topColumn);
    m_analyze = new QPushButton(top);
    m_analyze->setObjectName(QStringLiteral("analyzeProject"));
    m_analyze->setFlat(true);
    m_analyze->setCursor(Qt::PointingHandCursor);
    Kit::styleFilledButton(m_analyze, ZODColor::bgHover(), 8);
    QHBoxLayout* label = Kit::row(m_analyze, QMargins(10, 7, 10, 7), 8);
    m_analyzeIcon = new SymbolView(kSymbol, 12, ZODColor::accent(), m_analyze);
    label->addWidget(m_analyzeIcon);
    auto* spinner = Kit::progressLine(16, m_analyze);
    // A range of 0 to 0 makes a QProgressBar show endless motion instead of a share done, as no
    // progress figure is read here.
    spinner->setRange(0, 0);
    m_analyzeSpinner = spinner;
    label->addWidget(m_analyzeSpinner);
    m_analyzeText = Kit::label(QString(), 11, ORYNFontWeight::semibold, ZODColor::accent(), false, m_analyze);
    label->addWidget(m_analyzeText);
    label->addStretch(1);
    m_analyze->setMinimumHeight(30);
    // The press changes nothing on screen by itself; the busy look follows when a signal leads to
    // sync().
    connect(m_analyze, &QPushButton::clicked, this, [this] { ProjectAnalysisSummary::analyzeProject(m_store); });
    topColumn->addWidget(m_analyze);
    column->addWidget(top);
    auto* dividerBox = new QWidget(this);
    Kit::column(dividerBox, QMargins(0, 8, 0, 8), 0)->addWidget(Kit::divider(ZODColor::borderSubtle(), dividerBox));
    column->addWidget(dividerBox);

    // Pages go in as empty, running, results, and sync() picks them by the indexes 0, 1 and 2, so
    // a page put between them needs a change there too.
    m_content = new QStackedWidget(this);
    QVBoxLayout* emptyColumn = nullptr;
    QWidget* empty = centredColumn(m_content, &emptyColumn);
    emptyColumn->addWidget(new SymbolView(kSymbol, 28, ZODColor::textDisabled(), empty), 0, Qt::AlignHCenter);
    QLabel* none = Kit::label(QStringLiteral("No analysis yet"), 11, ORYNFontWeight::medium, ZODColor::textDisabled(),
                              false, empty);
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    QLabel* hint =
        Kit::label(QStringLiteral("Press Analyze Project to run Vision, audio, and color analysis on your timeline."),
                   10, ORYNFontWeight::regular, ZODColor::textDisabled(), false, empty);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);

    QVBoxLayout* runningColumn = nullptr;
    QWidget* running = centredColumn(m_content, &runningColumn);
    auto* busy = Kit::progressLine(120, running);
    busy->setRange(0, 0);
    runningColumn->addWidget(busy, 0, Qt::AlignHCenter);
    QLabel* runningText = Kit::label(QStringLiteral("Running perception analysis…"), 10, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, running);
    runningText->setAlignment(Qt::AlignCenter);
    runningColumn->addWidget(runningText);
    runningColumn->addStretch(1);
    m_content->addWidget(running);

    auto* results = new QWidget;
    m_results = Kit::column(results, QMargins(12, 0, 12, 12), 12);
    m_content->addWidget(Kit::scrollArea(results, m_content));
    column->addWidget(m_content, 1);

    m_sync->observe(&m_store.analysis(), &AnalysisResults::perceptionChanged);
    m_sync->observe(&m_store, &EditorStore::mutationCountChanged);
    m_sync->observe(&m_learning, &LearningModuleStore::thresholdOverrideChanged);
    m_sync->observe(&m_learning, &LearningModuleStore::thresholdOverrideLabelChanged);
    // A playhead move can come with every frame of playback, so it repaints the strip, which reads
    // the frame as it paints, rather than rebuilding the sections. The strip is null until results
    // are first shown.
    connect(&m_store, &EditorStore::playheadFrameChanged, this, [this] {
        if (m_strip)
            m_strip->update();
    });
    sync();
}

ORYNAnalysisPanel::~ORYNAnalysisPanel() = default;

// Results come first: while a new run is going, a graph that still has shots stays on screen, and
// only the button shows the work. A graph without shots counts as none.
QString ORYNAnalysisPanel::state() const
{
    const auto& graph = m_store.analysis().perceptionGraph();
    if (graph && !graph->shots.isEmpty())
        return QStringLiteral("results");
    return m_store.analysis().isAnalyzing() ? QStringLiteral("analyzing") : QStringLiteral("empty");
}

// Pressing the open scene closes it and pressing another opens that one instead, so at most one is
// open. The rebuild is requested from the coalescer and not run here, as the call comes from a
// press on one of the buttons that a rebuild clears away.
void ORYNAnalysisPanel::toggleScene(const QString& id)
{
    m_expandedSceneID = m_expandedSceneID == id ? std::nullopt : std::optional(id);
    m_sync->request();
}

// Skips the coalescer for callers that need the widgets up to date on return.
void ORYNAnalysisPanel::syncNow()
{
    sync();
}

void ORYNAnalysisPanel::sync()
{
    const bool analyzing = m_store.analysis().isAnalyzing();
    m_analyze->setEnabled(!analyzing);
    m_analyzeIcon->setVisible(!analyzing);
    m_analyzeSpinner->setVisible(analyzing);
    m_analyzeText->setText(analyzing ? QStringLiteral("Analyzing…") : QStringLiteral("Analyze Project"));
    Kit::setTextColour(m_analyzeText, analyzing ? ZODColor::textSecondary() : ZODColor::accent());
    const QString now = state();
    m_content->setCurrentIndex(now == u"empty" ? 0 : now == u"analyzing" ? 1 : 2);
    if (now == u"results")
        rebuildResults();
}

// Call only while state() is "results": the graph is dereferenced without a check.
void ORYNAnalysisPanel::rebuildResults()
{
    Kit::clear(m_results);
    // The clearing takes the old strip with it, so the pointer is dropped at once and a playhead
    // move can't reach it.
    m_strip = nullptr;
    const PerceptionGraph& graph = *m_store.analysis().perceptionGraph();
    QWidget* owner = m_results->parentWidget();
    const PerceptionQualitySummary& q = graph.quality;
    m_results->addWidget(Sections::overallQualityRing(q, owner));
    m_results->addWidget(Sections::qualityScores(q, owner));
    if (!m_learning.thresholdOverrideLabel().isEmpty())
        m_results->addWidget(Sections::styleAlignmentSection(q, m_learning.thresholdOverrideLabel(),
                                                             m_learning.thresholdOverride(), m_onAICommand, owner));
    m_results->addWidget(Sections::exportChecklist(q, m_onAICommand, owner));
    if (ProjectAnalysisSummary::showsFixes(q))
        m_results->addWidget(Sections::fixSuggestionsRow(q, m_onAICommand, owner));
    // The strip calls back at each paint through the store's address, so the store has to outlive
    // the strip.
    EditorStore* store = &m_store;
    m_strip = Sections::shotTimeline(
        graph.shots, [store] { return store->playheadFrame(); }, owner);
    m_results->addWidget(m_strip);
    if (!graph.subjects.isEmpty())
        m_results->addWidget(Sections::subjectList(graph.subjects, owner));
    if (!graph.scenes.isEmpty()) {
        // Without a timeline there is no frame rate, and the scene labels are made without one.
        const auto timeline = m_store.currentTimeline();
        m_results->addWidget(Sections::sceneList(
            graph.scenes, m_expandedSceneID, timeline ? std::optional(timeline->frameRate) : std::nullopt,
            [this](const QString& id) { toggleScene(id); }, owner));
    }
    m_results->addStretch(1);
}

} // namespace oryn
