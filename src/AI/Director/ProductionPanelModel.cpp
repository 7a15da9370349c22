/*
 * Holds the choices made for a production and turns them into a plan that the director runs.
 * Setters go through set(), which emits changed() only on a real difference, so a listener can
 * re-read everything on that one signal. launch() checks the duration text, refuses while the
 * director is busy, publishes the plan with a new log, and starts the run only if a project and a
 * timeline are open. The static functions depend on their arguments alone and give the monitor its
 * buttons, percentages and texts.
 */
#include "AI/Director/ProductionPanelModel.h"

#include "AI/Director/AIDirector.h"
#include "AI/Director/ProductionLabels.h"
#include "AI/Director/ProductionStageDefinition.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>
#include <limits>

namespace oryn {

namespace {

/// The whole-number part of `value`, or a dash when it has none a 64-bit integer holds.
QString truncatedText(double value)
{
    // The cast to qint64 is undefined for NaN, infinity and values beyond the type's range. 9.2e18
    // lies just under the limit of about 9.223e18, so whatever passes this test converts cleanly.
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        return QStringLiteral("\u2014");
    return QString::number(qint64(std::trunc(value)));
}

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("\u2014");
    return QString::number(value, 'f', decimals);
}

/// `text` and its unit; a dash stands alone.
QString withUnit(const QString& text, QChar unit)
{
    return text == QStringLiteral("\u2014") ? text : text + unit;
}

/// A share (0…1) as a whole percentage, cut toward zero; a share outside that range shows its bound.
QString percentOf(double share)
{
    // NaN skips the clamp and comes out as a bare dash. Other values are bounded first: 0.876
    // gives "87%", 1.4 gives "100%" and -0.2 gives "0%".
    return withUnit(truncatedText(std::isnan(share) ? share : std::clamp(share, 0.0, 1.0) * 100), u'%');
}

} // namespace

// Starts with every catalogue stage ticked, so a selective launch without any toggling runs them
// all. The director is held by reference and must outlive this model.
ProductionPanelModel::ProductionPanelModel(AIDirector& director, QObject* parent)
    : QObject(parent)
    , m_director(director)
{
    for (const ProductionStageDefinition& definition : ProductionStageDefinition::all())
        m_enabledStages.insert(definition.id);
}

// Both parameters deduce T, so the argument must have exactly the field's type; that is why
// launch() wraps its text in std::optional. An equal value returns early, which keeps a widget
// that writes back what it was just told from causing another signal.
template <class T>
void ProductionPanelModel::set(T& field, T value)
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT changed();
}

void ProductionPanelModel::setSelectedStyle(ProductionStyle style)
{
    set(m_style, style);
}

void ProductionPanelModel::setSelectedPlatform(TargetPlatform platform)
{
    set(m_platform, platform);
}

void ProductionPanelModel::setSelectedMode(InterventionMode mode)
{
    set(m_mode, mode);
}

void ProductionPanelModel::setTargetDuration(const QString& text)
{
    set(m_duration, text);
}

void ProductionPanelModel::setYoutubeURL(const QString& text)
{
    set(m_reference, text);
}

// The ticks matter only in selective mode; planFor() ignores them in the others.
void ProductionPanelModel::toggleStage(const QString& stageId)
{
    // remove() returns false when the id was not in the set, which is the case where it has to be
    // added. The set differs after either branch, so the signal needs no comparison.
    if (!m_enabledStages.remove(stageId))
        m_enabledStages.insert(stageId);
    Q_EMIT changed();
}

void ProductionPanelModel::setReferenceError(std::optional<QString> error)
{
    set(m_referenceError, std::move(error));
}

std::optional<QString> ProductionPanelModel::durationError() const
{
    // An empty field is valid and means no target duration.
    if (m_duration.isEmpty())
        return std::nullopt;
    // The parser accepts a sign, so "-5" and "0" parse as numbers and are turned down by the range
    // test, as is "86401".
    const std::optional<qint64> seconds = parseWholeSeconds(m_duration);
    if (seconds && *seconds >= 1 && *seconds <= kMaxTargetSeconds)
        return std::nullopt;
    return QStringLiteral("Enter whole seconds from 1 to 86400, or leave it empty");
}

std::optional<qint64> ProductionPanelModel::parseWholeSeconds(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    // Catches the empty text and a lone sign, which the digit loop below would let through.
    if (i == text.size())
        return std::nullopt;
    // Only ASCII digits pass. toLongLong alone would also accept surrounding spaces, so " 90" has
    // to be refused here.
    for (qsizetype j = i; j < text.size(); ++j)
        if (text.at(j) < u'0' || text.at(j) > u'9')
            return std::nullopt;
    // Digits alone do not guarantee a fit: a number too large for 64 bits leaves ok false and
    // yields none.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

ProductionPlan ProductionPanelModel::planFor(const QString& projectId, ProductionStyle style, TargetPlatform platform,
                                             InterventionMode mode, std::optional<qint64> targetSeconds,
                                             const QSet<QString>& selectedStages,
                                             const std::optional<RemoteStyleDNA>& dna)
{
    // The user's ticks count only in selective mode. With fullAuto or stageByStage, a podcast plan
    // gets the podcast defaults whatever is ticked.
    const QSet<QString> stages =
        mode == InterventionMode::selective ? selectedStages : ProductionPlan::stagesForStyle(style);
    ProductionPlan plan = ProductionPlan::fresh(projectId, style, platform, mode, targetSeconds, stages);
    plan.remoteStyleDNA = dna;
    return plan;
}

// Order matters here: both refusals come before setActivePlan(), so a rejected launch leaves the
// director's plan and log as they were.
bool ProductionPanelModel::launch(EditorStore* store, const std::optional<RemoteStyleDNA>& dna, JobRegistry* jobs)
{
    if (durationError())
        return false;
    // One production at a time: the running one's plan stays in place.
    if (m_director.isRunning() || m_director.isStageInFlight()) {
        set(m_launchMessage, std::optional<QString>(QStringLiteral("A production is already running")));
        return false;
    }
    // durationError() has already passed, so none can only mean that the field is empty, not that
    // parsing failed.
    const std::optional<qint64> target = m_duration.isEmpty() ? std::nullopt : parseWholeSeconds(m_duration);
    // Without an open project the plan still needs an id, so it gets a new one of its own.
    const QString projectId = store && store->project() ? store->project()->id : newUuidString();
    m_director.setActivePlan(planFor(projectId, m_style, m_platform, m_mode, target, m_enabledStages, dna));
    // Clearing comes before logging, otherwise the line announcing the new plan would be wiped
    // too.
    m_director.clearLogs();
    m_director.log(QStringLiteral("director"),
                   QStringLiteral("Production plan created: ") + ProductionLabels::style(m_style)
                       + QStringLiteral(" \u2192 ") + ProductionLabels::platform(m_platform),
                   ProductionLogLevel::info);
    std::optional<QString> message;
    if (!store || !store->project())
        message = QStringLiteral("Open a project to produce a video");
    else if (!store->currentTimeline())
        message = QStringLiteral("Open a timeline to produce a video");
    set(m_launchMessage, message);
    // Past this point store, its project and its timeline are all present, which makes
    // dereferencing store below valid.
    if (message)
        return false;
    m_director.startProduction(*store, nullptr, jobs);
    return true;
}

std::optional<QString> ProductionPanelModel::maxDurationHint(TargetPlatform platform)
{
    switch (platform) {
    case TargetPlatform::reels: return QStringLiteral("Max: 90s");
    case TargetPlatform::shorts: return QStringLiteral("Max: 60s");
    case TargetPlatform::tiktok: return QStringLiteral("Max: 180s");
    case TargetPlatform::linkedin: return QStringLiteral("Max: 600s");
    case TargetPlatform::x: return QStringLiteral("Max: 140s");
    case TargetPlatform::youtube:
    case TargetPlatform::custom: return std::nullopt;
    }
    return std::nullopt;
}

// The order of the appends is the order of the buttons. A paused run gives resume, skip, cancel; a
// failed one that is no longer running gives cancel, reset; a finished one gives reset alone.
QList<ProductionControl> ProductionPanelModel::controls(const ProductionPlan& plan, bool running, bool paused)
{
    QList<ProductionControl> shown;
    if (paused)
        shown << ProductionControl::resume << ProductionControl::skip;
    if (running && !paused)
        shown << ProductionControl::pause;
    // A finished production stays finished: no Cancel that would turn it into a failure.
    if (running || plan.state != ProductionState::complete)
        shown << ProductionControl::cancel;
    if (plan.state == ProductionState::complete || plan.state == ProductionState::failed)
        shown << ProductionControl::reset;
    return shown;
}

double ProductionPanelModel::completedFraction(const ProductionPlan& plan)
{
    const int enabled = plan.enabledStageCount();
    // Avoids dividing by zero when no stage is enabled.
    if (enabled <= 0)
        return 0;
    int completed = 0;
    // A completed stage that is disabled is left out, as it is missing from the divisor too; this
    // keeps the result between 0 and 1. Skipped stages count as enabled but not as completed.
    for (const ProductionStage& stage : plan.stages)
        completed += stage.enabled && stage.state == StageState::complete ? 1 : 0;
    return double(completed) / double(enabled);
}

QString ProductionPanelModel::percentText(const ProductionPlan& plan)
{
    // The small addition offsets binary rounding before the cut: 0.29 * 100 is 28.999999999999996
    // and would otherwise show as 28%. Real fractions still go down, so 5 of 12 stages gives
    // "41%".
    return QString::number(qint64(std::trunc(completedFraction(plan) * 100 + 1e-9))) + u'%';
}

QList<ProductionLogEntry> ProductionPanelModel::footerLines(const QList<ProductionLogEntry>& logs, qsizetype count)
{
    // With 20 lines and a count of 8 this starts at index 12. With fewer lines than count the
    // start is held at 0 and all are returned.
    return logs.mid(std::max<qsizetype>(0, logs.size() - count));
}

QString ProductionPanelModel::confidenceText(const RemoteStyleDNA& dna)
{
    return QStringLiteral("Confidence: ") + percentOf(dna.perceptionConfidence);
}

QList<std::pair<QString, QString>> ProductionPanelModel::dnaStats(const RemoteStyleDNA& dna)
{
    // Hook is cut while Pacing and Cut Len are rounded to one decimal: 2.7 seconds shows as "2s",
    // a pacing of 1.26 as "1.3x".
    return {
        {QStringLiteral("Hook"), withUnit(truncatedText(dna.hookTargetSeconds), u's')},
        {QStringLiteral("Pacing"), withUnit(fixedText(dna.pacingMultiplier, 1), u'x')},
        {QStringLiteral("Cut Len"), withUnit(fixedText(dna.avgCutLengthSeconds, 1), u's')},
        {QStringLiteral("Music"), percentOf(dna.musicPresence)},
        {QStringLiteral("B-Roll"), percentOf(dna.brollFrequency)},
        {QStringLiteral("Warmth"), fixedText(dna.colorWarmth, 2)},
    };
}

} // namespace oryn
