#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// The panel geometry one layout mode of the editor window overrides. Stored
/// inside a project's setup record; the system carries the values unchanged.
struct ModeLayoutOverrideSnapshot {
    double mediaPanelWidth = 0;
    double controlsPanelWidth = 0;
    double timelinePanelHeight = 0;
    double timelineWidthRatio = 0;
    QString timelineAnchorMode;

    bool operator==(const ModeLayoutOverrideSnapshot&) const = default;
};

Json toJson(const ModeLayoutOverrideSnapshot& value);
JsonStatus fromJson(const Json& j, ModeLayoutOverrideSnapshot& out);

} // namespace oryn
