#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// Project-level texts of a web hand-off bundle.
struct WebHandoffMetadata {
    /// The empty string stands for "Web Project" at registration.
    QString projectName;
    std::optional<QString> prompt;
    std::optional<QString> tone;

    bool operator==(const WebHandoffMetadata&) const = default;
};

JsonStatus fromJson(const Json& j, WebHandoffMetadata& out);

} // namespace oryn
