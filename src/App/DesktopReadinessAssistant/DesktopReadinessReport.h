#pragma once

#include "Core/Models/IsoTimestamp.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

#include <array>

namespace oryn {

/// The area a readiness check belongs to, stored as its label.
enum class ReadinessCategory { build, aiSubsystems, storage, creator, security, performance, distribution };

template <>
struct EnumTraits<ReadinessCategory> {
    using C = ReadinessCategory;
    static constexpr std::array<EnumCase<C>, 7> cases{{
        {C::build, "Build"},
        {C::aiSubsystems, "AI Subsystems"},
        {C::storage, "Storage"},
        {C::creator, "Creator Setup"},
        {C::security, "Security"},
        {C::performance, "Performance"},
        {C::distribution, "Distribution"},
    }};
};

/// The result level of a readiness check, stored as its label.
enum class ReadinessCheckLevel { ready, advisory, blocking, notApplicable };

template <>
struct EnumTraits<ReadinessCheckLevel> {
    using L = ReadinessCheckLevel;
    static constexpr std::array<EnumCase<L>, 4> cases{{
        {L::ready, "Ready"},
        {L::advisory, "Advisory"},
        {L::blocking, "Blocking"},
        {L::notApplicable, "N/A"},
    }};
};

/// One readiness check and its result. JSON: every field by name, all required.
struct DesktopReadinessCheck {
    QString id;
    ReadinessCategory category = ReadinessCategory::build;
    QString title;
    QString detail;
    ReadinessCheckLevel level = ReadinessCheckLevel::ready;
    QString howToFix;
    IsoTimestamp checkedAt;

    bool operator==(const DesktopReadinessCheck&) const = default;

    static constexpr auto fields()
    {
        using C = DesktopReadinessCheck;
        return std::tuple{field("id", &C::id),
                          field("category", &C::category),
                          field("title", &C::title),
                          field("detail", &C::detail),
                          field("level", &C::level),
                          field("howToFix", &C::howToFix),
                          field("checkedAt", &C::checkedAt)};
    }
};

/// Whether the desktop application is ready for distribution: a dated list of
/// checks with counts by level. The codec derives nothing: counts and verdict are
/// stored as set. JSON: every field by name, all required.
struct DesktopReadinessReport {
    QString id;
    IsoTimestamp generatedAt;
    bool isDistributionReady = false;
    qint64 blockingCount = 0;
    qint64 advisoryCount = 0;
    qint64 readyCount = 0;
    QList<DesktopReadinessCheck> checks;
    QString summary;
    QList<QString> nextSteps;

    bool operator==(const DesktopReadinessReport&) const = default;

    static constexpr auto fields()
    {
        using R = DesktopReadinessReport;
        return std::tuple{field("id", &R::id),
                          field("generatedAt", &R::generatedAt),
                          field("isDistributionReady", &R::isDistributionReady),
                          field("blockingCount", &R::blockingCount),
                          field("advisoryCount", &R::advisoryCount),
                          field("readyCount", &R::readyCount),
                          field("checks", &R::checks),
                          field("summary", &R::summary),
                          field("nextSteps", &R::nextSteps)};
    }
};

Json toJson(const DesktopReadinessCheck& check);
JsonStatus fromJson(const Json& j, DesktopReadinessCheck& out);
Json toJson(const DesktopReadinessReport& report);
JsonStatus fromJson(const Json& j, DesktopReadinessReport& out);

} // namespace oryn
