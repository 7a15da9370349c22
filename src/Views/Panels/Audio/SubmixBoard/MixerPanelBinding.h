#pragma once

#include "Core/Models/Audio/AudioPostModel.h"

#include <QString>

#include <functional>

namespace oryn {

class AudioMeterTap;
class EditorStore;

/// How the mixer views (the submix board and the bus panel) reach the current
/// timeline's mixer: they read it whole, hand every change back as one named undo
/// step (a fader drag passes one merge key for all its moves, so it is one step), and
/// meter each bus from its tap. The host connects the mixer's change notice to the
/// view's `sync()`.
struct MixerPanelBinding {
    std::function<AudioPostModel()> mixer;
    std::function<void(const QString& stepName, const AudioPostModel& next, const QString& mergeKey)> edit;
    /// The tap after a bus's fader, by bus id; "master" for the master. Null: the bus
    /// shows no meter.
    std::function<AudioMeterTap*(const QString& busID)> tap;

    /// The binding to the current timeline's mixer of `store` (see AudioMixStore),
    /// metered from what the editor plays (MixMeterTaps::shared).
    static MixerPanelBinding forStore(EditorStore& store);
};

} // namespace oryn
