#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// A clip's effect stack saved under a name, to be added to other clips.
///
/// JSON: {"id", "name", "effects"}.
struct EffectPreset {
    QString id;
    QString name;
    QList<Effect> effects;

    bool operator==(const EffectPreset&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &EffectPreset::id), field("name", &EffectPreset::name),
                          field("effects", &EffectPreset::effects)};
    }
};

Json toJson(const EffectPreset& preset);
/// All three keys are required; other keys are ignored.
JsonStatus fromJson(const Json& j, EffectPreset& out);

} // namespace oryn
