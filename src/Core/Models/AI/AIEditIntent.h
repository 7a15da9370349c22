#pragma once

#include "Core/Models/AI/AIEditType.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One AI edit as a caller asks the timeline agent for it: its name (the undo
/// step's), the text it came from, the clips it is restricted to, what to do, and
/// whether protected ranges are kept out of it.
struct AIEditIntent {
    QString humanReadableName;
    std::optional<QString> naturalLanguageQuery;
    std::optional<QList<QString>> targetClipIDs;
    AIEditType editType;
    bool respectProtectedRegions = true;

    bool operator==(const AIEditIntent&) const = default;
};

} // namespace oryn
