/*
 * Turns mixer and clip changes into named timeline steps. Bus, send, master and automation edits
 * pass a callback through busEdit or edit to AudioMixStore, and the callback returns false to
 * refuse. Clip edits and detached audio edits instead build a changed copy of the current timeline
 * and hand it with the original to commit, which runs a snapshot command on the store. The
 * functions hold no state of their own, so each starts from what the store currently gives.
 * Numbers are mostly checked for being finite before an edit begins, and levels are then clamped
 * inside the callback.
 */
#include "Core/Store/Audio/AudioMixEdits.h"

#include "Core/Engine/Audio/AudioEffectChainCodec.h"
#include "Core/Engine/Audio/ChannelRouting.h"
#include "Core/Engine/Audio/DetachedAudioEdits.h"
#include "Core/Engine/Audio/MixBusGraph.h"
#include "Core/Engine/Audio/TimelineAudioMixSettings.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn::AudioMixEdits {

namespace {

// Upper ends of the faders as gain factors: 2.0 is about +6 dB and 1.5 about +3.5 dB. The lower
// end, 0, is written at each clamp.
constexpr double kBusVolumeMax = 2.0;
constexpr double kMasterVolumeMax = 1.5;
constexpr double kSendLevelMax = 2.0;

/// Records `after` in place of the current timeline as the step `name`; whether
/// a step was recorded or folded.
bool commit(EditorStore& store, const QString& name, const Timeline& before, const Timeline& after,
            const QString& mergeKey)
{
    // Equal timelines stop here, so a change that altered nothing leaves no empty undo step.
    if (after == before)
        return false;
    // The count is read before execute so that the comparison afterwards tells whether the store
    // took the command, including when it was folded into an earlier step.
    const qint64 count = store.mutationCount();
    store.execute(std::make_shared<const TimelineSnapshotCommand>(name, before, after, false), mergeKey);
    return store.mutationCount() != count;
}

// The pointer leads into `model` itself, so writing through it edits that model. Adding or
// removing buses can invalidate it; null means no bus has the id.
SubmixBus* busIn(AudioPostModel& model, const QString& id)
{
    for (SubmixBus& bus : model.buses) {
        if (bus.id == id)
            return &bus;
    }
    return nullptr;
}

// Searches this one bus, so a send is addressed by bus id and send id together. The pointer holds
// until `sends` is changed.
APSBusSend* sendIn(SubmixBus& bus, const QString& id)
{
    for (APSBusSend& send : bus.sends) {
        if (send.id == id)
            return &send;
    }
    return nullptr;
}

// Checks routing by trying to build the mix graph with default settings and throwing the graph
// away; only its error matters. Call it after the change has been made in `model`, since it judges
// the routing as it stands there.
std::optional<TimelineAudioMixError> loopIn(const AudioPostModel& model)
{
    auto graph = MixBusGraph::make(model, TimelineAudioMixSettings{});
    if (graph)
        return std::nullopt;
    return graph.error();
}

// Needed before std::clamp, which returns NaN unchanged because its comparisons with NaN are
// false, and which would turn an infinity into a range end as if it had been asked for.
bool finite(double v)
{
    return std::isfinite(v);
}

/// A bus edit: `change` on the named bus.
bool busEdit(EditorStore& store, const QString& name, const QString& busID,
             const std::function<bool(SubmixBus&)>& change, const QString& mergeKey = {})
{
    // An unknown bus makes the callback return false before `change` runs, so the edits built on
    // this need no lookup or null check of their own.
    return edit(
        store, name,
        [&](AudioPostModel& model) {
            SubmixBus* bus = busIn(model, busID);
            return bus && change(*bus);
        },
        mergeKey);
}

// Changes a copy of the timeline and commits both versions. The clip is looked up first, so an
// unknown id ends here with false and `change` is not called.
bool clipEdit(EditorStore& store, const QString& name, const QString& clipID, const std::function<void(Clip&)>& change,
              const QString& mergeKey = {})
{
    const auto before = store.currentTimeline();
    if (!before || !findClip(*before, clipID))
        return false;
    // `before` has to stay as it was, because commit compares the two and the snapshot command is
    // given both.
    Timeline after = *before;
    mutateClip(after, clipID, change);
    return commit(store, name, *before, after, mergeKey);
}

} // namespace

AudioPostModel mixer(EditorStore& store)
{
    return AudioMixStore::of(store).mixer();
}

// The common path for mixer edits, also reached by busEdit above through the header's declaration.
// The change runs as a callback, so lambdas that capture by reference rely on it being called
// before this returns.
bool edit(EditorStore& store, const QString& name, const std::function<bool(AudioPostModel&)>& change,
          const QString& mergeKey)
{
    return AudioMixStore::of(store).edit(name, change, mergeKey);
}

bool setBusVolume(EditorStore& store, const QString& busID, double volume, const QString& mergeKey)
{
    if (!finite(volume))
        return false;
    return busEdit(
        store, QStringLiteral("Bus Volume"), busID,
        [&](SubmixBus& bus) {
            // Out-of-range input is pulled in, not refused: 2.5 is stored as 2.0 and -1 as 0.
            bus.volume = std::clamp(volume, 0.0, kBusVolumeMax);
            return true;
        },
        mergeKey);
}

bool setBusPan(EditorStore& store, const QString& busID, double pan, const QString& mergeKey)
{
    if (!finite(pan))
        return false;
    return busEdit(
        store, QStringLiteral("Bus Pan"), busID,
        [&](SubmixBus& bus) {
            // -1 and +1 are the two ends and 0 the middle, so 1.7 is stored as 1.
            bus.pan = std::clamp(pan, -1.0, 1.0);
            return true;
        },
        mergeKey);
}

bool setBusMuted(EditorStore& store, const QString& busID, bool muted)
{
    // The step's name follows the new state, so the undo history tells muting from unmuting.
    return busEdit(store, muted ? QStringLiteral("Mute Bus") : QStringLiteral("Unmute Bus"), busID,
                   [&](SubmixBus& bus) {
                       bus.muted = muted;
                       return true;
                   });
}

bool setBusSoloed(EditorStore& store, const QString& busID, bool soloed)
{
    return busEdit(store, soloed ? QStringLiteral("Solo Bus") : QStringLiteral("Unsolo Bus"), busID,
                   [&](SubmixBus& bus) {
                       bus.soloed = soloed;
                       return true;
                   });
}

bool soloOnlyBus(EditorStore& store, const QString& busID)
{
    // Sets the flag on all buses within one edit, so a single undo brings back the whole earlier
    // solo selection.
    return edit(store, QStringLiteral("Solo Bus"), [&](AudioPostModel& model) {
        for (SubmixBus& bus : model.buses)
            bus.soloed = bus.id == busID;
        return true;
    });
}

bool renameBus(EditorStore& store, const QString& busID, const QString& name)
{
    // Surrounding spaces are dropped before the test, so a name of spaces alone is refused and "
    // Drums " is stored as "Drums". Two buses may end up with the same name, since buses are found
    // by id.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    return busEdit(store, QStringLiteral("Rename Bus"), busID, [&](SubmixBus& bus) {
        bus.name = trimmed;
        return true;
    });
}

bool setBusRoles(EditorStore& store, const QString& busID, const QList<APSAudioRole>& roles,
                 const QList<QString>& customRoles)
{
    // Both lists are replaced as a whole. A caller adding one role must pass the existing ones
    // too, and an empty list clears that kind.
    return busEdit(store, QStringLiteral("Bus Roles"), busID, [&](SubmixBus& bus) {
        bus.roles = roles;
        bus.customRoles = customRoles;
        return true;
    });
}

QString addBus(EditorStore& store, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Made outside the callback so that the same id can be returned once the edit has been
    // recorded.
    const QString id = newUuidString();
    const bool added = edit(store, QStringLiteral("Add Bus"), [&](AudioPostModel& model) {
        SubmixBus bus;
        bus.id = id;
        bus.name = trimmed;
        model.buses.append(bus);
        return true;
    });
    return added ? id : QString();
}

// Removes the bus and cleans up what refers to it in one step, so undo restores the routing along
// with the bus.
bool removeBus(EditorStore& store, const QString& busID)
{
    return edit(store, QStringLiteral("Remove Bus"), [&](AudioPostModel& model) {
        const qsizetype removed = model.buses.removeIf([&](const SubmixBus& bus) { return bus.id == busID; });
        // Refuses before touching sends or lanes when no bus had this id.
        if (removed == 0)
            return false;
        // The remaining buses must not keep the removed id. If A put out to B and also sent to B,
        // removing B deletes A's send and clears A's output, which routes A to the master.
        for (SubmixBus& bus : model.buses) {
            bus.sends.removeIf([&](const APSBusSend& send) { return send.targetBusID == busID; });
            if (bus.outputBusID == busID)
                bus.outputBusID.reset();
        }
        // Lanes are stored in the model under the bus id, not in the bus, so erasing the bus alone
        // would leave them behind.
        model.automationLanes.remove(busID);
        return true;
    });
}

// There are three outcomes: an error when the graph cannot be built, false when nothing was
// recorded (such as an unknown bus or target), and true for a recorded step.
std::expected<bool, TimelineAudioMixError> setBusOutput(EditorStore& store, const QString& busID,
                                                        const std::optional<QString>& outputBusID)
{
    // The callback can only answer yes or no, so the reason for a refusal is carried out through
    // this variable.
    std::optional<TimelineAudioMixError> refused;
    const bool recorded = edit(store, QStringLiteral("Bus Output"), [&](AudioPostModel& model) {
        SubmixBus* bus = busIn(model, busID);
        if (!bus || (outputBusID && !busIn(model, *outputBusID)))
            return false;
        // The new output is written first because loopIn examines the changed model. If it reports
        // an error, the callback returns false and the edit is refused.
        bus->outputBusID = outputBusID;
        refused = loopIn(model);
        return !refused;
    });
    if (refused)
        return std::unexpected(*refused);
    return recorded;
}

// An empty id without an error means that no send was added: the level was not finite, a bus was
// not found, or the edit was not recorded. Callers have to check for that as well as for the
// error.
std::expected<QString, TimelineAudioMixError> addSend(EditorStore& store, const QString& busID,
                                                      const QString& targetBusID, double level, bool preFader)
{
    if (!finite(level))
        return QString();
    // The send is tried out on a copy of the mixer, so a refused loop returns its error before any
    // edit is started.
    AudioPostModel model = mixer(store);
    SubmixBus* bus = busIn(model, busID);
    if (!bus || !busIn(model, targetBusID))
        return QString();
    APSBusSend send;
    send.id = newUuidString();
    send.targetBusID = targetBusID;
    send.sendLevel = std::clamp(level, 0.0, kSendLevelMax);
    send.preFader = preFader;
    // `bus` points into the copy, so this append is what loopIn sees next.
    bus->sends.append(send);
    if (auto loop = loopIn(model))
        return std::unexpected(*loop);
    const bool added = edit(store, QStringLiteral("Add Send"), [&](AudioPostModel& m) {
        // Replaces the whole mixer with the checked copy. Anything that changed the mixer between
        // taking the copy and this edit would be overwritten, so keep the two close together.
        m = model;
        return true;
    });
    return added ? send.id : QString();
}

bool removeSend(EditorStore& store, const QString& busID, const QString& sendID)
{
    return busEdit(store, QStringLiteral("Remove Send"), busID, [&](SubmixBus& bus) {
        // The number of removed sends decides: with none, the callback refuses and no step is
        // recorded.
        return bus.sends.removeIf([&](const APSBusSend& send) { return send.id == sendID; }) > 0;
    });
}

bool setSendLevel(EditorStore& store, const QString& busID, const QString& sendID, double level,
                  const QString& mergeKey)
{
    if (!finite(level))
        return false;
    return busEdit(
        store, QStringLiteral("Send Level"), busID,
        [&](SubmixBus& bus) {
            // The bus may exist without this send, so a second lookup is needed; a missing send
            // refuses the edit.
            APSBusSend* send = sendIn(bus, sendID);
            if (!send)
                return false;
            send->sendLevel = std::clamp(level, 0.0, kSendLevelMax);
            return true;
        },
        mergeKey);
}

bool setSendPreFader(EditorStore& store, const QString& busID, const QString& sendID, bool preFader)
{
    // Alters where the send is taken from and leaves its level and target alone. As with the
    // level, an unknown send refuses the edit.
    return busEdit(store, preFader ? QStringLiteral("Pre-Fader Send") : QStringLiteral("Post-Fader Send"), busID,
                   [&](SubmixBus& bus) {
                       APSBusSend* send = sendIn(bus, sendID);
                       if (!send)
                           return false;
                       send->preFader = preFader;
                       return true;
                   });
}

bool setBusChain(EditorStore& store, const QString& busID, const QList<Effect>& chain)
{
    // The given list takes the place of the whole chain, so effects left out of it are gone from
    // the bus until undo.
    return busEdit(store, QStringLiteral("Bus Effects"), busID, [&](SubmixBus& bus) {
        bus.chain = chain;
        return true;
    });
}

// Switch and ceiling are written together in one step, so a caller changing one passes the current
// value of the other. A ceiling that is not finite refuses the edit even when `enabled` is false.
bool setBusLimiter(EditorStore& store, const QString& busID, bool enabled, double ceiling, const QString& mergeKey)
{
    if (!finite(ceiling))
        return false;
    return busEdit(
        store, QStringLiteral("Bus Limiter"), busID,
        [&](SubmixBus& bus) {
            bus.limiterEnabled = enabled;
            // In dB, unlike the faders: -9 is stored as -6 and +3 as 0.
            bus.limiterCeiling = std::clamp(ceiling, -6.0, 0.0);
            return true;
        },
        mergeKey);
}

bool setMasterVolume(EditorStore& store, double volume, const QString& mergeKey)
{
    if (!finite(volume))
        return false;
    return edit(
        store, QStringLiteral("Master Volume"),
        [&](AudioPostModel& model) {
            // The master's range ends lower than a bus's, so 2.0 becomes 1.5 here but stays 2.0 on
            // a bus.
            model.masterBus.volume = std::clamp(volume, 0.0, kMasterVolumeMax);
            return true;
        },
        mergeKey);
}

bool setLoudnessTarget(EditorStore& store, APSLoudnessTarget target)
{
    return edit(store, QStringLiteral("Loudness Target"), [&](AudioPostModel& model) {
        model.masterBus.loudnessTarget = target;
        return true;
    });
}

bool setMasterLimiter(EditorStore& store, bool enabled, double ceiling, const QString& mergeKey)
{
    if (!finite(ceiling))
        return false;
    return edit(
        store, QStringLiteral("Master Limiter"),
        [&](AudioPostModel& model) {
            // Follows the same rules as setBusLimiter, on the master.
            model.masterBus.limiterEnabled = enabled;
            model.masterBus.limiterCeiling = std::clamp(ceiling, -6.0, 0.0);
            return true;
        },
        mergeKey);
}

// Replaces all lanes of `key` at once. The key only has to be non-empty; it is not compared with
// the existing buses or clips.
bool setAutomationLanes(EditorStore& store, const QString& key, const QList<AutomationLane>& lanes,
                        const QString& mergeKey)
{
    if (key.isEmpty())
        return false;
    // Checked in full before the edit, so one bad keyframe refuses the whole list and no part of
    // it is stored. Values are not clamped here.
    for (const AutomationLane& lane : lanes) {
        for (const AutomationKeyframe& k : lane.keyframes) {
            if (!finite(k.value))
                return false;
        }
    }
    return edit(
        store, QStringLiteral("Automation"),
        [&](AudioPostModel& model) {
            // An empty list removes the entry, so that "no automation" is stored in one way and
            // not also as a key with an empty list.
            if (lanes.isEmpty())
                model.automationLanes.remove(key);
            else
                model.automationLanes.insert(key, lanes);
            return true;
        },
        mergeKey);
}

bool setClipEffectChain(EditorStore& store, const QString& clipID, const AudioEffectChain& chain,
                        const QString& mergeKey)
{
    // One parameter that is not finite in any node refuses the whole chain.
    for (const AudioEffectNode& node : chain.nodes) {
        for (const double v : node.parameters) {
            if (!finite(v))
                return false;
        }
    }
    return clipEdit(
        store, QStringLiteral("Audio Effect Chain"), clipID,
        [&](Clip& clip) {
            // The chain lives within the clip's effects list, so the codec gets the current list
            // and its result replaces it. The right side is evaluated before editDetails() is
            // called.
            clip.editDetails().effects = AudioEffectChainCodec::withChain(clip.details().effects, chain);
        },
        mergeKey);
}

bool setClipChannelRouting(EditorStore& store, const QString& clipID, const QList<ChannelRoute>& routes)
{
    // Gains and pans are tested for being finite but not clamped, so the values go on to
    // ChannelRouting as given.
    for (const ChannelRoute& route : routes) {
        if (!finite(route.volumeDB) || !finite(route.pan))
            return false;
    }
    return clipEdit(store, QStringLiteral("Channel Routing"), clipID, [&](Clip& clip) {
        clip.editDetails().effects = ChannelRouting::withRoutes(clip.details().effects, routes);
    });
}

namespace {

// Like clipEdit, but `change` returns a complete new timeline, or none to refuse. The engine
// function finds the clip itself, so no lookup happens here.
bool detachedEdit(EditorStore& store, const QString& name,
                  const std::function<std::optional<Timeline>(const Timeline&)>& change, const QString& mergeKey = {})
{
    const auto before = store.currentTimeline();
    if (!before)
        return false;
    const auto after = change(*before);
    // A refused change ends at the first operand, so commit is not called and `after` is not read
    // while empty.
    return after && commit(store, name, *before, *after, mergeKey);
}

} // namespace

bool reattachDetachedAudio(EditorStore& store, const QString& audioClipID)
{
    return detachedEdit(store, QStringLiteral("Re-attach Audio"),
                        [&](const Timeline& t) { return DetachedAudioEdits::reattach(t, audioClipID); });
}

bool setDetachedAudioEnabled(EditorStore& store, const QString& audioClipID, bool enabled)
{
    return detachedEdit(store,
                        enabled ? QStringLiteral("Enable Detached Audio") : QStringLiteral("Disable Detached Audio"),
                        [&](const Timeline& t) { return DetachedAudioEdits::setEnabled(t, audioClipID, enabled); });
}

bool setDetachedAudioVolume(EditorStore& store, const QString& audioClipID, double volumeDB, const QString& mergeKey)
{
    // The level is in dB, unlike the linear bus faders, and is passed on to DetachedAudioEdits
    // without a clamp here.
    return detachedEdit(
        store, QStringLiteral("Detached Audio Volume"),
        [&](const Timeline& t) { return DetachedAudioEdits::setVolumeDB(t, audioClipID, volumeDB); }, mergeKey);
}

} // namespace oryn::AudioMixEdits
