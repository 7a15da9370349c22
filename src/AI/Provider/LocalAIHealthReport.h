/*
 * Defines the records of a local AI health check and the text names of their enums. A report holds
 * a list of check items, and each record lists its JSON keys beside its members in fields().
 * Nothing here runs a check or derives one value from another.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace oryn {

enum class AIHealthLevel { healthy, degraded, unavailable, unknown };

template <>
struct EnumTraits<AIHealthLevel> {
    // Each value is paired with its text. The array size is written out, so a new level needs both
    // a row and a higher count; raising the count alone would leave a row with no text.
    static constexpr std::array<EnumCase<AIHealthLevel>, 4> cases{{
        {AIHealthLevel::healthy, "Healthy"},
        {AIHealthLevel::degraded, "Degraded"},
        {AIHealthLevel::unavailable, "Unavailable"},
        {AIHealthLevel::unknown, "Unknown"},
    }};
};

enum class AISubsystem {
    localLLM,
    perceptionGraph,
    visionAnalysis,
    audioAnalysis,
    modelRegistry,
    learningPipeline,
    memoryStore
};

template <>
struct EnumTraits<AISubsystem> {
    // The texts are separate from the enumerator names, so renaming an enumerator leaves its text
    // unchanged.
    static constexpr std::array<EnumCase<AISubsystem>, 7> cases{{
        {AISubsystem::localLLM, "Local LLM"},
        {AISubsystem::perceptionGraph, "PerceptionGraph"},
        {AISubsystem::visionAnalysis, "Vision Analysis"},
        {AISubsystem::audioAnalysis, "Audio Analysis"},
        {AISubsystem::modelRegistry, "Model Registry"},
        {AISubsystem::learningPipeline, "Learning Pipeline"},
        {AISubsystem::memoryStore, "Memory Store"},
    }};
};

/// One check of a local AI subsystem. Dates are ISO-8601 text in UTC.
struct AIHealthCheckItem {
    QString id;
    AISubsystem subsystem = AISubsystem::localLLM;
    QString title;
    QString detail;
    // An item nobody has graded reads as unknown rather than as healthy.
    AIHealthLevel level = AIHealthLevel::unknown;
    QString recommendation;
    QString checkedAt;

    // Compares every member, checkedAt included, so two checks with the same outcome at different
    // times are not equal.
    bool operator==(const AIHealthCheckItem&) const = default;

    // Pairs each JSON key with its member. A member added to the struct but not to this list would
    // still count in operator== yet be missing from the listed record fields.
    static constexpr auto fields()
    {
        using R = AIHealthCheckItem;
        return std::tuple{field("id", &R::id),
                          field("subsystem", &R::subsystem),
                          field("title", &R::title),
                          field("detail", &R::detail),
                          field("level", &R::level),
                          field("recommendation", &R::recommendation),
                          field("checkedAt", &R::checkedAt)};
    }
};

/// A health report of the local AI subsystems: a record only; its counts and level
/// are set by whoever builds it. Every key is required when reading.
struct LocalAIHealthReport {
    QString id;
    QString generatedAt;
    AIHealthLevel overallLevel = AIHealthLevel::unknown;
    // The level, the counts and the summary are stored beside this list and not computed from it,
    // so code that changes the checks must update them too.
    QList<AIHealthCheckItem> checks;
    qint64 healthyCount = 0;
    qint64 degradedCount = 0;
    qint64 unavailableCount = 0;
    QString summary;
    QStringList recommendedActions;

    bool operator==(const LocalAIHealthReport&) const = default;

    // The nested check items go under the single key "checks" and bring their own field list.
    static constexpr auto fields()
    {
        using R = LocalAIHealthReport;
        return std::tuple{field("id", &R::id),
                          field("generatedAt", &R::generatedAt),
                          field("overallLevel", &R::overallLevel),
                          field("checks", &R::checks),
                          field("healthyCount", &R::healthyCount),
                          field("degradedCount", &R::degradedCount),
                          field("unavailableCount", &R::unavailableCount),
                          field("summary", &R::summary),
                          field("recommendedActions", &R::recommendedActions)};
    }
};

Json toJson(const AIHealthCheckItem& item);
JsonStatus fromJson(const Json& j, AIHealthCheckItem& out);
Json toJson(const LocalAIHealthReport& report);
JsonStatus fromJson(const Json& j, LocalAIHealthReport& out);

} // namespace oryn
