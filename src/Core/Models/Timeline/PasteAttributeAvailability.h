#pragma once

#include "Core/Models/Timeline/PasteAttributeSelection.h"

#include <QString>

#include <optional>

namespace oryn {

struct ClipAttributesCopy;

/// Which rows of the paste attributes sheet can paste something: what the one
/// attribute clipboard holds, not what the selected clip has. A row whose
/// attribute the clipboard does not hold is disabled, and its flag does not reach
/// the paste (see `effective`).
struct PasteAttributeAvailability {
    bool effects = false;
    bool colorGrade = false;
    /// The clipboard never holds a transform.
    bool transform = false;
    bool audio = false;
    bool speed = false;
    bool speedKeyframes = false;
    bool kenBurns = false;

    bool operator==(const PasteAttributeAvailability&) const = default;

    /// Nothing is available without a clipboard.
    static PasteAttributeAvailability of(const std::optional<ClipAttributesCopy>& copy);

    /// The flags as the paste receives them: a flag of an unavailable row is off.
    PasteAttributeSelection effective(const PasteAttributeSelection& selection) const;
    /// "Select All": every available row ticked, the others left unticked.
    PasteAttributeSelection all() const;

    /// `From: "<copied clip>" → N clip(s)`; empty without a clipboard.
    static QString subtitle(const std::optional<ClipAttributesCopy>& copy, qsizetype targetCount);
};

} // namespace oryn
