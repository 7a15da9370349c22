#pragma once

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// Whether a brand voice applies to every project or overrides one.
enum class BrandVoiceScope { global, projectSpecific };

template <>
struct EnumTraits<BrandVoiceScope> {
    static constexpr std::array<EnumCase<BrandVoiceScope>, 2> cases{{
        {BrandVoiceScope::global, "Global (all projects)"},
        {BrandVoiceScope::projectSpecific, "Project-specific override"},
    }};
};

/// How a creator's content is to sound and look. Dates are stored as ISO-8601
/// text in UTC with milliseconds; every key but `approvalRecordID` and
/// `approvedAt` is required.
struct BrandVoiceDocument {
    QString id;
    QString creatorID;
    BrandVoiceScope projectScope = BrandVoiceScope::global;
    QString preferredTone;
    QString languageStyle;
    QString captionStyle;
    QString hookStyle;
    QString ctaStyle;
    QString editingStyle;
    QList<QString> doRules;
    QList<QString> dontRules;
    QString keyMessage;
    QString targetAudience;
    std::optional<QString> approvalRecordID;
    std::optional<QDateTime> approvedAt;
    QDateTime updatedAt;
    qint64 version = 0;

    bool operator==(const BrandVoiceDocument&) const = default;
};

/// One requested change of a brand voice document; every key is required.
struct BrandVoiceChange {
    QString id;
    QString documentID;
    QList<QString> changedFields;
    /// The document as it was before the change, as JSON text.
    QString previousSnapshot;
    QDateTime requestedAt;
    QString approvalRecordID;
};

size_t qHash(const BrandVoiceDocument& value, size_t seed = 0);

Json toJson(const BrandVoiceDocument& value);
Json toJson(const BrandVoiceChange& value);
JsonStatus fromJson(const Json& j, BrandVoiceDocument& out);
JsonStatus fromJson(const Json& j, BrandVoiceChange& out);

} // namespace oryn
