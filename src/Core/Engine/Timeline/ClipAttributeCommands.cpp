/*
 * Builds undo steps that each change one attribute of one clip. A constructor works out the step's
 * name and an edited copy of the timeline, then hands both to the snapshot base class along with
 * the timeline it was given, which stays untouched. Where an argument can mean "clear", the name
 * and the stored value mostly go through the same small check, so that the two agree. Speed is the
 * one attribute here that also changes another field, the clip's duration.
 */
#include "Core/Engine/Timeline/RenameClipCommand.h"
#include "Core/Engine/Timeline/SetClipColorLabelCommand.h"
#include "Core/Engine/Timeline/SetClipNotesCommand.h"
#include "Core/Engine/Timeline/SetClipRatingCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetClipTitleTextCommand.h"
#include "Core/Engine/Timeline/ToggleClipLockedCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Engine/Timeline/UpdateClipEnabledCommand.h"
#include "Core/Engine/Timeline/UpdateClipSemanticRoleCommand.h"
#include "Core/Engine/Timeline/UpdateClipTransformCommand.h"
#include "Core/Models/TextCase.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Platform/Foundation/CountText.h"

#include <cmath>
#include <limits>

namespace oryn {

// Undoable edits of one clip's own attributes. Each edits the clip found by the
// lookup rule (storyline first) and nothing else: no other clip, no list order,
// no timeline length. A clip id that matches nothing gives after == before, with
// the name still computed from the arguments.

namespace {

// The one shape of every command here: copy, change the found clip, keep the rest.
template <class Update>
Timeline withClip(Timeline timeline, const QString& clipID, Update&& update)
{
    // The timeline came in by value, so this edits a private copy and the caller's timeline can
    // still serve as the "before" state. When the id matches nothing, the copy goes back
    // unchanged.
    mutateClip(timeline, clipID, std::forward<Update>(update));
    return timeline;
}

// Treats empty text as absent, so a cleared text field and a missing value end up stored the same
// way.
std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// Ratings start at 1: 0 and negative numbers mean "no rating". There is no upper limit here, so 7
// stays 7.
std::optional<qint64> validRating(std::optional<qint64> rating)
{
    return rating && *rating >= 1 ? rating : std::nullopt;
}

QString roleName(const std::optional<QString>& role)
{
    // The same check decides what is stored, so a role that is empty text both clears the role and
    // reads "Clear Role".
    const auto given = nonEmpty(role);
    return given ? QStringLiteral("Assign Role: ") + TextCase::capitalizedWords(*given) : QStringLiteral("Clear Role");
}

QString ratingName(std::optional<qint64> rating)
{
    // Goes through validRating like the stored value does: a rating of 0 is named as a clear
    // because it is stored as none.
    const auto given = validRating(rating);
    return given ? QStringLiteral("Rate Clip: ") + CountText::of(*given, u"Star") : QStringLiteral("Clear Clip Rating");
}

// The duration a positive speed gives: source length / speed, truncated, capped
// at one billion frames, at least 1. A length that is not a finite number keeps
// the source length.
qint64 durationForSpeed(const Clip& clip, double speed)
{
    constexpr double kCap = 1'000'000'000.0;
    // The length comes from the source range, not from the clip's present duration, so repeated
    // speed changes do not build on each other: a 100-frame source set to 2 and then to 4 gives 50
    // and then 25 frames.
    const qint64 sourceLength = frames::minus(clip.sourceOutFrame, clip.sourceInFrame);
    const double scaled = static_cast<double>(sourceLength) / speed;
    // 100 source frames at speed 3 give 33.3, cut to 33; at 0.5 they give 200. The cap is applied
    // while the value is still a double, before it is narrowed to an integer.
    const qint64 length =
        std::isfinite(scaled) ? truncatedInt64(std::min(scaled, kCap)).value_or(sourceLength) : sourceLength;
    // 100 frames at speed 1000 come to 0.1, which truncates to 0 and is raised to 1. An empty or
    // negative source range also ends up as 1.
    return length >= 2 ? length : 1;
}

QString speedName(double speed, bool reversed)
{
    // Only forward play at exactly 1.0 gets the plain name; reversed at 1.0 reads as 100% with the
    // arrow.
    if (speed == 1.0 && !reversed)
        return QStringLiteral("Normal Speed");
    // The hundredfold is clamped into the 64-bit range (NaN reads 0) rather than
    // converted with undefined behaviour.
    const double hundredfold = speed * 100.0;
    // The percentage is truncated, not rounded: 1.256 reads 125%.
    qint64 percent = 0;
    if (const auto exact = truncatedInt64(hundredfold))
        percent = *exact;
    else if (!std::isnan(hundredfold))
        percent = hundredfold > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    QString name = QString::number(percent) + QLatin1Char('%');
    if (reversed)
        name += QStringLiteral(" \u27F5");
    return name;
}

Timeline speedApplied(const Timeline& timeline, const QString& clipID, double speed, bool reversed)
{
    // A speed that is not a finite number is refused as a whole by the snapshot
    // command (NaN never equals itself, so the timeline could never compare
    // equal again); the duration arithmetic below stays defined for it.
    return withClip(timeline, clipID, [&](Clip& clip) { SetClipSpeedCommand::applyTo(clip, speed, reversed); });
}

// Flips the protected flag alone and keeps the other two constraint flags. A clip without
// constraints gets a new record with only this flag set, so its first toggle protects it. A second
// toggle sets the flag to false but leaves the record in place.
void toggleProtection(Clip& clip)
{
    if (clip.details().constraints)
        clip.editDetails().constraints->protectedRegion = !clip.editDetails().constraints->protectedRegion;
    else
        clip.editDetails().constraints =
            ClipConstraints{.locked = false, .preserveSync = false, .protectedRegion = true};
}

// Must be given the timeline as it was before the toggle, because the name tells what the step
// does: a clip that is protected now gives "Unlock Clip". A clip that is not found, or has no
// constraints, gives "Lock Clip".
QString lockName(const Timeline& timeline, const QString& clipID)
{
    const Clip* clip = findClip(timeline, clipID);
    const bool wasProtected = clip && clip->details().constraints && clip->details().constraints->protectedRegion;
    return wasProtected ? QStringLiteral("Unlock Clip") : QStringLiteral("Lock Clip");
}

} // namespace

// Only the step's name is capitalised; the clip keeps the role in the caller's spelling.
UpdateClipSemanticRoleCommand::UpdateClipSemanticRoleCommand(const Timeline& timeline, const QString& clipID,
                                                             const std::optional<QString>& role)
    : TimelineSnapshotCommand(
        roleName(role), timeline,
        withClip(timeline, clipID, [&](Clip& c) { c.editDetails().semanticRole = nonEmpty(role); }), false)
{
}

ToggleClipLockedCommand::ToggleClipLockedCommand(const Timeline& timeline, const QString& clipID)
    : TimelineSnapshotCommand(lockName(timeline, clipID), timeline, withClip(timeline, clipID, toggleProtection), false)
{
}

// Replaces the transform as a whole, so the caller must pass a complete one, including the parts
// that are not meant to change.
UpdateClipTransformCommand::UpdateClipTransformCommand(const Timeline& timeline, const QString& clipID,
                                                       const Transform& transform)
    : TimelineSnapshotCommand(QStringLiteral("Transform"), timeline,
                              withClip(timeline, clipID, [&](Clip& c) { c.editDetails().transform = transform; }),
                              false)
{
}

// As with the transform, the settings are replaced whole and not merged with the old ones.
UpdateClipAudioCommand::UpdateClipAudioCommand(const Timeline& timeline, const QString& clipID,
                                               const AudioSettings& audio)
    : TimelineSnapshotCommand(QStringLiteral("Audio"), timeline,
                              withClip(timeline, clipID, [&](Clip& c) { c.editDetails().audio = audio; }), false)
{
}

// Empty notes are stored as none, yet the step keeps the same name whether it writes or clears
// them.
SetClipNotesCommand::SetClipNotesCommand(const Timeline& timeline, const QString& clipID,
                                         const std::optional<QString>& notes)
    : TimelineSnapshotCommand(QStringLiteral("Edit Clip Notes"), timeline,
                              withClip(timeline, clipID, [&](Clip& c) { c.editDetails().notes = nonEmpty(notes); }),
                              false)
{
}

// Whether a label is present decides between setting and clearing. The label is stored as passed,
// and only the name is capitalised.
SetClipColorLabelCommand::SetClipColorLabelCommand(const Timeline& timeline, const QString& clipID,
                                                   const std::optional<QString>& label)
    : TimelineSnapshotCommand(label ? QStringLiteral("Color Label: ") + TextCase::capitalizedWords(*label)
                                    : QStringLiteral("Clear Color Label"),
                              timeline,
                              withClip(timeline, clipID, [&](Clip& c) { c.editDetails().colorLabel = label; }), false)
{
}

SetClipRatingCommand::SetClipRatingCommand(const Timeline& timeline, const QString& clipID,
                                           std::optional<qint64> rating)
    : TimelineSnapshotCommand(
        ratingName(rating), timeline,
        withClip(timeline, clipID, [&](Clip& c) { c.editDetails().rating = validRating(rating); }), false)
{
}

// The flag sits on the clip itself and not in its details, and its sense is inverted: true turns
// the clip off.
UpdateClipEnabledCommand::UpdateClipEnabledCommand(const Timeline& timeline, const QString& clipID, bool disabled)
    : TimelineSnapshotCommand(disabled ? QStringLiteral("Disable Clip") : QStringLiteral("Enable Clip"), timeline,
                              withClip(timeline, clipID, [&](Clip& c) { c.disabled = disabled; }), false)
{
}

SetClipSpeedCommand::SetClipSpeedCommand(const Timeline& timeline, const QString& clipID, double speed, bool reversed)
    : TimelineSnapshotCommand(speedName(speed, reversed), timeline, speedApplied(timeline, clipID, speed, reversed),
                              false)
{
}

// Duration is recomputed only for a speed above 0. Zero, negative and NaN speeds fail the
// comparison, so the clip keeps the length it had while the speed and direction are still stored.
void SetClipSpeedCommand::applyTo(Clip& clip, double speed, bool reversed)
{
    clip.editDetails().speed = speed;
    clip.editDetails().reversed = reversed;
    if (speed > 0)
        clip.durationFrames = durationForSpeed(clip, speed);
}

// The text is stored as given: unlike notes, an empty title stays a present, empty text.
SetClipTitleTextCommand::SetClipTitleTextCommand(const Timeline& timeline, const QString& clipID, const QString& text)
    : TimelineSnapshotCommand(QStringLiteral("Edit Title Text"), timeline,
                              withClip(timeline, clipID, [&](Clip& c) { c.editDetails().titleText = text; }), false)
{
}

RenameClipCommand::RenameClipCommand(const Timeline& timeline, const QString& clipID, const QString& name)
    : TimelineSnapshotCommand(QStringLiteral("Rename Clip"), timeline,
                              withClip(timeline, clipID, [&](Clip& c) { c.name = name; }), false)
{
}

} // namespace oryn
