#pragma once

namespace oryn {

/// Which attributes of the clipboard a paste puts on the target clips.
struct PasteAttributeSelection {
    bool effects = true;
    bool colorGrade = true;
    bool transform = true;
    bool audio = true;
    bool speed = true;
    bool speedKeyframes = true;
    bool kenBurns = true;

    bool operator==(const PasteAttributeSelection&) const = default;
};

} // namespace oryn
