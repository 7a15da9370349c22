#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// The body of a sound-effect generation request to the media-generation service.
/// Its duration is in seconds with a fraction, unlike the music request's.
struct SFXGenerationRequest {
    QString category;
    double durationSeconds = 0;
    double intensity = 0;
    QString format;

    bool operator==(const SFXGenerationRequest&) const = default;

    static constexpr auto fields()
    {
        using R = SFXGenerationRequest;
        return std::tuple{field("category", &R::category), field("durationSeconds", &R::durationSeconds),
                          field("intensity", &R::intensity), field("format", &R::format)};
    }
};

Json toJson(const SFXGenerationRequest& request);
JsonStatus fromJson(const Json& j, SFXGenerationRequest& out);

} // namespace oryn
