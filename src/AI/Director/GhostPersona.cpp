/*
 * Supplies the fixed set of simulated viewers and converts a persona to JSON, from JSON and to a
 * hash. The conversions go through RecordJson, so a new member has to be listed in the persona's
 * fields() to take part in them.
 */
#include "AI/Director/GhostPersona.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

const QList<GhostPersona>& GhostPersona::builtInPersonas()
{
    // Aggregate initialisation goes by position, so the members' order in the struct matters. The
    // four numbers are retentionBias, pacingSensitivity, visualSensitivity and hookDependency:
    // "speed_watcher" has 0.4, 0.9, 0.7 and 0.95. The list is built once, on first use, and the
    // returned reference stays valid afterwards.
    static const QList<GhostPersona> personas{
        {QStringLiteral("speed_watcher"), QStringLiteral("Speed Watcher"), QStringLiteral("hare"),
         QStringLiteral("#e2a96b"), 0.4, 0.9, 0.7, 0.95},
        {QStringLiteral("deep_diver"), QStringLiteral("Deep Diver"), QStringLiteral("text.book.closed"),
         QStringLiteral("#6ba0e0"), 0.85, 0.2, 0.3, 0.3},
        {QStringLiteral("casual_browser"), QStringLiteral("Casual Browser"), QStringLiteral("hand.wave"),
         QStringLiteral("#7dc998"), 0.5, 0.5, 0.5, 0.7},
        {QStringLiteral("visual_seeker"), QStringLiteral("Visual Seeker"), QStringLiteral("eye"),
         QStringLiteral("#b07ad8"), 0.6, 0.4, 0.95, 0.5},
        {QStringLiteral("personality_fan"), QStringLiteral("Personality Fan"), QStringLiteral("person.fill.checkmark"),
         QStringLiteral("#dc7a6d"), 0.75, 0.3, 0.4, 0.4},
    };
    return personas;
}

size_t qHash(const GhostPersona& persona, size_t seed)
{
    return RecordJson::hash(persona, seed);
}

Json toJson(const GhostPersona& persona)
{
    return RecordJson::write(persona);
}

JsonStatus fromJson(const Json& j, GhostPersona& out)
{
    // Decoded into a local so that a failed read leaves the caller's persona untouched.
    GhostPersona persona;
    if (auto status = RecordJson::read(j, persona); !status)
        return status;
    out = persona;
    return {};
}

} // namespace oryn
