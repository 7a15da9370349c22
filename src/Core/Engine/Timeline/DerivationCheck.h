#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class ClipList;
struct ClipListDerivation;
struct Timeline;
struct TimelineDerivation;

/// Holds an edit's note of how it built its clip lists (ClipListDerivation) to
/// the lists it tells of: the crash-safe journal writes a step from the note
/// alone, so a note that tells of other clips than the edit left writes a state
/// nobody edited, and a reader replays it.
///
/// Every note is checked where the edit hands it over (TimelineSnapshotCommand),
/// in debug builds, which stop on a note that does not match; a test may check
/// in any build by installing a handler of its own.
namespace DerivationCheck {

/// What is wrong with `note` as the note of `after` built out of `before`; none
/// when it tells exactly how.
std::optional<QString> mismatch(const ClipListDerivation& note, const ClipList& before, const ClipList& after);
/// The same for both lists of a timeline's note.
std::optional<QString> mismatch(const TimelineDerivation& note, const Timeline& before, const Timeline& after);

/// Called with the edit's name and what is wrong, for each note that does not
/// match; none: notes are not checked. Debug builds start with one that stops
/// the program. Main thread.
using Handler = std::function<void(const QString& edit, const QString& fault)>;
void setHandler(Handler handler);
/// Checks `note` when a handler is installed, and reports to it.
void check(const QString& edit, const TimelineDerivation& note, const Timeline& before, const Timeline& after);

} // namespace DerivationCheck

} // namespace oryn
