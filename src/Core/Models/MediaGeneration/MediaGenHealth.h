#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// The answer of the media-generation service's health endpoint; exactly the
/// status "healthy" counts as healthy.
struct MediaGenHealth {
    QString service;
    QString status;
    QString version;

    bool operator==(const MediaGenHealth&) const = default;

    static constexpr auto fields()
    {
        using R = MediaGenHealth;
        return std::tuple{field("service", &R::service), field("status", &R::status), field("version", &R::version)};
    }
};

Json toJson(const MediaGenHealth& health);
JsonStatus fromJson(const Json& j, MediaGenHealth& out);

} // namespace oryn
