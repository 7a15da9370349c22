#pragma once

#include "Creator/ORYNCreatorTierConfig.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The creator pricing tiers shipped with the application as "pricing.json". Read
/// once, on first use of shared(); a missing, unreadable, oversized or faulty file
/// gives the empty configuration and one error line, never a failure. Loading is
/// all or nothing: one bad entry rejects the file. Immutable once read, so any
/// thread may use it.
class ORYNPricingConfig {
public:
    /// Files above this are refused unread.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    /// The configuration read from the application's resources.
    static const ORYNPricingConfig& shared();
    /// The configuration read from `path`, logged as shared() logs. For tests and
    /// for reading another copy of the file.
    static ORYNPricingConfig readFrom(const QString& path);

    const QString& schemaVersion() const { return m_schemaVersion; }
    const QList<ORYNCreatorTierConfig>& creatorTiers() const { return m_creatorTiers; }
    /// The first tier whose id is `id` (letter case counts; canonically equal
    /// Unicode forms match); none when no tier has it.
    std::optional<ORYNCreatorTierConfig> tierConfig(const QString& id) const;

private:
    ORYNPricingConfig() = default;

    QString m_schemaVersion;
    QList<ORYNCreatorTierConfig> m_creatorTiers;
};

} // namespace oryn
