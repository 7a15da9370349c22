#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QString>

#include <optional>

namespace oryn {

struct CountdownLeaderSettings;
struct TimecodeBurnInSettings;
struct TimecodeOverlayConfig;

/// The timeline edits behind the timecode panels, as pure functions on values.
///
/// The burn-in and the overlay are stored on a clip as one effect each, whose
/// parameters are the settings' JSON members (text as strings, numbers as doubles,
/// Booleans as Booleans); applying again replaces the parameters of the first such
/// effect instead of stacking a second one.
///
/// The countdown leader goes in front of everything:
///
///     [A@0 (60)][B@60 (30)]  markers {10, 70}  connected C@20
///       ->  [Leader@0 (L)][A@L (60)][B@L+60 (30)]  markers {L+10, L+70}  C@L+20
///
/// Markers and connected clips move with the storyline so nothing loses its place.
namespace TimecodeEffectEdits {

inline constexpr EffectType kBurnInType = EffectTypeName::timecodeBurnIn;
inline constexpr EffectType kOverlayType = EffectTypeName::timecodeOverlay;
inline constexpr EffectType kLeaderType = EffectTypeName::countdownLeader;
inline constexpr const char* kLeaderRole = "leader";

/// The settings as effect parameters.
QMap<QString, CodableValue> parameters(const TimecodeBurnInSettings& settings);
QMap<QString, CodableValue> parameters(const TimecodeOverlayConfig& config);

/// The settings an effect's parameters hold, or none when they do not read back.
std::optional<TimecodeBurnInSettings> burnInSettings(const Effect& effect);
std::optional<TimecodeOverlayConfig> overlayConfig(const Effect& effect);

/// The timeline with the burn-in on clip `clipID` (storyline first, then connected
/// clips); none when no clip has that id.
std::optional<Timeline> withBurnIn(const Timeline& timeline, const QString& clipID,
                                   const TimecodeBurnInSettings& settings);
/// The same for an overlay.
std::optional<Timeline> withOverlay(const Timeline& timeline, const QString& clipID,
                                    const TimecodeOverlayConfig& config);

/// Frames a leader of `durationSeconds` takes at the timeline's rate (whole frames,
/// truncated; 0 for a duration below one frame). Never overflows.
qint64 leaderLengthFrames(const Timeline& timeline, qint64 durationSeconds);

/// The timeline with a leader clip of `lengthFrames` first in the storyline, and
/// everything else `lengthFrames` later. `clipID` and `effectID` name the new clip
/// and its effect.
Timeline withCountdownLeader(const Timeline& timeline, const CountdownLeaderSettings& settings, qint64 lengthFrames,
                             const QString& clipID, const QString& effectID);

} // namespace TimecodeEffectEdits

} // namespace oryn
