#pragma once

#include "Core/Models/Color/ColorVersion.h"
#include "Core/Models/Color/LUTStack.h"
#include "Core/Models/Color/SecondaryColorCorrection.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The advanced colour state of one clip: its LUT stack and secondary corrections
/// as the clip stores them, and the colour versions saved for it in this editor
/// session (kept beside the document, never written to the project).
struct ClipColorSession {
    LUTStack lutStack = LUTStack::empty();
    QList<SecondaryColorCorrection> secondaries;
    QList<ColorVersion> colorVersions;
    std::optional<QString> activeColorVersionID;

    bool operator==(const ClipColorSession&) const = default;
};

} // namespace oryn
