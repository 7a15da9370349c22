#pragma once

#include "Core/Store/Color/ClipColorLabel.h"

#include <QString>

namespace oryn {

/// One clip as the colour label panel lists it: its id, name, label, notes, its
/// length as timecode text, and the panel's own selection mark (not the editor's
/// clip selection).
struct LabeledClip {
    QString id;
    QString name;
    ClipColorLabel label = ClipColorLabel::none;
    QString notes;
    QString duration;
    bool isSelected = false;

    bool operator==(const LabeledClip&) const = default;
};

} // namespace oryn
