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

    /// A readable name over `payload`: no query, no target clips, protected regions respected.
    static AIEditIntent named(const QString& name, AIEditType::Payload payload)
    {
        AIEditIntent made;
        made.humanReadableName = name;
        made.editType.payload = std::move(payload);
        made.respectProtectedRegions = true;
        return made;
    }

    bool operator==(const AIEditIntent&) const = default;
};

} // namespace oryn
