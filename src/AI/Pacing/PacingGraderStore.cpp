#include "AI/Pacing/PacingGraderStore.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JobSlot.h"

namespace oryn {

PacingGraderStore::PacingGraderStore(QObject* parent)
    : QObject(parent)
    , m_job(std::make_unique<JobSlot<PacingGrade>>())
{
}

PacingGraderStore::~PacingGraderStore() = default;

const QList<std::pair<QString, double>>& PacingGraderStore::profileTargets()
{
    static const QList<std::pair<QString, double>> targets{
        {QStringLiteral("Clean Tech Review"), 6.0},     {QStringLiteral("High-Energy Challenge"), 9.0},
        {QStringLiteral("Kinetic Urban Vlog"), 4.5},    {QStringLiteral("Animated Explainer"), 3.5},
        {QStringLiteral("Adventure Documentary"), 7.0}, {QStringLiteral("Creator Tutorial"), 3.0},
        {QStringLiteral("Studio Tech Showcase"), 5.5},  {QStringLiteral("Science Demonstration"), 4.0},
    };
    return targets;
}

double PacingGraderStore::targetFor(const QString& profile)
{
    for (const auto& [name, target] : profileTargets())
        if (name == profile)
            return target;
    return 6.0;
}

void PacingGraderStore::setSelectedProfile(const QString& profile)
{
    m_profile = profile;
    Q_EMIT changed();
}

void PacingGraderStore::analyze(const std::optional<Timeline>& timeline, const std::optional<PerceptionGraph>& graph)
{
    m_analyzing = true;
    m_grade.beats.clear();
    m_grade.zones.clear();
    Q_EMIT changed();
    const double target = targetFor(m_profile);
    m_job->start([timeline, graph, target](JobContext&) { return PacingGrade::of(timeline, graph, target); },
                 [this](const PacingGrade& grade) {
                     m_grade = grade;
                     m_analyzing = false;
                     Q_EMIT changed();
                 });
}

} // namespace oryn
