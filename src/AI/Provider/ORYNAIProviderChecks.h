#pragma once

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>

namespace oryn {

struct AIEditPlan;
struct AIEditPlanningRequest;
struct AIModelRegistry;
struct PerceptionGraph;

/// A failed provider self-check; its description is the message itself.
struct ORYNAIProviderCheckError {
    QString message;

    QString description() const { return message; }
    bool operator==(const ORYNAIProviderCheckError&) const = default;
};

/// Built-in self-checks of the local planner and the model registry, run headless
/// by `oryn --ai-provider-checks`. They need no window, media, network or secret
/// service, and write nothing.
namespace ORYNAIProviderChecks {

/// What the checks exercise; the defaults are the real planner and the built-in
/// registry, and tests put fakes in their place.
struct Subjects {
    std::function<AIEditPlan(const AIEditPlanningRequest&)> planner;
    std::function<const AIModelRegistry&()> registry;

    static Subjects real();
};

/// The fixed one-shot graph the planner checks plan against.
PerceptionGraph graph();

/// Runs the three checks in order and returns their names, or the first failure
/// (later checks do not run).
std::expected<QStringList, ORYNAIProviderCheckError> runAll(const Subjects& subjects = Subjects::real());

} // namespace ORYNAIProviderChecks

} // namespace oryn
