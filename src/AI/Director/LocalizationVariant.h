#pragma once

#include "AI/Director/AudioMixAdjustment.h"
#include "AI/Director/CaptionAdjustment.h"
#include "AI/Director/PlatformLocaleVariant.h"
#include "AI/Director/TextOverlayAdjustment.h"

#include <QList>

namespace oryn {

/// Where a localised version stands; the raw value is the text shown. The planner
/// only produces `ready`.
enum class LocalizationVariantStatus { pending, processing, ready, failed };

template <>
struct EnumTraits<LocalizationVariantStatus> {
    using S = LocalizationVariantStatus;
    static constexpr std::array<EnumCase<S>, 4> cases{{
        {S::pending, "Pending"},
        {S::processing, "Processing"},
        {S::ready, "Ready"},
        {S::failed, "Failed"},
    }};
};

/// The plan of one localised version: captions, overlays, the voice-over mix and one
/// delivery per platform.
struct LocalizationVariant {
    QString id;
    TargetLanguage language;
    QList<CaptionAdjustment> captionAdjustments;
    QList<TextOverlayAdjustment> textOverlayAdjustments;
    AudioMixAdjustment audioMixAdjustments;
    QList<PlatformLocaleVariant> platformVariants;
    LocalizationVariantStatus status = LocalizationVariantStatus::pending;
    bool operator==(const LocalizationVariant&) const = default;
};

} // namespace oryn
