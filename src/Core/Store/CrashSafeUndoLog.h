#pragma once

#include "Core/Store/CrashSafeReplay.h"
#include "Core/Store/CrashSafeUndoEntry.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

struct TimelineDerivation;

/// An append-only journal of the commands the editor store executes, one compact
/// JSON object per line in "undo/commands.jsonl" of the application folder. It is
/// a record for diagnostics, never read back into the undo history.
///
/// Threading: append() only queues a job and returns; the jobs run one after the
/// other on a private single-thread pool, so lines keep the order of the calls and
/// the editing thread never touches the disk. recent(), purge() and logFilePath()
/// run on the caller's thread without waiting for the queue.
///
/// Crash safety: each line is written with one append to the end of the file, and
/// trimming replaces the whole file atomically, so a reader (or the next launch)
/// finds at worst one cut-off last line, which readers skip (a line cut inside a
/// multi-byte character costs that line only). A later append starts
/// a fresh line after such a fragment instead of gluing itself onto it.
///
/// Size: the file keeps the newest kMaxLines lines. Trimming rewrites the file,
/// so it runs once the file has grown kTrimSlack lines past the cap rather than on
/// every append; an append costs one write on average, whatever the file's size.
/// recent() never returns more than the newest kMaxLines entries.
///
/// No failure is reported: a missing folder, a failed write or an unreadable file
/// only costs lines.
///
/// Replay: the lines above say which steps ran, not what they did. Beside them,
/// per project, the log keeps a replay journal ("undo/replay/<project id>.jsonl"):
/// each recorded step (an edit, a transaction, an undo or a redo) appends the
/// state it left its timeline in, on the same queue, right after its line. The
/// first line of a timeline holds its whole state; later ones only what the step
/// changed against the line before (see TimelineJournalDelta), so a step on a
/// 10,000-clip timeline writes a few hundred bytes, not the timeline. A
/// successful save of the project empties the journal (queued behind the steps
/// it saved), so what the journal holds is exactly what the saved project lacks;
/// the next launch after a crash offers it back and replaying restores it. The
/// journal is rewritten as the last whole state per timeline once its changes
/// outweigh those states, and each line is one append without a sync: a killed
/// process loses nothing that reached the queue's write, which happens within
/// moments of the edit. A line that does not read (cut off by a kill) is
/// skipped, and a change line that no longer fits its timeline's state is
/// skipped with the timeline's change lines after it, up to its next whole state.
///
/// Lifetimes: every state the queue's thread reads (the step's own, the journal's
/// last one, an edit's note) is a copy of its own, taken or handed over under the
/// log's lock, so no other thread frees what it reads; what it lets go of is only
/// given back, and the last holder frees it. What the log keeps of a journal goes
/// when its session ends (closeJournal) or its project is saved (markSaved).
class CrashSafeUndoLog {
public:
    static constexpr qsizetype kMaxLines = 1000;
    /// How far the file may grow past kMaxLines before it is trimmed back.
    static constexpr qsizetype kTrimSlack = 250;

    CrashSafeUndoLog() = delete;

    /// Queues the entry; returns at once.
    static void append(const CrashSafeUndoEntry& entry);
    /// The decodable entries among the last `limit` non-empty lines, oldest first.
    static QList<CrashSafeUndoEntry> recent(qsizetype limit);
    /// Deletes the file; a missing file is fine.
    static void purge();
    /// The file's path, creating its folder; none when there is no application folder.
    static std::optional<QString> logFilePath();
    /// Waits until every queued append has been written (tests and tools; the
    /// application's shutdown waits for the queue by itself).
    static void flush();

    /// What one queued job does, run synchronously on the caller's thread: write the
    /// line, then trim. Exposed for crash tests that must not depend on the queue.
    static void writeNow(const CrashSafeUndoEntry& entry);

    /// How many lines the replay journal may reach before it is compacted (once
    /// its change lines also outweigh its whole states).
    static constexpr qsizetype kReplayCompactLines = 32;

    /// Queues the state a recorded step left the timeline with store key `key` in.
    /// `derivation` is the edit's note of how it built the timeline's clip lists
    /// out of those of the state before, when it made one: the change line is
    /// then written from it when the journal's last state is that very state.
    static void appendStep(const QString& projectID, const QString& key, const Timeline& timeline,
                           std::shared_ptr<const TimelineDerivation> derivation = nullptr);
    /// Queues emptying the project's replay journal: everything queued before is saved.
    static void markSaved(const QString& projectID);
    /// Queues letting go of what the log keeps of the project's replay journal (the
    /// last state of each timeline, which the next change line is written against,
    /// and the states it wrote over), behind the steps queued before, on the log's
    /// thread. The session that wrote the journal calls it as it ends: nothing it
    /// made stays in the log past it, and a later session on the project starts
    /// from what the file holds.
    static void closeJournal(const QString& projectID);
    /// The project's unsaved steps, the last state per timeline; none when the
    /// journal is missing, empty or unreadable (a cut-off last line is skipped).
    static std::optional<CrashSafeReplay> unsavedSteps(const QString& projectID);
    /// The project's replay journal; none for an id that is not one file name.
    static std::optional<QString> replayFilePath(const QString& projectID);

private:
    static void rotateIfNeeded(const QString& path);
    static void compactReplay(const QString& path);
};

} // namespace oryn
