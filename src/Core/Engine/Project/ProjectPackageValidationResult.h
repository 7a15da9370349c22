#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// Whether a folder is a usable project package. An invalid result always has a
/// reason; a valid one may carry the missing-media warning.
struct ProjectPackageValidationResult {
    bool isValid = false;
    std::optional<QString> message;

    bool operator==(const ProjectPackageValidationResult&) const = default;
};

} // namespace oryn
