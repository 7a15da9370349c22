#pragma once

#include "Core/Models/Audio/AutomationLane.h"
#include "Core/Models/Audio/MasterBus.h"
#include "Core/Models/Audio/SubmixBus.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>

namespace oryn {

/// The mixer of one timeline: its submix buses and its master. A timeline
/// without a stored mixer has `defaults()`: Dialogue (dialogue, narration) at 1.0,
/// Music (music, ambience) at 0.8 and Effects (effects) at 1.0.
struct AudioPostModel {
    QList<SubmixBus> buses;
    MasterBus masterBus;
    /// Automation by what it moves: a bus id, "master", or a clip id.
    QMap<QString, QList<AutomationLane>> automationLanes;

    static AudioPostModel defaults();
    const SubmixBus* bus(const QString& id) const;

    bool operator==(const AudioPostModel&) const = default;
};

Json toJson(const AudioPostModel& model);
/// Strict: a document that does not decode fails as a whole (the caller falls
/// back to the defaults and logs it).
JsonStatus fromJson(const Json& j, AudioPostModel& out);

} // namespace oryn
