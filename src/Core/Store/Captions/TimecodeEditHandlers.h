#pragma once

#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
struct CountdownLeaderSettings;
struct TimecodeBurnInSettings;
struct TimecodeOverlayConfig;

/// What a timecode handler reports through the editor's status banner.
struct TimecodeEditStatus {
    QString message;
    /// The edit was refused (the banner's blocked tone); otherwise it was applied
    /// (success tone) and the panel that asked for it may close.
    bool blocked = false;

    bool operator==(const TimecodeEditStatus&) const = default;
};

/// The editor's handlers behind the timecode panels. Each records at most one undo
/// step through the store. None means nothing happened and nothing is to be said
/// (no current timeline); the panel then stays open.
///
/// A burn-in or overlay needs a selected clip of the current timeline: without one
/// the handler records nothing and reports a blocked status, so the history never
/// holds a step that changed nothing and the banner never claims an edit that did
/// not happen.
namespace TimecodeEditHandlers {

inline constexpr const char* kBurnInStepName = "Timecode Burn-In";
inline constexpr const char* kOverlayStepName = "Timecode Generator Overlay";
inline constexpr const char* kLeaderStepName = "Insert Countdown Leader";

std::optional<TimecodeEditStatus> applyBurnIn(EditorStore& store, const TimecodeBurnInSettings& settings);
std::optional<TimecodeEditStatus> applyOverlay(EditorStore& store, const TimecodeOverlayConfig& config);
/// Puts the leader in front of the current timeline and moves its clips, markers
/// and the store's beat frames later by the leader's length. `settings.enabled` is
/// not consulted.
std::optional<TimecodeEditStatus> insertCountdownLeader(EditorStore& store, const CountdownLeaderSettings& settings);

} // namespace TimecodeEditHandlers

} // namespace oryn
