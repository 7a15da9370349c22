// The run monitor of the production panel: the ring and counts, the controls, one
// row per enabled stage and the newest log lines.

#include "AI/Director/AIDirector.h"
#include "AI/Director/ProductionPanelModel.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/Production/ORYNProductionPanel.h"
#include "Views/Panels/AI/Production/ProductionPanelPieces.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <QVBoxLayout>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;
namespace Pieces = ProductionPanelPieces;

namespace {

// Returns a new widget for the stage's state. Only the running mark is given an object name, which
// is how the timer in buildMonitor finds the one it has to turn.
QWidget* stateMark(StageState state, QWidget* parent)
{
    switch (state) {
    case StageState::pending: return new SymbolView(u"circle"_s, 14, ZODColor::textTertiary(), parent);
    case StageState::running: {
        auto* mark = new SymbolView(u"arrow.triangle.2.circlepath"_s, 14, ZODColor::aiPurple(), parent);
        mark->setObjectName(u"runningMark"_s);
        return mark;
    }
    case StageState::complete: return new SymbolView(u"checkmark.circle.fill"_s, 14, ZODColor::green(), parent);
    case StageState::skipped: return new SymbolView(u"forward.circle"_s, 14, ZODColor::textTertiary(), parent);
    case StageState::failed: return new SymbolView(u"xmark.circle.fill"_s, 14, ZODColor::red(), parent);
    }
    // A value that matches no case gets a blank widget, so stageRow can set its width without a
    // null check and the columns stay aligned.
    return new QWidget(parent);
}

// Makes a label that may be narrower than its text. The ignored horizontal policy keeps a long
// summary or error from widening the row, and the tooltip holds the full text for when it is cut
// off.
QLabel* oneLine(const QString& text, const QColor& color, QWidget* parent)
{
    QLabel* label = Kit::label(text, 10, ORYNFontWeight::medium, color, false, parent);
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setToolTip(text);
    return label;
}

/// Takes every row but the last `keepLast` out of `layout`; they go once the current
/// event is done (a row's own button may be what asked), hidden and nameless meanwhile.
void dropRows(QLayout* layout, int keepLast = 0)
{
    // Takes from the front, so what remains is the tail: with keepLast 1, a layout of three rows
    // and a stretch is left with just the stretch.
    while (layout->count() > keepLast) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // The widget remains a child of its parent until it is deleted. With its name kept,
            // findChild could return the outgoing "runningMark" instead of the new one.
            widget->setObjectName(QString());
            for (QWidget* inner : widget->findChildren<QWidget*>())
                inner->setObjectName(QString());
            // Deleting at once could destroy a button while its own click is still being handled.
            widget->deleteLater();
        }
        // takeAt hands the item over to the caller. Deleting a widget's item does not delete the
        // widget, so both calls are needed.
        delete item;
    }
}

} // namespace

// Builds the monitor's fixed frame: head, stage list, log area and the spin timer. The controls,
// stage rows and log lines start empty and are filled by syncMonitor, which replaces them at each
// refresh.
QWidget* ORYNProductionPanel::buildMonitor()
{
    auto* face = new QWidget;
    face->setObjectName(u"productionMonitor"_s);
    QVBoxLayout* column = Kit::column(face);

    auto* head = new QWidget(face);
    Kit::fill(head, ZODColor::bgDeep());
    QHBoxLayout* h = Kit::row(head, QMargins(20, 12, 20, 12), 12);
    m_ring = new ProductionProgressRing(head);
    h->addWidget(m_ring);
    auto* counts = new QWidget(head);
    QVBoxLayout* c = Kit::column(counts, {}, 4);
    m_stageCount = Kit::label({}, 14, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, counts);
    m_stageCount->setObjectName(u"stageCount"_s);
    c->addWidget(m_stageCount);
    m_changeCount = Kit::label({}, 11, ORYNFontWeight::medium, ZODColor::textSecond(), true, counts);
    c->addWidget(m_changeCount);
    h->addWidget(counts);
    h->addStretch(1);
    m_controls = new QWidget(head);
    // Only installs the layout; syncControls reaches it later through m_controls->layout().
    Kit::row(m_controls, {}, 8);
    h->addWidget(m_controls);
    column->addWidget(head);
    column->addWidget(Kit::divider(ZODColor::border(), face));

    auto* list = new QWidget;
    m_stageRows = Kit::column(list, QMargins(0, 8, 0, 8), 1);
    // This stretch must stay the last item: it pushes the rows to the top, and syncMonitor keeps
    // exactly one item when it clears the list.
    m_stageRows->addStretch(1);
    column->addWidget(Kit::scrollArea(list, face), 1);

    m_logArea = new QWidget(face);
    QVBoxLayout* logColumn = Kit::column(m_logArea);
    logColumn->addWidget(Kit::divider(ZODColor::border(), m_logArea));
    auto* lines = new QWidget;
    Kit::fill(lines, ZODColor::bgDeep());
    lines->setObjectName(u"productionLog"_s);
    m_logLines = Kit::column(lines, QMargins(16, 8, 16, 8), 4);
    QScrollArea* logScroll = Kit::scrollArea(lines, m_logArea);
    logScroll->setObjectName(u"productionLogScroll"_s);
    logScroll->setMaximumHeight(100);
    // The newest line stays in view as lines arrive.
    connect(logScroll->verticalScrollBar(), &QScrollBar::rangeChanged, logScroll,
            [logScroll](int, int maximum) { logScroll->verticalScrollBar()->setValue(maximum); });
    Kit::fill(logScroll->viewport(), ZODColor::bgDeep());
    logColumn->addWidget(logScroll);
    column->addWidget(m_logArea);

    // Created stopped. syncMonitor starts it while a stage is in flight.
    m_spin = new QTimer(face);
    m_spin->setInterval(80);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Steps 30 degrees every 80 ms, so a full turn takes 12 ticks or 960 ms. At 330 the next
        // step gives 360, which fmod brings back to 0.
        m_spinAngle = std::fmod(m_spinAngle + 30, 360);
        // Looked up at each tick because the rows are rebuilt on every sync and a stored pointer
        // would go stale. Between stages there may be no such mark, hence the check.
        if (auto* mark = m_faces->findChild<SymbolView*>(u"runningMark"_s))
            mark->setRotation(m_spinAngle);
    });
    return face;
}

// Refreshes the whole monitor from the active plan. It dereferences the plan unchecked, so it may
// be called only when there is one; syncNow tests that first.
void ORYNProductionPanel::syncMonitor()
{
    const ProductionPlan& plan = *m_director.activePlan();
    m_ring->setFraction(ProductionPanelModel::completedFraction(plan), ProductionPanelModel::percentText(plan));
    // Counts enabled stages only: 2 completed out of 5 enabled gives "2/5 " and then the noun that
    // goes with 5.
    m_stageCount->setText(QString::number(plan.completedStageCount()) + u'/' + QString::number(plan.enabledStageCount())
                          + u' ' + CountText::noun(plan.enabledStageCount(), u"stage"));
    m_changeCount->setText(CountText::of(plan.totalChangesApplied(), u"change") + u" applied"_s);

    syncControls(plan);

    // Removes the old rows but spares the trailing stretch.
    dropRows(m_stageRows, 1);
    // Counts inserted rows, not plan positions. Each row goes in ahead of the stretch, and
    // disabled stages take no index, so the rows stay in plan order without gaps.
    int at = 0;
    for (const ProductionStage& stage : plan.stages) {
        if (!stage.enabled)
            continue;
        QWidget* row = stageRow(stage);
        m_stageRows->insertWidget(at++, row);
    }

    // Starting an active QTimer again restarts its interval. Progress signals can arrive faster
    // than every 80 ms, and restarting at each sync would then hold the mark still.
    const bool stageRuns = m_director.isStageInFlight();
    if (stageRuns && !m_spin->isActive())
        m_spin->start();
    else if (!stageRuns)
        m_spin->stop();

    syncLogLines();
}

// Replaces the buttons with those the model allows for the current plan, running and paused state,
// in the model's order. The rules for which apply live there; this only maps each to a caption, a
// color and an action.
void ORYNProductionPanel::syncControls(const ProductionPlan& plan)
{
    dropRows(m_controls->layout());
    for (const ProductionControl control :
         ProductionPanelModel::controls(plan, m_director.isRunning(), m_director.isPaused())) {
        // Used right after the switch, so each ProductionControl value needs a case that sets it.
        QPushButton* button = nullptr;
        switch (control) {
        case ProductionControl::resume:
            button = Pieces::controlButton(u"Resume"_s, ZODColor::green(), m_controls);
            connect(button, &QPushButton::clicked, this, &ORYNProductionPanel::resume);
            break;
        case ProductionControl::skip:
            button = Pieces::controlButton(u"Skip"_s, ZODColor::orange(), m_controls);
            // Skips first, then resumes, so the run goes on from the stage after. If resume finds
            // no open project or timeline it returns early, but the skip has been made.
            connect(button, &QPushButton::clicked, this, [this] {
                m_director.skipCurrentStage();
                resume();
            });
            break;
        case ProductionControl::pause:
            button = Pieces::controlButton(u"Pause"_s, ZODColor::orange(), m_controls);
            // Pause, cancel and reset need neither store nor jobs, so they connect straight to the
            // director; its signals then bring the refresh.
            connect(button, &QPushButton::clicked, &m_director, &AIDirector::pauseProduction);
            break;
        case ProductionControl::cancel:
            button = Pieces::controlButton(u"Cancel"_s, ZODColor::red(), m_controls);
            connect(button, &QPushButton::clicked, &m_director, &AIDirector::cancelProduction);
            break;
        case ProductionControl::reset:
            button = Pieces::controlButton(u"Reset"_s, ZODColor::accent(), m_controls);
            connect(button, &QPushButton::clicked, &m_director, &AIDirector::resetPlan);
            break;
        }
        // The name derives from the caption, "Resume" giving "control_resume", so rewording a
        // caption also changes the name the button can be found by.
        button->setObjectName(u"control_"_s + button->text().toLower());
        m_controls->layout()->addWidget(button);
    }
}

// Builds one stage's row from a snapshot of its data. The row has no parent until syncMonitor
// inserts it into the list's layout, and it is replaced, not updated, at the next sync.
QWidget* ORYNProductionPanel::stageRow(const ProductionStage& stage)
{
    auto* row = new QWidget;
    row->setObjectName(u"stageRow_"_s + stage.id);
    if (stage.state == StageState::running)
        Kit::fill(row, ZODColor::withOpacity(ZODColor::aiPurple(), 0.05));
    QHBoxLayout* r = Kit::row(row, QMargins(16, 8, 16, 8), 12);
    QWidget* mark = stateMark(stage.state, row);
    mark->setFixedWidth(20);
    r->addWidget(mark);
    auto* icon = new SymbolView(stage.icon, 12, Pieces::stageColor(stage.state), row);
    icon->setFixedWidth(18);
    r->addWidget(icon);
    auto* words = new QWidget(row);
    QVBoxLayout* w = Kit::column(words, {}, 4);
    w->addWidget(Kit::label(stage.label, 12, ORYNFontWeight::medium, Pieces::stageColor(stage.state), false, words));
    // Summary and error are independent optionals: a stage can show neither, one or both, each on
    // its own line.
    if (stage.resultSummary)
        w->addWidget(oneLine(*stage.resultSummary, ZODColor::textSecond(), words));
    if (stage.error)
        w->addWidget(oneLine(*stage.error, ZODColor::red(), words));
    r->addWidget(words, 1);
    // No badge appears for zero changes, so untouched stages stay plain.
    if (stage.changesApplied >= 1) {
        QLabel* badge = Kit::label(QString::number(stage.changesApplied), 10, ORYNFontWeight::bold,
                                   ZODColor::textPrimary(), true, row);
        Kit::styleBox(badge,
                      {.fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.15), .radius = 4, .padding = {2, 8}});
        r->addWidget(badge);
    }
    // One decimal is kept: 12.34 seconds reads "12.3s". Stages without a duration leave the space
    // empty.
    if (stage.durationSeconds)
        r->addWidget(Kit::label(QString::number(*stage.durationSeconds, 'f', 1) + u's', 10, ORYNFontWeight::medium,
                                ZODColor::textTertiary(), true, row));
    if (stage.state == StageState::running) {
        QProgressBar* bar = Kit::progressLine(60, row);
        Kit::styleProgressBar(bar, ZODColor::bgLift(), ZODColor::aiPurple());
        // Maps the fraction to thousandths: 0.25 gives 250. The clamp keeps values outside 0 to 1
        // at the ends, so 1.2 gives 1000.
        bar->setValue(int(std::clamp(m_director.stageProgress(), 0.0, 1.0) * 1000));
        r->addWidget(bar);
    }
    return row;
}

// Replaces the log lines with the ones footerLines picks from the director's log. An empty result
// hides the whole area, divider included. New lines change the scroll range, and the handler in
// buildMonitor then scrolls to the end.
void ORYNProductionPanel::syncLogLines()
{
    const QList<ProductionLogEntry> footer = ProductionPanelModel::footerLines(m_director.logs());
    m_logArea->setVisible(!footer.isEmpty());
    dropRows(m_logLines);
    for (const ProductionLogEntry& entry : footer) {
        auto* line = new QWidget;
        QHBoxLayout* l = Kit::row(line, {}, 8);
        auto* dot = new QLabel(line);
        dot->setFixedSize(5, 5);
        Kit::styleRoundedBackground(dot, Pieces::logColor(entry.level), 2);
        l->addWidget(dot);
        QLabel* text = Kit::label(entry.message, 10, ORYNFontWeight::medium, ZODColor::textSecond(), true, line);
        // A long message takes the width that is left and does not force the log to scroll
        // sideways.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->addWidget(text, 1);
        m_logLines->addWidget(line);
    }
}

// Continues the run on the open timeline, for both the Resume and the Skip button.
void ORYNProductionPanel::resume()
{
    // m_store turns null when the store is destroyed, so it is tested before the calls on it.
    // Without a project or a timeline the click does nothing.
    if (!m_store || !m_store->project() || !m_store->currentTimeline())
        return;
    m_director.resumeProduction(*m_store, nullptr, m_jobs);
}

} // namespace oryn
