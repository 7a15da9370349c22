#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// One simulated viewer of the audience ghosts: how patient it is and how strongly
/// pacing, pictures and the opening hook move it. Identified by `id`.
struct GhostPersona {
    QString id;
    QString name;
    /// A system symbol's name, shown beside the persona.
    QString icon;
    /// "#rrggbb".
    QString color;
    /// Patience: the higher, the slower attention decays and the higher its floor.
    double retentionBias = 0;
    double pacingSensitivity = 0;
    double visualSensitivity = 0;
    /// Weight of the weak-hook penalty in the opening tenth.
    double hookDependency = 0;

    /// The five built-in viewers, in the order they are simulated and listed.
    static const QList<GhostPersona>& builtInPersonas();

    static constexpr auto fields()
    {
        return std::tuple{field("id", &GhostPersona::id),
                          field("name", &GhostPersona::name),
                          field("icon", &GhostPersona::icon),
                          field("color", &GhostPersona::color),
                          field("retentionBias", &GhostPersona::retentionBias),
                          field("pacingSensitivity", &GhostPersona::pacingSensitivity),
                          field("visualSensitivity", &GhostPersona::visualSensitivity),
                          field("hookDependency", &GhostPersona::hookDependency)};
    }
    bool operator==(const GhostPersona&) const = default;
};

size_t qHash(const GhostPersona& persona, size_t seed = 0);

Json toJson(const GhostPersona& persona);
/// All eight keys are required.
JsonStatus fromJson(const Json& j, GhostPersona& out);

} // namespace oryn
