#pragma once

#include "Core/Engine/Audio/Effects/AudioEffectCategory.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// One effect of the effects rack: a catalogue entry ("c1" … "c15", off) or an
/// entry of a rack (a fresh UUID, on when added). The name says which processor
/// plays it (see EffectsRackProcessor).
struct AudioEffect {
    QString id;
    QString name;
    AudioEffectCategory category = AudioEffectCategory::utility;
    bool enabled = false;
    QString presetName = QStringLiteral("Default");

    bool operator==(const AudioEffect&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &AudioEffect::id), field("name", &AudioEffect::name),
                          field("category", &AudioEffect::category), field("enabled", &AudioEffect::enabled),
                          field("presetName", &AudioEffect::presetName)};
    }

    /// The fifteen effects the rack offers, in catalogue order.
    static const QList<AudioEffect>& catalogue();
};

} // namespace oryn
