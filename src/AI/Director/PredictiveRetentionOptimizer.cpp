/*
 * Turns the retention risks found in a perception graph into a list that pairs each risk with a
 * proposed fix, plus a projected total gain. analyzeAndProposeFixes() gets the risks from the
 * channel learner, fixFor() maps each reason to an action, a text and edit intents, and the result
 * replaces the earlier list. The intents are proposals; nothing here applies them. adoptStateOf()
 * copies the results between instances, so one object can analyse while another is shown.
 */
#include "AI/Director/PredictiveRetentionOptimizer.h"

#include "AI/Director/DirectorShots.h"
#include "AI/Learning/YouTubeChannelLearner.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <QUuid>

namespace oryn {

namespace {

using A = RetentionFixAction;
using R = RetentionRiskReason;
namespace K = AIEditKinds;

// A B-roll intent with its default fields, which names no clip or position; four of the reasons
// below use it.
AIEditType emptyBRoll()
{
    return {K::InsertBRoll{}};
}

} // namespace

PredictiveRetentionOptimizer::PredictiveRetentionOptimizer(QObject* parent)
    : QObject(parent)
{
}

PredictiveRetentionOptimizer::~PredictiveRetentionOptimizer() = default;

PredictiveRetentionOptimizer& PredictiveRetentionOptimizer::shared()
{
    static PredictiveRetentionOptimizer optimizer;
    return optimizer;
}

RetentionFix PredictiveRetentionOptimizer::fixFor(const RetentionRisk& risk, double fps)
{
    const double rate = DirectorShots::safeFps(fps);
    const double severity = DirectorShots::measure(risk.severity);
    RetentionFix fix;
    // Stays 0 for a reason no case handles, so such a fix would add nothing to the total.
    double factor = 0;
    switch (risk.reason) {
    case R::pacingDrop:
        fix.action = A::tightenPacing;
        factor = 0.08;
        fix.description = QStringLiteral("Pacing drops significantly — add cuts to break up the long take. Insert 2-3 "
                                         "quick angle changes or B-roll inserts.");
        fix.intents = {emptyBRoll()};
        break;
    case R::silenceGap:
        fix.action = A::addAmbient;
        factor = 0.05;
        fix.description = QStringLiteral("Extended silence — add ambient sound or background music to fill the gap and "
                                         "maintain viewer engagement.");
        // The last value is the gap's length in seconds: 90 frames at a rate of 30 make 3.0.
        fix.intents = {AIEditType{K::AddMusicTrack{QStringLiteral("ambient"), 0.2,
                                                   static_cast<double>(risk.endFrame - risk.startFrame) / rate}}};
        break;
    case R::noSubject:
        fix.action = A::insertBRoll;
        factor = 0.06;
        fix.description = QStringLiteral("No clear subject focus — insert B-roll with stronger subject presence or add "
                                         "a lower-third title to anchor attention.");
        fix.intents = {emptyBRoll(), AIEditType{K::AutoLowerThirds{}}};
        break;
    case R::staticFrame:
        fix.action = A::addMotionGraphic;
        factor = 0.04;
        fix.description = QStringLiteral("Low visual change — add a motion graphic, text overlay, or zoom effect to "
                                         "create visual movement.");
        // The title starts at the first frame of the risk, the one intent here that carries a
        // position.
        fix.intents = {AIEditType{K::AddTitleMotion{{{QStringLiteral("template"), QStringLiteral("callout")},
                                                     {QStringLiteral("text"), QStringLiteral("Key Point")}},
                                                    risk.startFrame}}};
        break;
    case R::postHookDrop:
        fix.action = A::addTransition;
        factor = 0.1;
        fix.description = QStringLiteral("Energy drops after the hook — add a transition bridge to maintain momentum "
                                         "into the main content.");
        fix.intents = {AIEditType{K::SetTransition{QString(), QStringLiteral("flash"), 8}}, emptyBRoll()};
        break;
    case R::longMonologue:
        fix.action = A::insertCutaway;
        factor = 0.07;
        fix.description = QStringLiteral("Extended talking without visual variety — insert cutaway shots every 8-12 "
                                         "seconds to maintain visual interest.");
        fix.intents = {emptyBRoll()};
        break;
    }
    fix.estimatedRetentionLift = severity * factor;
    return fix;
}

void PredictiveRetentionOptimizer::analyzeAndProposeFixes(const PerceptionGraph& graph, double fps,
                                                          const std::optional<ChannelStyleProfile>& style)
{
    // fixFor() cleans the rate again because it can also be called on its own.
    const double rate = DirectorShots::safeFps(fps);
    const QList<RetentionRisk> found = YouTubeChannelLearner::shared().analyzeRetentionRisks(graph, rate, style);
    QList<RetentionRiskWithFix> paired;
    paired.reserve(found.size());
    double lift = 0;
    for (const RetentionRisk& risk : found) {
        RetentionRiskWithFix entry;
        // A new id on every run, so an id kept from an earlier analysis does not find the same
        // risk again.
        entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        entry.risk = risk;
        entry.fix = fixFor(risk, rate);
        // Read before the entry is moved into the list. The total is a plain sum without a cap:
        // lifts of 0.04 and 0.05 give 0.09.
        lift += entry.fix.estimatedRetentionLift;
        paired.append(std::move(entry));
    }
    // The list is replaced whole, so a run that finds no risks clears the earlier ones and sets
    // the lift to 0. Both signals go out even if nothing differs, and m_fixesApplied is left as it
    // was.
    m_risks = std::move(paired);
    Q_EMIT risksChanged();
    m_projectedRetentionLift = lift;
    Q_EMIT projectedRetentionLiftChanged();
}

// Copies the three result fields and signals just those that differ, so views bound to an
// unchanged field are not refreshed. The store calls it twice per run: from the live engine to the
// worker's copy, then back.
void PredictiveRetentionOptimizer::adoptStateOf(const PredictiveRetentionOptimizer& other)
{
    if (&other == this)
        return;
    if (m_risks != other.m_risks) {
        m_risks = other.m_risks;
        Q_EMIT risksChanged();
    }
    if (m_fixesApplied != other.m_fixesApplied) {
        m_fixesApplied = other.m_fixesApplied;
        Q_EMIT fixesAppliedChanged();
    }
    if (m_projectedRetentionLift != other.m_projectedRetentionLift) {
        m_projectedRetentionLift = other.m_projectedRetentionLift;
        Q_EMIT projectedRetentionLiftChanged();
    }
}

} // namespace oryn
