#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <optional>

namespace oryn {

/// One result of a delivery check: what the target requires, what the timeline
/// measured and the verdict, with the quick fix offered for it.
struct DeliveryRequirement {
    /// The group a result is listed under, in the order of the result list's
    /// sections; the raw value is the section title.
    enum class DeliveryCategory { video, audio, color, metadata, naming, delivery };
    /// `notChecked` is shown, never counted.
    enum class DeliveryStatus { pass, fail, warning, notChecked };

    /// New for every result of every run.
    QString id;
    DeliveryCategory category = DeliveryCategory::video;
    QString label;
    QString required;
    std::optional<QString> current;
    DeliveryStatus status = DeliveryStatus::notChecked;
    std::optional<QString> fixAction;

    bool operator==(const DeliveryRequirement&) const = default;
};

template <>
struct EnumTraits<DeliveryRequirement::DeliveryCategory> {
    using C = DeliveryRequirement::DeliveryCategory;
    static constexpr std::array<EnumCase<C>, 6> cases{{
        {C::video, "Video"},
        {C::audio, "Audio"},
        {C::color, "Color"},
        {C::metadata, "Metadata"},
        {C::naming, "File Naming"},
        {C::delivery, "Delivery"},
    }};
};

} // namespace oryn
