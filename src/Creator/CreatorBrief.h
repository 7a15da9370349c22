#pragma once

#include "Creator/BriefContentType.h"
#include "Creator/BriefEditingStyle.h"
#include "Creator/BriefLanguage.h"
#include "Creator/BriefPlatform.h"
#include "Creator/BriefTone.h"
#include "Creator/BriefVideoGoal.h"
#include "Creator/BriefVisualStyle.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// What a creator means one video to be before it is edited. Kept per project key
/// by CreatorBriefStore.
///
/// JSON: an object with one key per field (the field's name); every key but
/// `brandPackID` is required (a missing or null `brandPackID` is absent, and an
/// absent one is left out when written); enumerations by their case names.
struct CreatorBrief {
    BriefVideoGoal videoGoal = BriefVideoGoal::educate;
    QString targetAudience;
    BriefPlatform platform = BriefPlatform::youtubeLong;
    BriefTone tone = BriefTone::casual;
    double durationSeconds = 0;
    BriefContentType contentType = BriefContentType::talkingHead;
    QString keyMessage;
    QString cta;
    BriefVisualStyle visualStyle = BriefVisualStyle::clean;
    BriefEditingStyle editingStyle = BriefEditingStyle::fastCut;
    std::optional<QString> brandPackID;
    BriefLanguage language = BriefLanguage::english;
    QString rawIdea;

    /// "Educate · YouTube — long form · 10m · English": goal, platform, length and
    /// language.
    QString summary() const;

    /// Durations compare numerically, so 0 and -0 are equal.
    bool operator==(const CreatorBrief&) const = default;
};

/// The length as the summary shows it: "45s", "2m", "2m 30s" (minutes are not
/// carried into hours); "—" for a length that is not finite or too large to count.
QString briefDurationText(double seconds);

/// Agrees with ==: -0 hashes like 0.
size_t qHash(const CreatorBrief& brief, size_t seed = 0) noexcept;

Json toJson(const CreatorBrief& brief);
JsonStatus fromJson(const Json& j, CreatorBrief& out);

} // namespace oryn
