#pragma once

#include "Core/Engine/Audio/TimelineAudioMixError.h"
#include "Core/Models/Audio/APSAudioRole.h"
#include "Core/Models/Audio/APSLoudnessTarget.h"
#include "Core/Models/Audio/AudioEffectChain.h"
#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Audio/AutomationLane.h"
#include "Core/Models/Audio/ChannelRoute.h"

#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace oryn {

class EditorStore;
struct Effect;

/// The mixer edits of the current timeline, each one named undo step through the
/// store (see AudioMixStore: undo, redo, the modified flag, saving and the player
/// follow). A drag passes a merge key (the control's) so that the whole gesture
/// folds into one step. Clip edits (chain, routing, detached audio) are ordinary
/// timeline steps.
///
/// Every edit returns whether a step was recorded: nothing is recorded without a
/// current timeline, for an id that names nothing, for a value that is not a finite
/// number, or when the value is already set. Levels are clamped to the ranges the
/// controls offer: bus faders 0…2, the master fader 0…1.5, sends 0…2 (linear),
/// ceilings -6…0 dBFS, pans -1…+1.
///
/// Routing edits (outputs and sends) refuse a change that would close a loop and
/// say which buses form it.
namespace AudioMixEdits {

/// The mixer of the current timeline (the defaults without a timeline or a stored mixer).
AudioPostModel mixer(EditorStore& store);

/// Applies `change` to the current timeline's mixer as the step `name`; `change`
/// returns false to refuse. The building block of the edits below.
bool edit(EditorStore& store, const QString& name, const std::function<bool(AudioPostModel&)>& change,
          const QString& mergeKey = {});

bool setBusVolume(EditorStore& store, const QString& busID, double volume, const QString& mergeKey = {});
bool setBusPan(EditorStore& store, const QString& busID, double pan, const QString& mergeKey = {});
bool setBusMuted(EditorStore& store, const QString& busID, bool muted);
bool setBusSoloed(EditorStore& store, const QString& busID, bool soloed);
/// Solos exactly this bus; an id that names no bus clears every solo.
bool soloOnlyBus(EditorStore& store, const QString& busID);
bool renameBus(EditorStore& store, const QString& busID, const QString& name);
bool setBusRoles(EditorStore& store, const QString& busID, const QList<APSAudioRole>& roles,
                 const QList<QString>& customRoles);
/// Appends a bus gathering no role yet; returns its id (empty when nothing was added).
QString addBus(EditorStore& store, const QString& name);
/// Removes the bus with the sends to it, the outputs naming it and its automation.
bool removeBus(EditorStore& store, const QString& busID);
/// None sends the bus to the master.
std::expected<bool, TimelineAudioMixError> setBusOutput(EditorStore& store, const QString& busID,
                                                        const std::optional<QString>& outputBusID);
/// Returns the new send's id.
std::expected<QString, TimelineAudioMixError> addSend(EditorStore& store, const QString& busID,
                                                      const QString& targetBusID, double level, bool preFader);
bool removeSend(EditorStore& store, const QString& busID, const QString& sendID);
bool setSendLevel(EditorStore& store, const QString& busID, const QString& sendID, double level,
                  const QString& mergeKey = {});
bool setSendPreFader(EditorStore& store, const QString& busID, const QString& sendID, bool preFader);
bool setBusChain(EditorStore& store, const QString& busID, const QList<Effect>& chain);
bool setBusLimiter(EditorStore& store, const QString& busID, bool enabled, double ceiling,
                   const QString& mergeKey = {});

bool setMasterVolume(EditorStore& store, double volume, const QString& mergeKey = {});
bool setLoudnessTarget(EditorStore& store, APSLoudnessTarget target);
bool setMasterLimiter(EditorStore& store, bool enabled, double ceiling, const QString& mergeKey = {});

/// The automation of `key` (a bus id, "master" or a clip id); an empty list removes it.
bool setAutomationLanes(EditorStore& store, const QString& key, const QList<AutomationLane>& lanes,
                        const QString& mergeKey = {});

/// The clip's effect chain ("Audio Effect Chain"); an empty chain removes it.
bool setClipEffectChain(EditorStore& store, const QString& clipID, const AudioEffectChain& chain,
                        const QString& mergeKey = {});
/// The clip's per-channel routing ("Channel Routing"); an empty list plays the
/// clip's channels as the file holds them.
bool setClipChannelRouting(EditorStore& store, const QString& clipID, const QList<ChannelRoute>& routes);

/// Detached audio (see DetachedAudioEdits): "Re-attach Audio", "Enable Detached
/// Audio" / "Disable Detached Audio" and "Detached Audio Volume".
bool reattachDetachedAudio(EditorStore& store, const QString& audioClipID);
bool setDetachedAudioEnabled(EditorStore& store, const QString& audioClipID, bool enabled);
bool setDetachedAudioVolume(EditorStore& store, const QString& audioClipID, double volumeDB,
                            const QString& mergeKey = {});

} // namespace AudioMixEdits

} // namespace oryn
