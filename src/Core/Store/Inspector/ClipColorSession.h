#pragma once

#include "Core/Models/ColorVersion.h"
#include "Core/Models/LUTStack.h"
#include "Core/Models/SecondaryColorCorrection.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The advanced colour state of one clip for the editor session: its LUT stack,
/// secondary corrections and saved colour versions. Kept beside the document, not
/// in it, and never written to the project.
struct ClipColorSession {
    LUTStack lutStack = LUTStack::empty();
    QList<SecondaryColorCorrection> secondaries;
    QList<ColorVersion> colorVersions;
    std::optional<QString> activeColorVersionID;

    bool operator==(const ClipColorSession&) const = default;
};

} // namespace oryn
