#pragma once

#include <QString>

namespace oryn {

/// Why an import into the LUT library failed.
struct CustomLUTImportError {
    enum class Kind { notALut, copyFailed };

    Kind kind = Kind::notALut;
    QString reason;

    /// "This file is not a LUT that can be read: " and the reason, or the copy's failure.
    QString description() const;

    bool operator==(const CustomLUTImportError&) const = default;
};

} // namespace oryn
