#pragma once

#include "Core/Models/CodableValue.h"
#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

namespace oryn {

/// The transition at a clip's out point. `type` is an open vocabulary; ids outside
/// the known table are kept and shown by a fallback rule. The editor writes the
/// alignments "centered", "start_on_cut" and "end_on_cut".
struct TransitionEffect {
    QString type;
    qint64 durationFrames = 0;
    QMap<QString, CodableValue> parameters;
    QString alignment = QStringLiteral("centered");

    /// The id the inspector sends to ask for a clip's transition to be removed;
    /// it is never stored.
    static constexpr const char* kRemoveType = "__remove__";

    /// The display name of `type`: the known name, else the id with "_" as spaces
    /// and every word capitalised.
    QString displayName() const;
    /// The name of the symbol that stands for `type`.
    QString sfSymbol() const;

    bool operator==(const TransitionEffect&) const = default;
};

size_t qHash(const TransitionEffect& transition, size_t seed = 0);

Json toJson(const TransitionEffect& transition);
/// All four keys are required.
JsonStatus fromJson(const Json& j, TransitionEffect& out);

} // namespace oryn
