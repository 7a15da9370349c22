#pragma once

#include <QString>

namespace oryn {

/// Why a stored document could not be brought to this build's format.
struct DocumentFormatError {
    enum class Kind {
        /// Written by a later build in a format this one does not know: refused, so
        /// that nothing of it is lost by reading it in part and saving it back.
        newer,
        /// The version member is not a whole number, or an upgrade step failed.
        unreadable,
    };
    Kind kind = Kind::unreadable;
    /// The version the document says it is in (0 when absent or unreadable).
    int found = 0;
    int current = 0;
    QString what;
    QString reason;

    /// The text to show: for a newer document, "This <what> was saved by a newer
    /// version of ORYN (format N); this version reads formats up to M."
    QString description() const;
};

} // namespace oryn
