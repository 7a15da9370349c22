#pragma once

#include <QString>

namespace oryn {

/// Why a LUT file was refused: what kind of fault, and the detail the reader gave.
struct LutFileError {
    enum class Kind {
        unreadable,
        tooLarge,
        notText,
        latticeTooLarge,
        /// A lattice of fewer than 2 points a side, or a curve of fewer than 2
        /// entries (its detail names the declaration).
        latticeTooSmall,
        /// A 1-D curve longer than the reader holds (its detail says how long).
        curveTooLong,
        notFinite,
        notALut,
        badReference,
        tooManyOperators,
        /// Reading it ran out of memory.
        needsMoreMemory
    };

    Kind kind = Kind::notALut;
    QString detail;

    /// The reason shown after "This file is not a LUT that can be read: ".
    QString description() const;

    bool operator==(const LutFileError&) const = default;
};

} // namespace oryn
