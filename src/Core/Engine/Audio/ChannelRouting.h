#pragma once

#include "Core/Models/Audio/ChannelRoute.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QList>

#include <optional>
#include <vector>

namespace oryn {

/// A clip's per-channel routing travels on the clip as one effect of type
/// "audio_channel_routing" whose parameter "routes" is an array of objects
/// {"id", "name", "sourceChannel", "outputChannel", "role", "volumeDB", "pan",
/// "enabled"}, so copy, paste and undo carry it.
namespace ChannelRouting {

inline constexpr EffectType kEffectType = EffectTypeName::audioChannelRouting;

/// The routes a clip's effects carry; none when the clip has no routing.
QList<ChannelRoute> routesOf(const QList<Effect>& effects);
/// The effects with `routes` in place of the routing effect; an empty list removes it.
QList<Effect> withRoutes(QList<Effect> effects, const QList<ChannelRoute>& routes);

/// The routes a source of `channelCount` channels starts with: each channel to
/// the output of its number, enabled at unity, panned where its layout puts it
/// (stereo left/right; 5.1 FL FR C LFE SL SR; mono and odd channels centred; the
/// LFE starts disabled), role "mixed".
QList<ChannelRoute> defaultRoutes(qint64 channelCount);

/// The stereo matrix the routes make of `channelCount` source channels, row-major
/// [output L/R][input]: enabled routes whose role is `role` (all roles when none)
/// add their gain, balanced by pan. Channels beyond the source are ignored.
std::vector<double> matrix(const QList<ChannelRoute>& routes, int channelCount,
                           std::optional<ChannelAudioRole> role = std::nullopt);

/// The stereo matrix of a clip's channel configuration (same layout as `matrix`):
/// "dual_mono" channel 1 left and 2 right; "left_only" / "right_only" that channel
/// on both sides; "surround_51" the ITU downmix (L = FL + 0.7071 C + 0.7071 SL,
/// R = FR + 0.7071 C + 0.7071 SR, LFE left out). Empty (the file as it is, wider
/// layouts folded by the standard downmix) for "stereo", an unknown value, none, or
/// a source without the channels the configuration names.
std::vector<double> configurationMatrix(const std::optional<QString>& config, int channelCount);

} // namespace ChannelRouting

} // namespace oryn
