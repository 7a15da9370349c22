#pragma once

#include "Core/Models/Color/LUTStack.h"
#include "Core/Models/Color/SecondaryColorCorrection.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

struct Clip;
struct ColorLUT;

/// One clip's advanced colour state as the advanced colour panel edits it: the LUT
/// stack and the secondary corrections. Entry ids are compared as exact strings;
/// an id that is not present changes nothing, except removal, which drops every
/// entry of that id. Values are stored as given (nothing is clamped).
struct AdvancedColorState {
    LUTStack lutStack = LUTStack::empty();
    QList<SecondaryColorCorrection> secondaries;

    /// The state the clip's first "advanced_color_grade" effect stores; a part whose
    /// text does not decode (or a clip without the effect) starts empty.
    static AdvancedColorState of(const Clip& clip);

    /// Appends an enabled entry of the LUT with a new id and the LUT's own
    /// intensity; returns the new entry's id.
    QString addLUT(const ColorLUT& lut);
    /// Flips the first entry of that id; false when none has it.
    bool toggleLUT(const QString& id);
    /// Sets the first entry's intensity (not the LUT's); false when none has it.
    bool setLUTIntensity(const QString& id, double value);
    /// Drops every entry of that id, keeping the order of the others.
    void removeLUT(const QString& id);
    /// Moves the first entry of that id by `offset` places within the stack; false
    /// when it is not there or would leave the stack.
    bool moveLUT(const QString& id, int offset);

    /// Appends a new correction named "Secondary " + (count + 1); returns its id.
    QString addSecondary();
    /// Drops every correction of that id.
    void removeSecondary(const QString& id);
    /// The correction of that id; null when none has it.
    SecondaryColorCorrection* secondary(const QString& id);

    /// Stores the state as the clip's one "advanced_color_grade" effect (each part as
    /// JSON text with sorted keys, the form the advanced colour writer stores); false
    /// when a value cannot be encoded (a NaN), leaving the clip as it was.
    bool writeInto(Clip& clip) const;

    /// The writer's argument: {"secondaries": [...], "lutStack": {...}}.
    Json argument() const;
    /// The stack's entries as the stored JSON array.
    Json secondariesJson() const;

    bool operator==(const AdvancedColorState&) const = default;
};

} // namespace oryn
