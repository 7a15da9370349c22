/*
 * Builds a column of learning statistic cards from one inputs value. present() compares the inputs
 * with a stored copy, empties the column when they differ, and derives a model whose flags and
 * lists decide which helpers run; their call order is the order on screen. A helper opens a named
 * block with block(), gets that block's inner layout back, and fills it with rows from hrow(),
 * labels from text(), caption() and wrapping(), and drawings from AnalyticsCharts. Some helpers
 * first build a narrower model and return before opening a block when it has nothing to show.
 * blocks() reads the names back from the layout.
 */
#include "Views/Panels/AI/Controls/LearningAnalyticsView.h"

#include "AI/Controls/AIQualityScoreCard.h"
#include "AI/Controls/AudienceRetention.h"
#include "AI/Controls/ChannelGrowthAdvisor.h"
#include "AI/Controls/CreatorAlignmentRowModel.h"
#include "AI/Controls/CreatorEvolutionModel.h"
#include "AI/Controls/EngagementCurve.h"
#include "AI/Controls/LearningAnalyticsModel.h"
#include "AI/Controls/NarrativeArc.h"
#include "AI/Controls/StyleMatchTrend.h"
#include "AI/Controls/ThresholdDriftRow.h"
#include "AI/Controls/TimelineMeasures.h"
#include "AI/Controls/WeeklyStyleTrendModel.h"
#include "Creator/CreatorCoachingPlanModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/Controls/AnalyticsCharts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;

namespace {

// Reorders the arguments of Kit::label so that the two most calls leave out, weight and
// fixed-width digits, come last with defaults. The other label helpers here go through it, so a
// change to it reaches nearly all the words in the column.
QLabel* text(const QString& s, double size, const QColor& color, QWidget* parent,
             ORYNFontWeight weight = ORYNFontWeight::regular, bool mono = false)
{
    return Kit::label(s, size, weight, color, mono, parent);
}

// Word wrap lets a long sentence grow downwards instead of forcing the column wider, so advice and
// footnotes of unknown length use this rather than text().
QLabel* wrapping(const QString& s, double size, const QColor& color, QWidget* parent)
{
    QLabel* label = text(s, size, color, parent);
    label->setWordWrap(true);
    return label;
}

// Letter spacing cannot be passed to Kit::label, so the label's font is copied, altered and set
// again. AbsoluteSpacing makes the tracking an addition in pixels: 0.5 adds half a pixel after a
// letter, whatever the font size.
QLabel* caption(const QString& s, QWidget* parent, const QColor& color = ZODColor::textSecondary(),
                double tracking = 0.5)
{
    QLabel* label = text(s, 8, color, parent, ORYNFontWeight::bold);
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    label->setFont(font);
    return label;
}

/// A block of the column: a divider above its own column when `divided`.
QVBoxLayout* block(QVBoxLayout* column, const QString& name, QWidget* owner, bool divided, int spacing = 4)
{
    // The object name is what LearningAnalyticsView::blocks() reports, so it has to be set and
    // stay distinct between blocks. Callers get the inner layout, not the box, and with a divider
    // that layout already holds one item before the caller adds its first.
    auto* box = new QWidget(owner);
    box->setObjectName(name);
    QVBoxLayout* inner = Kit::column(box, {}, spacing);
    if (divided)
        inner->addWidget(Kit::divider(ZODColor::borderSubtle(), box));
    column->addWidget(box);
    return inner;
}

// The new row takes its parent from the layout it goes into, so that layout must already be
// installed on a widget. The row itself is returned rather than its layout because callers need it
// as the parent of the row's contents; rowOf() then gives the layout.
QWidget* hrow(QVBoxLayout* into, int spacing = 4)
{
    auto* line = new QWidget(into->parentWidget());
    Kit::row(line, {}, spacing);
    into->addWidget(line);
    return line;
}

// The cast is unchecked. It holds for widgets made by hrow(), whose layout comes from Kit::row; a
// widget with a column or grid layout, or with none, must not be passed here.
QHBoxLayout* rowOf(QWidget* line)
{
    return static_cast<QHBoxLayout*>(line->layout());
}

/// A block's heading: its symbol and caption in one colour, with room after for a
/// figure on the right.
QWidget* symbolHead(QVBoxLayout* b, const QString& symbol, const QColor& color, const QString& title,
                    int captionStretch = 0)
{
    // With captionStretch 1 the caption takes the rest of the row and nothing should follow it.
    // With 0 it keeps its natural width, and the caller adds a stretch and then a figure, which
    // ends up at the right edge.
    QWidget* head = hrow(b);
    rowOf(head)->addWidget(new SymbolView(symbol, 9, color, head));
    rowOf(head)->addWidget(caption(title, head, color, 0.4), captionStretch);
    return head;
}

// Stacks a value over its label, both centred, on a rounded background. The width is left open:
// addPills() gives the pills equal stretch, so they share the row whatever their texts are.
QWidget* pill(const LearningStatPillModel& model, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(u"aiStatPill"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, ZODColor::bgPanel(), 8);
    QVBoxLayout* column = Kit::column(box, QMargins(2, 4, 2, 4), 1);
    QLabel* value = text(model.value, 11, model.color, box, ORYNFontWeight::semibold, true);
    value->setAlignment(Qt::AlignCenter);
    QLabel* label = text(model.label, 8, ZODColor::textSecondary(), box);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    column->addWidget(label);
    return box;
}

// One flag, row.changed, drives the whole look: a changed threshold shows its current value in
// purple semibold and gains a delta at the right, while an unchanged one stays grey and has no
// delta label at all.
void addDriftRow(QVBoxLayout* into, const ThresholdDriftRow& row)
{
    QWidget* line = hrow(into, 6);
    QHBoxLayout* h = rowOf(line);
    QLabel* label = text(row.label, 9, ZODColor::textSecondary(), line);
    // The fixed width makes the base values start at the same x in all the drift rows, since the
    // rows are separate layouts that know nothing of each other. A label needing more than 52
    // pixels would be cut.
    label->setFixedWidth(52);
    h->addWidget(label);
    h->addWidget(text(row.baseText, 9, ZODColor::textTertiary(), line, ORYNFontWeight::regular, true));
    h->addWidget(new SymbolView(row.symbol, 7, row.symbolColor, line));
    h->addWidget(text(row.currentText, 9, row.changed ? ZODColor::aiPurple() : ZODColor::textSecondary(), line,
                      row.changed ? ORYNFontWeight::semibold : ORYNFontWeight::regular, true));
    h->addStretch(1);
    if (row.changed)
        h->addWidget(text(row.deltaText, 8, row.deltaColor, line, ORYNFontWeight::regular, true));
}

// Puts the edit's own figure and the creator's target side by side with an icon between them. The
// icon, the target text and the faint background share c.color, so the chip's verdict can be read
// from its colour alone.
QWidget* chip(const BenchmarkChip& c, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(u"aiBenchmarkChip"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, ZODColor::withOpacity(c.color, 0.1), 4);
    QHBoxLayout* h = Kit::row(box, QMargins(4, 2, 4, 2), 3);
    h->addWidget(text(c.label, 7, ZODColor::textDisabled(), box, ORYNFontWeight::bold));
    h->addWidget(text(c.editText, 8, ZODColor::textSecondary(), box, ORYNFontWeight::regular, true));
    h->addWidget(new SymbolView(c.icon, 6, c.color, box));
    h->addWidget(text(c.targetText, 8, c.color, box, ORYNFontWeight::regular, true));
    return box;
}

/// Shows a creator row's benchmark chips and its hover fill while the pointer is
/// over it (the best-ranked row shows its chips always).
class AlignmentHover : public QObject {
public:
    AlignmentHover(QWidget* row, QWidget* detail, bool always)
        : QObject(row)
        , m_row(row)
        , m_detail(detail)
        , m_always(always)
    {
        row->setAttribute(Qt::WA_Hover);
        // The filter watches the row itself. Qt does not send the row a Leave when the pointer
        // moves onto one of its children, so the chips stay up while the pointer crosses them.
        // Being a child of the row, the filter dies with it.
        row->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            const bool hovered = event->type() == QEvent::Enter;
            // For the best-ranked row m_always is true, so a Leave keeps the chips and takes away
            // just the fill. For the other rows both go together.
            m_detail->setVisible(hovered || m_always);
            // An empty sheet on Leave removes the hover fill entirely, which returns the row to
            // having no background of its own.
            Kit::setSheet(m_row,
                          hovered ? Kit::ownLookSheet(m_row, {.normal = {.fill = ZODColor::bgHover(), .radius = 4}})
                                  : QString());
        }
        // Returning false passes the event on, so the row still handles Enter and Leave itself;
        // returning true would swallow them.
        return false;
    }

private:
    QWidget* m_row;
    QWidget* m_detail;
    bool m_always;
};

// Builds two lines in one box: the rank, icon, name, trend, bar and percentage, and under them the
// benchmark chips. Rank counts from 1, and rank 1 alone gets the accent colours, the heavier name
// and chips that stay visible.
void alignmentRow(QVBoxLayout* into, const CreatorAlignmentRowModel& m, const QString& icon, int rank)
{
    const bool first = rank == 1;
    auto* box = new QWidget(into->parentWidget());
    box->setObjectName(u"aiAlignmentRow"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    QVBoxLayout* rows = Kit::column(box, QMargins(2, 2, 2, 2), 4);
    into->addWidget(box);
    QWidget* line = hrow(rows, 4);
    QHBoxLayout* h = rowOf(line);
    QLabel* rankText =
        text(m.rankText, 8, first ? ZODColor::accent() : ZODColor::textDisabled(), line, ORYNFontWeight::bold, true);
    // The rank, symbol, bar and percentage have fixed widths while the name takes the stretch, so
    // the figures line up from row to row. The trend symbol is optional, and its absence just
    // leaves the name more room.
    rankText->setFixedWidth(10);
    h->addWidget(rankText);
    auto* symbol = new SymbolView(icon, 9, first ? ZODColor::accent() : ZODColor::textSecondary(), line);
    symbol->setFixedWidth(14);
    h->addWidget(symbol);
    h->addWidget(text(m.displayName, 9, first ? ZODColor::textPrimary() : ZODColor::textSecondary(), line,
                      first ? ORYNFontWeight::semibold : ORYNFontWeight::regular),
                 1);
    if (m.trendSymbol)
        h->addWidget(new SymbolView(*m.trendSymbol, 7, m.trendColor, line));
    QWidget* bar = AnalyticsCharts::bar(
        m.barFill, first ? ZODColor::accent() : ZODColor::withOpacity(ZODColor::textSecondary(), 0.35), 4, line);
    bar->setFixedWidth(44);
    h->addWidget(bar);
    QLabel* percent = text(m.percent, 8, first ? ZODColor::accent() : ZODColor::textSecondary(), line,
                           first ? ORYNFontWeight::semibold : ORYNFontWeight::regular, true);
    percent->setFixedWidth(26);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(percent);
    QWidget* detail = hrow(rows, 4);
    detail->setObjectName(u"aiAlignmentChips"_s);
    QHBoxLayout* d = rowOf(detail);
    // Indents the chips by 24, equal to the fixed widths of the rank (10) and the symbol (14)
    // together, so they sit under the text rather than under the rank.
    d->addSpacing(24);
    for (const BenchmarkChip& c : m.chips)
        d->addWidget(chip(c, detail));
    d->addStretch(1);
    // Sets the state before any pointer event arrives. Without it the chips of lower-ranked rows
    // would show until the pointer had entered and left them once.
    detail->setVisible(first);
    // No pointer is kept because the constructor makes the box its parent, so the filter is
    // deleted along with the row when the column is rebuilt.
    new AlignmentHover(box, detail, first);
}

// The box's background is a separate argument from the symbol's colour, so callers can pass a
// faint tint of a strong colour. The symbol is aligned to the top, which keeps it beside the first
// line when the tip wraps.
void tipRow(QVBoxLayout* into, const QString& symbol, const QColor& symbolColor, const QString& tip,
            const QColor& background)
{
    auto* box = new QWidget(into->parentWidget());
    box->setObjectName(u"aiTipRow"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, background, 8);
    QHBoxLayout* h = Kit::row(box, QMargins(8, 4, 8, 4), 4);
    h->addWidget(new SymbolView(symbol, 9, symbolColor, box), 0, Qt::AlignTop);
    h->addWidget(wrapping(tip, 9, ZODColor::textSecondary(), box), 1);
    into->addWidget(box);
}

} // namespace

LearningAnalyticsView::LearningAnalyticsView(QWidget* parent)
    : QWidget(parent)
    , m_column(Kit::column(this, {}, 8))
{
}

// Defined here and not in the header because m_shown is a unique_ptr to a type the header merely
// declares. Deleting it needs the full type, which this source file includes.
LearningAnalyticsView::~LearningAnalyticsView() = default;

// Looks at the column's direct items and skips layout items without a widget as well as widgets
// without a name. Names set deeper down, such as aiTipRow or aiStatPill, sit in inner layouts and
// so do not appear in the result.
QStringList LearningAnalyticsView::blocks() const
{
    QStringList names;
    for (int i = 0; i < m_column->count(); ++i)
        if (QWidget* w = m_column->itemAt(i)->widget(); w && !w->objectName().isEmpty())
            names.append(w->objectName());
    return names;
}

namespace {

// Each block of the column, top to bottom, built into `column` with `owner` as the
// parent of its widgets.

void addPills(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsModel& m)
{
    QWidget* pills = hrow(block(column, u"pills"_s, owner, false), 8);
    for (const LearningStatPillModel& p : m.pills)
        rowOf(pills)->addWidget(pill(p, pills), 1);
}

// The same rate feeds the text and the bar. The bar takes a fraction of its width, so the rate has
// to be on a 0 to 1 scale: 0.6 fills six tenths.
void addAcceptance(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsModel& m)
{
    QVBoxLayout* b = block(column, u"acceptance"_s, owner, false);
    QWidget* line = hrow(b);
    rowOf(line)->addWidget(text(u"Acceptance rate"_s, 9, ZODColor::textSecondary(), line));
    rowOf(line)->addStretch(1);
    rowOf(line)->addWidget(
        text(percentText(m.acceptanceRate), 9, ZODColor::accent(), line, ORYNFontWeight::semibold, true));
    b->addWidget(AnalyticsCharts::bar(m.acceptanceRate, ZODColor::accent(), 4, owner));
}

// The callback may be empty, in which case "Clear" does nothing when clicked. The lambda holds its
// own copy, so the function handed to present() need not outlive that call.
void addOverrideRow(QVBoxLayout* column, QWidget* owner, const QString& overrideLabel,
                    std::function<void()> onClearOverride)
{
    QVBoxLayout* b = block(column, u"override"_s, owner, false);
    auto* box = new QWidget(owner);
    box->setObjectName(u"aiOverrideRow"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, ZODColor::bgHover(), 4);
    QHBoxLayout* h = Kit::row(box, QMargins(6, 3, 6, 3), 4);
    h->addWidget(new SymbolView(u"sparkles"_s, 8, ZODColor::aiPurple(), box));
    h->addWidget(text(u"Override: "_s + overrideLabel, 9, ZODColor::aiPurple(), box), 1);
    QPushButton* clear = Kit::plainButton(u"Clear"_s, 9, ZODColor::textSecondary(), box);
    clear->setObjectName(u"aiClearOverride"_s);
    // The view is the connection's context, so the lambda is dropped if the view goes, and the
    // connection also ends when the button is deleted with its block.
    QObject::connect(clear, &QPushButton::clicked, owner, [onClearOverride] {
        if (onClearOverride)
            onClearOverride();
    });
    h->addWidget(clear);
    b->addWidget(box);
}

void addRecent(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsModel& m)
{
    QVBoxLayout* b = block(column, u"recent"_s, owner, true);
    b->addWidget(caption(u"RECENT"_s, owner));
    for (const RecentLearningRow& r : m.recent) {
        QWidget* line = hrow(b);
        rowOf(line)->addWidget(new SymbolView(r.symbol, 9, r.color, line));
        rowOf(line)->addWidget(text(r.label, 9, ZODColor::textPrimary(), line));
        rowOf(line)->addStretch(1);
        rowOf(line)->addWidget(text(r.date, 8, ZODColor::textSecondary(), line, ORYNFontWeight::regular, true));
    }
}

// Dereferences the threshold override without a check, so it may be called only when one is set.
// present() leaves that decision to the model's showDrift flag; keep the two in step when changing
// either.
void addDrift(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsInputs& in)
{
    QVBoxLayout* b = block(column, u"drift"_s, owner, true);
    b->addWidget(caption(u"THRESHOLD DRIFT"_s, owner));
    for (const ThresholdDriftRow& row : ThresholdDriftRow::rows(in.moduleThresholds, *in.thresholdOverride))
        addDriftRow(b, row);
}

// Marks the active module by colour and weight in place, without moving it: rows keep the order of
// m.modules. Like the alignment rows, it uses fixed widths for bar and percentage so that these
// line up.
void addModuleMatch(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsModel& m)
{
    QVBoxLayout* b = block(column, u"moduleMatch"_s, owner, true);
    b->addWidget(caption(u"MODULE MATCH"_s, owner));
    for (const ModuleMatchRow& r : m.modules) {
        QWidget* line = hrow(b, 8);
        QHBoxLayout* h = rowOf(line);
        h->addWidget(new SymbolView(r.icon, 9, r.active ? ZODColor::accent() : ZODColor::textSecondary(), line));
        h->addWidget(text(r.name, 9, r.active ? ZODColor::accent() : ZODColor::textPrimary(), line,
                          r.active ? ORYNFontWeight::semibold : ORYNFontWeight::regular),
                     1);
        QWidget* bar = AnalyticsCharts::bar(
            r.matchScore, r.active ? ZODColor::accent() : ZODColor::withOpacity(ZODColor::textSecondary(), 0.5), 4,
            line);
        bar->setFixedWidth(50);
        h->addWidget(bar);
        QLabel* percent = text(r.percent, 8, r.active ? ZODColor::accent() : ZODColor::textSecondary(), line,
                               ORYNFontWeight::semibold, true);
        percent->setFixedWidth(28);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(percent);
    }
}

// The trend is passed in rather than computed here because present() needs it to decide whether
// the block exists. It was worked out from m.history12, the same list the sparkline draws, so the
// verdict and the line describe the same snapshots.
void addHistory(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsModel& m, const StyleMatchTrend& trend)
{
    QVBoxLayout* b = block(column, u"history"_s, owner, true);
    QWidget* head = hrow(b);
    rowOf(head)->addWidget(caption(u"STYLE MATCH HISTORY"_s, head));
    rowOf(head)->addStretch(1);
    rowOf(head)->addWidget(text(trend.sessions, 8, ZODColor::textDisabled(), head));
    b->addWidget(AnalyticsCharts::sparkline(m.history12, owner));
    QWidget* line = hrow(b);
    rowOf(line)->addWidget(new SymbolView(trend.symbol, 9, trend.color, line));
    rowOf(line)->addWidget(text(trend.verdict, 9, ZODColor::textSecondary(), line));
    rowOf(line)->addStretch(1);
    rowOf(line)->addWidget(text(trend.lastPercent, 10, ZODColor::accent(), line, ORYNFontWeight::semibold, true));
    rowOf(line)->addWidget(text(u"match"_s, 8, ZODColor::textSecondary(), line));
}

void addAlignment(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsModel& m,
                  const LearningAnalyticsInputs& in)
{
    QVBoxLayout* b = block(column, u"alignment"_s, owner, true);
    b->addWidget(caption(u"CREATOR ALIGNMENT"_s, owner));
    // Shows at most four creators: six ranked give four rows, two give two, none gives a block
    // with just its caption and footnote. The template argument is spelled out because the literal
    // is an int and size() is a qsizetype, which std::min cannot reconcile by itself.
    for (int i = 0; i < std::min<qsizetype>(4, m.ranked.size()); ++i) {
        const RankedCreatorProfile& r = m.ranked.at(i);
        // The index starts at 0 and the rank at 1, so i + 1 goes both into the model, which makes
        // the text, and into the row, which picks the highlight. The two must agree.
        alignmentRow(b, CreatorAlignmentRowModel::make(r.profile, r.score, i + 1, m.history12, in.metrics),
                     r.profile.channelIcon, i + 1);
    }
    b->addWidget(wrapping(u"Alignment = edit DNA similarity to curated pacing, loudness & warmth targets."_s, 8,
                          ZODColor::textDisabled(), owner));
}

void addCoaching(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsModel& m,
                 const LearningAnalyticsInputs& in)
{
    // Coaches towards the first creator in the ranking, the one highlighted as rank 1 in the
    // alignment block. first() needs a non-empty list, so the showCoaching flag must not be set
    // without a ranking.
    const CreatorCoachingPlanModel plan = CreatorCoachingPlanModel::build(m.ranked.first().profile, in.metrics);
    // The return comes before block(), so a plan without steps leaves neither a divider nor a lone
    // heading in the column. addRetention(), addEngagement() and addGrowth() use the same order
    // for the same reason.
    if (plan.steps.isEmpty())
        return;
    QVBoxLayout* b = block(column, u"coaching"_s, owner, true, 8);
    symbolHead(b, u"graduationcap.fill"_s, ZODColor::aiPurple(), plan.header, 1);
    for (const CreatorCoachStep& step : plan.shownSteps()) {
        QWidget* line = hrow(b, 8);
        // Priority 1 is the one value that gets the warning colour; the other priorities look
        // alike.
        rowOf(line)->addWidget(
            new SymbolView(step.icon, 9, step.priority == 1 ? ZODColor::warning() : ZODColor::textSecondary(), line), 0,
            Qt::AlignTop);
        rowOf(line)->addWidget(wrapping(step.message, 9, ZODColor::textSecondary(), line), 1);
    }
}

void addNarrativeArc(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsInputs& in)
{
    // The cut-rate target comes from effectiveThresholds() rather than from the module's
    // thresholds directly, and the phases are judged against it.
    const double targetCPM = in.effectiveThresholds().cutsPerMinute;
    const auto phases = NarrativeArc::computePhases(in.clips, in.fps, targetCPM);
    QVBoxLayout* arc = block(column, u"narrativeArc"_s, owner, true, 8);
    arc->addWidget(caption(u"NARRATIVE ARC"_s, owner));
    arc->addWidget(AnalyticsCharts::narrativeBars(phases, owner));
    QWidget* names = hrow(arc, 4);
    for (const NarrativeArcPhase& phase : phases) {
        QLabel* name = text(phase.fullName, 8, ZODColor::textDisabled(), names);
        name->setAlignment(Qt::AlignCenter);
        // Equal stretch gives the names equal shares of the row, under a chart that is drawn from
        // the same phases in the same order.
        rowOf(names)->addWidget(name, 1);
    }
    // weakestPhase() returns an index, and at() requires it to be inside the list, so this relies
    // on there being at least one phase. The tip is optional: a weakest phase without one adds no
    // row.
    if (const auto& tip = phases.at(NarrativeArc::weakestPhase(phases)).coachTip)
        tipRow(arc, u"lightbulb"_s, ZODColor::warning(), *tip, ZODColor::withOpacity(ZODColor::warning(), 0.07));
}

void addRetention(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsInputs& in)
{
    const auto zones = AudienceRetention::buildZones(in.clips, in.fps);
    if (zones.isEmpty())
        return;
    QVBoxLayout* b = block(column, u"retention"_s, owner, true, 8);
    b->addWidget(caption(u"RETENTION RISK"_s, owner));
    b->addWidget(AnalyticsCharts::retentionStrip(zones, owner));
    QWidget* legend = hrow(b, 8);
    // The legend asks riskColor() for its dots, the same function that colours the tip symbol
    // below, so changing a colour there keeps the legend and the tip matched.
    for (const auto& [label, risk] : {std::pair{u"Retained"_s, RetentionZone::RiskLevel::low},
                                      std::pair{u"At Risk"_s, RetentionZone::RiskLevel::medium},
                                      std::pair{u"Drop-off"_s, RetentionZone::RiskLevel::high}}) {
        rowOf(legend)->addWidget(new SymbolView(u"circle.fill"_s, 5, AudienceRetention::riskColor(risk), legend));
        rowOf(legend)->addWidget(text(label, 8, ZODColor::textSecondary(), legend));
    }
    rowOf(legend)->addStretch(1);
    const RetentionZone& worst = zones.at(AudienceRetention::worstZone(zones));
    // A tip appears once the worst zone is medium or high. When even the worst is low, the strip
    // and legend stand alone. The tint has its own choice of red for high and amber for medium.
    if (worst.risk != RetentionZone::RiskLevel::low)
        tipRow(b, u"exclamationmark.triangle.fill"_s, AudienceRetention::riskColor(worst.risk), worst.tip,
               ZODColor::withOpacity(
                   worst.risk == RetentionZone::RiskLevel::high ? ZODColor::destructive() : ZODColor::warning(), 0.07));
}

void addEngagement(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsModel& m,
                   const LearningAnalyticsInputs& in)
{
    // The reference creator is optional. Without one an empty optional goes to the builder, and
    // the curve is still asked for.
    std::optional<std::pair<QString, double>> reference;
    if (m.referenceProfile)
        reference = std::pair{m.referenceProfile->channelName, m.referenceProfile->pacingMultiplier};
    const auto curve = EngagementCurve::build(in.clips, in.fps, reference);
    if (!curve)
        return;
    QVBoxLayout* b = block(column, u"engagement"_s, owner, true, 8);
    QWidget* head = symbolHead(b, u"waveform.path.ecg"_s, ZODColor::aiPurple(), u"PREDICTED ENGAGEMENT CURVE"_s);
    rowOf(head)->addStretch(1);
    rowOf(head)->addWidget(text(curve->summary, 8, ZODColor::textSecondary(), head));
    b->addWidget(AnalyticsCharts::engagementCurve(*curve, owner));
    QWidget* axis = hrow(b);
    rowOf(axis)->addWidget(text(u"0s"_s, 8, ZODColor::textSecondary(), axis));
    rowOf(axis)->addStretch(1);
    // With a target, its label has a stretch on both sides and sits between "0s" and the end
    // label. Without one, the single stretch added before pushes those two to opposite ends.
    if (curve->targetLevel) {
        rowOf(axis)->addWidget(text(curve->targetLabel, 8, ZODColor::withOpacity(ZODColor::green(), 0.7), axis));
        rowOf(axis)->addStretch(1);
    }
    rowOf(axis)->addWidget(text(curve->endLabel, 8, ZODColor::textSecondary(), axis));
}

void addGrowth(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsInputs& in)
{
    const auto tips = ChannelGrowthAdvisor::buildTips(in.clips, in.fps, in.metrics, in.events, in.curated);
    if (tips.isEmpty())
        return;
    QVBoxLayout* b = block(column, u"growth"_s, owner, true, 8);
    symbolHead(b, u"arrow.up.forward.circle.fill"_s, ZODColor::aiGold(), u"CHANNEL GROWTH ADVISOR"_s, 1);
    // mid(0, 4) caps the list at four and copes with shorter ones: seven tips give the first four,
    // two give both. The order is the one buildTips() returned.
    for (const ChannelGrowthTip& tip : tips.mid(0, 4)) {
        QWidget* line = hrow(b, 8);
        const QColor color = ChannelGrowthTip::priorityColor(tip.priority);
        rowOf(line)->addWidget(new SymbolView(tip.icon, 8, color, line), 0, Qt::AlignTop);
        // Headline and detail need a column of their own beside the icon. It takes the row's
        // stretch, so the detail wraps at the remaining width instead of pushing the row wider.
        auto* words = new QWidget(line);
        QVBoxLayout* w = Kit::column(words, {}, 4);
        w->addWidget(text(tip.headline, 9, ZODColor::textPrimary(), words, ORYNFontWeight::semibold));
        w->addWidget(wrapping(tip.detail, 8, ZODColor::textSecondary(), words));
        rowOf(line)->addWidget(words, 1);
    }
    b->addWidget(wrapping(u"Tips derived from creator style alignment, narrative arc, and AI acceptance "
                          u"patterns."_s,
                          8, ZODColor::textDisabled(), owner));
}

void addQuality(QVBoxLayout* column, QWidget* owner, const LearningAnalyticsInputs& in)
{
    const AIQualityScoreCard q = AIQualityScoreCard::from(in.events);
    QVBoxLayout* b = block(column, u"quality"_s, owner, true, 8);
    b->addWidget(caption(u"AI QUALITY SCORE"_s, owner));
    QWidget* line = hrow(b, 8);
    auto* left = new QWidget(line);
    QVBoxLayout* l = Kit::column(left, {}, 4);
    auto* scoreLine = new QWidget(left);
    QHBoxLayout* s = Kit::row(scoreLine, {}, 4);
    // The score is twice the size of the text after it, so both are aligned on the baseline;
    // centring them would leave the smaller text floating above the foot of the number.
    s->addWidget(text(QString::number(q.score), 20, q.scoreColor, scoreLine, ORYNFontWeight::bold, true), 0,
                 Qt::AlignBaseline);
    s->addWidget(text(u"/100  "_s + q.arrow, 10, q.arrowColor, scoreLine, ORYNFontWeight::semibold), 0,
                 Qt::AlignBaseline);
    s->addStretch(1);
    l->addWidget(scoreLine);
    l->addWidget(text(u"Based on accept rate + export frequency"_s, 8, ZODColor::textDisabled(), left));
    rowOf(line)->addWidget(left, 1);
    auto* right = new QWidget(line);
    QVBoxLayout* r = Kit::column(right, {}, 4);
    // The three figures have different source types, so they are turned into strings here and one
    // loop body lays them all out. The stretch at the front of a row pushes its label and value to
    // the right edge.
    for (const auto& [label, value, color] :
         {std::tuple{u"Accept"_s, percentText(q.acceptRate), ZODColor::accent()},
          std::tuple{u"Exports"_s, QString::number(q.exportCount), ZODColor::aiGold()},
          std::tuple{u"Sessions"_s, QString::number(q.sessionCount), ZODColor::aiPurple()}}) {
        auto* mini = new QWidget(right);
        QHBoxLayout* m2 = Kit::row(mini, {}, 4);
        m2->addStretch(1);
        m2->addWidget(text(label, 8, ZODColor::textDisabled(), mini));
        m2->addWidget(text(value, 9, color, mini, ORYNFontWeight::semibold, true));
        r->addWidget(mini);
    }
    rowOf(line)->addWidget(right);
    // The score is out of 100 and the bar wants a fraction, so 73 becomes 0.73. The cast keeps the
    // division in floating point. This is the one bar in the column that asks for the gradient.
    b->addWidget(AnalyticsCharts::bar(static_cast<double>(q.score) / 100.0, ZODColor::accent(), 4, owner, true));
    b->addWidget(wrapping(q.advice, 9, ZODColor::textSecondary(), owner));
}

// Both lines go to one chart, which is why the cut rates are taken from the model's normalisedCPM
// list and not worked out here. The closest creator's name is optional and is left out of the
// legend when empty.
void addWeekly(QVBoxLayout* column, QWidget* owner, const WeeklyStyleTrendModel& w)
{
    QVBoxLayout* b = block(column, u"weekly"_s, owner, true, 8);
    QWidget* head = symbolHead(b, u"chart.line.uptrend.xyaxis"_s, ZODColor::aiGold(), u"WEEKLY STYLE TREND"_s);
    rowOf(head)->addStretch(1);
    rowOf(head)->addWidget(text(w.headline, 9, w.color, head, ORYNFontWeight::semibold));
    b->addWidget(AnalyticsCharts::weeklyTrend(w.scores, w.normalisedCPM, owner));
    QWidget* legend = hrow(b, 12);
    rowOf(legend)->addWidget(text(u"\u2014 Match %"_s, 7, ZODColor::textSecondary(), legend));
    rowOf(legend)->addWidget(text(u"\u2014 CPM"_s, 7, ZODColor::textSecondary(), legend));
    rowOf(legend)->addStretch(1);
    if (!w.closestName.isEmpty())
        rowOf(legend)->addWidget(text(u"Closest: "_s + w.closestName, 7, ZODColor::textSecondary(), legend));
    b->addWidget(text(w.summary, 8, ZODColor::textDisabled(), owner));
}

/// The evolution's delta cells, then its "Target in:" corner.
void addEvolutionCells(QVBoxLayout* b, const CreatorEvolutionModel& e)
{
    // Spacing is 0 because the cells have a fixed width of 60 and centred text, which already
    // keeps the figures apart. The stretch after the loop pushes the target corner to the right
    // edge, also when there are no cells.
    QWidget* cells = hrow(b, 0);
    for (const EvolutionDeltaCell& cell : e.cells) {
        auto* c = new QWidget(cells);
        c->setFixedWidth(60);
        QVBoxLayout* v = Kit::column(c, {}, 1);
        QLabel* value = text(cell.text, 9, cell.color, c, ORYNFontWeight::semibold, true);
        value->setAlignment(Qt::AlignCenter);
        QLabel* label = text(cell.label, 7, ZODColor::textSecondary(), c);
        label->setAlignment(Qt::AlignCenter);
        v->addWidget(value);
        v->addWidget(label);
        rowOf(cells)->addWidget(c);
    }
    rowOf(cells)->addStretch(1);
    auto* target = new QWidget(cells);
    QVBoxLayout* t = Kit::column(target, {}, 1);
    QLabel* in1 = text(u"Target in:"_s, 7, ZODColor::textSecondary(), target);
    in1->setAlignment(Qt::AlignRight);
    QLabel* days = text(e.daysToTarget, 9, ZODColor::textPrimary(), target, ORYNFontWeight::semibold);
    days->setAlignment(Qt::AlignRight);
    t->addWidget(in1);
    t->addWidget(days);
    rowOf(cells)->addWidget(target);
}

void addEvolution(QVBoxLayout* column, QWidget* owner, const CreatorEvolutionModel& e)
{
    QVBoxLayout* b = block(column, u"evolution"_s, owner, true, 8);
    QWidget* head = symbolHead(b, u"arrow.up.forward.circle.fill"_s, ZODColor::aiPurple(), u"CREATOR EVOLUTION"_s);
    rowOf(head)->addStretch(1);
    rowOf(head)->addWidget(text(e.headline, 9, e.color, head, ORYNFontWeight::semibold));
    b->addWidget(AnalyticsCharts::evolution(e.scores, owner));
    addEvolutionCells(b, e);
    b->addWidget(text(e.footer, 8, ZODColor::textDisabled(), owner));
}

// Opened without a divider, unlike most blocks, and called last in present(), so the hint closes
// the column when it is shown.
void addConsentHint(QVBoxLayout* column, QWidget* owner)
{
    QWidget* line = hrow(block(column, u"consentHint"_s, owner, false));
    rowOf(line)->addWidget(new SymbolView(u"lock.fill"_s, 8, ZODColor::warning(), line), 0, Qt::AlignTop);
    rowOf(line)->addWidget(
        wrapping(u"Enable learning in Settings \u2192 AI to record events."_s, 9, ZODColor::warning(), line), 1);
}

} // namespace

void LearningAnalyticsView::present(const LearningAnalyticsInputs& in, std::function<void()> onClearOverride)
{
    // Edits elsewhere in the window reach here too; what the cards read is compared
    // first, so an unchanged column is not built again.
    if (m_shown && *m_shown == in)
        return;
    // Takes a copy, since the caller's value may be a temporary. The callback is not part of the
    // comparison, so when equal inputs return early, the "Clear" button keeps the function from
    // the last build.
    m_shown = std::make_unique<LearningAnalyticsInputs>(in);
    Kit::clear(m_column);
    const LearningAnalyticsModel m = LearningAnalyticsModel::from(in);

    // The pills and, further down, the module match are added without a condition, so a column
    // that has been presented once holds at least these two blocks.
    addPills(m_column, this, m);
    if (m.showAcceptance)
        addAcceptance(m_column, this, m);
    // The callback is moved because this is its one use. When there is no override row it is
    // simply dropped.
    if (m.showOverrideRow)
        addOverrideRow(m_column, this, in.overrideLabel, std::move(onClearOverride));
    if (!m.recent.isEmpty())
        addRecent(m_column, this, m);
    if (m.showDrift)
        addDrift(m_column, this, in);
    addModuleMatch(m_column, this, m);
    // Two conditions must hold: the model's flag and a trend that could be computed. The second
    // also guards the dereference, since of() may return nothing. The weekly and evolution blocks
    // below follow the same pattern with their own histories.
    if (const auto trend = StyleMatchTrend::of(m.history12); m.showHistory && trend)
        addHistory(m_column, this, m, *trend);
    if (m.showAlignment)
        addAlignment(m_column, this, m, in);
    if (m.showCoaching)
        addCoaching(m_column, this, m, in);
    if (m.showTimelineCards) {
        addNarrativeArc(m_column, this, in);
        addRetention(m_column, this, in);
        addEngagement(m_column, this, m, in);
        addGrowth(m_column, this, in);
    }
    if (m.showQuality)
        addQuality(m_column, this, in);
    if (const auto w = WeeklyStyleTrendModel::of(m.history14); m.showWeekly && w)
        addWeekly(m_column, this, *w);
    if (const auto e = CreatorEvolutionModel::of(m.history30); m.showEvolution && e)
        addEvolution(m_column, this, *e);
    if (m.showConsentHint)
        addConsentHint(m_column, this);
}

} // namespace oryn
