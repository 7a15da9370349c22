#include "Core/Store/CrashSafeUndoLog.h"

#include "Core/Engine/SafeFileName.h"
#include "Core/Models/Timeline/TimelineText.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Core/Store/TimelineJournalDelta.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <time.h>

namespace oryn {

namespace {

// Plain data, and the lists below are never destroyed: the log's thread may
// still be writing while the process's statics are torn down at exit.
constexpr QStringView kFileName = u"commands.jsonl";

// The log's serial queue: one thread, jobs in submission order. Kept for the
// process; the application's shutdown waits for it. Its jobs ignore a cancel: an
// accepted step is written.
JobRegistry& queue()
{
    return JobRegistry::serial(QStringLiteral("oryn.undo.log"));
}

std::optional<QByteArray> readFile(const QString& path)
{
    auto bytes = RegularFile::read(path, RegularFile::kJournalCap);
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

// Non-empty lines. Each line stands alone: a crash that cuts a line inside a
// multi-byte character makes that one line unreadable (its JSON does not decode),
// never the lines after it.
QList<QByteArray> nonEmptyLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// What the queue knows about the file since its last write, so an append costs
// one write instead of re-reading the file. Anyone else changing the file (a
// purge, another process) changes its size, and the next append counts again.
struct KnownFile {
    QString path;
    qint64 size = -1;
    qsizetype lines = 0;
};

QMutex& knownFileMutex()
{
    static auto* mutex = new QMutex;
    return *mutex;
}

KnownFile& knownFile()
{
    static auto* known = new KnownFile;
    return *known;
}

// The newest state of each timeline whose replay line is queued but not yet
// written, per journal file.
QMutex& pendingStepsMutex()
{
    static auto* mutex = new QMutex;
    return *mutex;
}

/// A state waiting to be written, with its edit's note of how it was built.
struct PendingStep {
    Timeline state;
    std::shared_ptr<const TimelineDerivation> derivation;
    /// The journal's save count when the step was made (see `saveCounts`).
    quint64 saves = 0;
};

QHash<QString, QHash<QString, PendingStep>>& pendingSteps()
{
    static auto* pending = new QHash<QString, QHash<QString, PendingStep>>;
    return *pending;
}

/// How often each journal was marked saved (under pendingStepsMutex()). A job
/// writes only a step made in its own count: a step made after a save, while a
/// job queued before the save still waits, is written by a job of its own queued
/// behind the save's removal of the file, never by the older job ahead of it
/// (whose line the removal would then take with it).
QHash<QString, quint64>& saveCounts()
{
    static auto* counts = new QHash<QString, quint64>;
    return *counts;
}

/// States the queue has written over, let go of by the next thread that queues a
/// step (under pendingStepsMutex()).
///
/// A written-over state is most often the last holder of its clip lists, and
/// letting go of them gives back a share of every clip: thousands of count
/// changes on clips the editing thread shares into the lists of its next edit at
/// the same moment. From two threads each of those changes pulls the clip's
/// line from the other core; on the thread that edits, the lines are at hand.
/// Each state is kept with the path of the journal it was written to.
/// A step's note goes along: it holds the clip lists of the states it tells of.
struct RetiredState {
    QString path;
    Timeline state;
    std::shared_ptr<const TimelineDerivation> derivation;
};

QList<RetiredState>& retiredStates()
{
    static auto* retired = new QList<RetiredState>;
    return *retired;
}

void retire(const QString& path, Timeline&& state, std::shared_ptr<const TimelineDerivation>&& derivation)
{
    const QMutexLocker lock(&pendingStepsMutex());
    retiredStates().append({path, std::move(state), std::move(derivation)});
}

/// Lets go, on the calling thread, of the states the queue has written over.
void dropRetired()
{
    QList<RetiredState> dropped;
    {
        const QMutexLocker lock(&pendingStepsMutex());
        dropped.swap(retiredStates());
    }
}

/// Lets go, on the queue's thread, of the written-over states of a journal that
/// was emptied: once its project is saved nothing else may hold their clips, and
/// the editing thread is not to free a whole timeline on its next step.
void dropRetired(const QString& path)
{
    QList<RetiredState> dropped;
    {
        const QMutexLocker lock(&pendingStepsMutex());
        auto& retired = retiredStates();
        for (qsizetype i = retired.size() - 1; i >= 0; --i)
            if (retired.at(i).path == path)
                dropped.append(retired.takeAt(i));
    }
}

/// What tells the file at a path apart from another, or from itself before a write.
struct JournalStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const JournalStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

/// The stamp of the file at `path`; none when there is none.
std::optional<JournalStamp> stampOf(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return JournalStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// What the queue knows of each replay journal it writes: the state a reader of
// the file arrives at for each key (so a step is written as a delta against it)
// and how much the file holds. Only the queue's thread touches it.
struct ReplayFile {
    /// `states` is exactly what the file replays to; false until the file was
    /// read or started by this process, and after a write that may have failed.
    bool known = false;
    QList<std::pair<QString, Timeline>> states;
    qsizetype lines = 0;
    /// The file's size after the last write.
    qint64 size = 0;
    /// The file as the log last read or wrote it: another file at the path, or
    /// this one changed since (its change time moves with every write, whoever
    /// makes it, and no tool sets it back), means someone else changed it, and it
    /// is read again, even where its size and modification time were kept.
    std::optional<JournalStamp> stamp;
    /// Keys whose reader skips every change line until their next whole state (a
    /// line of theirs did not read): the next step of one is written whole.
    QSet<QString> broken;
    /// The file ends with a whole line this process wrote, line feed and all:
    /// at that very size it needs no look at its last byte before the next line.
    bool endsLine = false;
    /// Bytes of whole states and of deltas written since the last compaction.
    qint64 wholeBytes = 0;
    qint64 deltaBytes = 0;
};

QHash<QString, ReplayFile>& replayFiles()
{
    static auto* files = new QHash<QString, ReplayFile>;
    return *files;
}

// The replay lines of a journal, decoded; a line that does not read (a cut-off
// last line) is skipped. Later lines win for their key; the order is that of
// each key's last change.
// Hand-written codec: reads the log line by line, skipping a torn last line and remembering keys
// whose timeline did not read, which a record reader that fails the whole file cannot do.
std::optional<QList<std::pair<QString, Timeline>>> readReplay(const QString& path, qsizetype* lineCount,
                                                              QSet<QString>* brokenKeys = nullptr)
{
    const auto bytes = RegularFile::read(path, RegularFile::kProjectDocumentCap * 2);
    if (!bytes)
        return std::nullopt;
    const auto lines = nonEmptyLines(*bytes);
    if (lineCount)
        *lineCount = lines.size();
    QList<std::pair<QString, Timeline>> states;
    QSet<QString> broken;
    for (const QByteArray& line : lines) {
        const auto tree = parseJson(line);
        if (!tree || !tree->is_object() || !tree->contains("key") || !(*tree)["key"].is_string())
            continue;
        const QString key = QString::fromStdString((*tree)["key"].get<std::string>());
        const auto found =
            std::find_if(states.begin(), states.end(), [&](const auto& state) { return state.first == key; });
        std::optional<Timeline> timeline;
        if (tree->contains("timeline")) {
            Timeline whole;
            if (fromJson((*tree)["timeline"], whole))
                timeline = std::move(whole);
        } else if (tree->contains("delta") && found != states.end() && !broken.contains(key)) {
            timeline = TimelineJournalDelta::apply(found->second, (*tree)["delta"]);
        }
        if (!timeline) {
            // A delta after a line that did not read would build on the wrong
            // state: the key's deltas count again from its next whole state.
            if (!tree->contains("timeline"))
                broken.insert(key);
            continue;
        }
        broken.remove(key);
        if (found != states.end())
            states.erase(found);
        states.append({key, std::move(*timeline)});
    }
    if (brokenKeys)
        *brokenKeys = std::move(broken);
    return states;
}

// Hand-written codec: one line of the crash-safe log: its key beside one member whose name
// the caller gives (a timeline or a removal), a line layout rather than a record.
QByteArray encodedLine(const QString& key, const char* field, Json value)
{
    Json line = Json::object();
    line["key"] = toJson(key);
    line[field] = std::move(value);
    auto encoded = encodeJson(line, JsonStyle::compact());
    return encoded ? *encoded + '\n' : QByteArray();
}

QByteArray replayLine(const QString& key, const Timeline& timeline)
{
    auto encoded = TimelineText::compactMember(toJson(key), "timeline", timeline);
    return encoded ? *encoded + '\n' : QByteArray();
}

/// The file's lines spell out each key's state; once the deltas outweigh the
/// whole states, reading them back costs more than writing the states afresh.
bool worthCompacting(const ReplayFile& file)
{
    return file.lines > CrashSafeUndoLog::kReplayCompactLines && file.deltaBytes >= file.wholeBytes;
}

} // namespace

namespace {

/// The journal of a project, its folder made now or (`create` false) left to the
/// writer.
std::optional<QString> journalPath(const QString& projectID, bool create)
{
    if (projectID.isEmpty() || projectID == u"." || projectID == u".." || projectID.contains(u'/')
        || projectID.contains(u'\\') || hasControlCharacter(projectID))
        return std::nullopt;
    auto folder = create ? StandardLocations::applicationSupport(u"undo/replay")
                         : StandardLocations::applicationSupportPath(u"undo/replay");
    if (!folder)
        return std::nullopt;
    return *folder + u'/' + projectID + QStringLiteral(".jsonl");
}

} // namespace

std::optional<QString> CrashSafeUndoLog::replayFilePath(const QString& projectID)
{
    return journalPath(projectID, true);
}

void CrashSafeUndoLog::appendStep(const QString& projectID, const QString& key, const Timeline& timeline,
                                  std::shared_ptr<const TimelineDerivation> derivation)
{
    // The path is fixed now: the job may run after the application folder changed
    // (tests). Its folder is made by the job: an edit never waits for the disk.
    const auto journal = journalPath(projectID, false);
    if (!journal)
        return;
    dropRetired();
    quint64 saves = 0;
    // Only a timeline's newest state matters: while a job for it waits, a newer
    // step replaces the state it will write instead of queueing another whole
    // timeline, so a burst of edits never piles up copies behind a slow disk.
    {
        const QMutexLocker lock(&pendingStepsMutex());
        auto& waiting = pendingSteps()[*journal];
        saves = saveCounts().value(*journal);
        const auto held = waiting.constFind(key);
        const bool queued = held != waiting.cend() && held->saves == saves;
        // A newer state replaces a waiting one, note and all: its note tells of
        // the state the waiting one was, which the journal then never holds.
        waiting.insert(key, PendingStep{timeline, std::move(derivation), saves});
        if (queued)
            return;
    }
    queue().start([path = *journal, key, saves](JobContext&) {
        std::optional<Timeline> state;
        std::shared_ptr<const TimelineDerivation> note;
        {
            const QMutexLocker lock(&pendingStepsMutex());
            auto found = pendingSteps().find(path);
            if (found == pendingSteps().end() || !found->contains(key))
                return; // saved meanwhile
            if (found->constFind(key)->saves != saves)
                return; // made after a save queued behind this job: its own job writes it
            PendingStep step = found->take(key);
            state = std::move(step.state);
            note = std::move(step.derivation);
        }
        if (!QDir().mkpath(QFileInfo(path).path()))
            return;
        QFile file(path);
        if (file.exists() && !RegularFile::check(path))
            return;
        ReplayFile& known = replayFiles()[path];
        if (!known.known || !known.stamp || stampOf(path) != known.stamp) {
            // Deltas build on what a reader of the file arrives at, so start from that.
            // The stamp is taken first: a change while the file is read is seen next time.
            const std::optional<JournalStamp> stamp = stampOf(path);
            qsizetype lines = 0;
            QSet<QString> broken;
            auto states = file.exists() ? readReplay(path, &lines, &broken) : QList<std::pair<QString, Timeline>>();
            known = ReplayFile{};
            if (states) {
                known.known = true;
                known.states = std::move(*states);
                known.lines = lines;
                known.size = file.size();
                known.stamp = stamp;
                known.broken = std::move(broken);
                known.wholeBytes = known.size;
            }
        }
        const auto previous = std::find_if(known.states.begin(), known.states.end(),
                                           [&](const auto& entry) { return entry.first == key; });
        const bool asDelta = known.known && previous != known.states.end() && !known.broken.contains(key);
        const QByteArray line = asDelta
            ? encodedLine(key, "delta", TimelineJournalDelta::make(previous->second, *state, note.get()))
            : replayLine(key, *state);
        if (line.isEmpty())
            return;
        // One append per step: the line reaches the file in one write, so a kill
        // leaves at worst this line cut off, which the reader skips.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const qint64 size = file.size();
        QByteArray bytes = line;
        if (size > 0 && !(known.endsLine && size == known.size)) {
            // A cut-off line from a killed run ends without a line feed; the next
            // line starts fresh instead of being glued onto it.
            QFile reader(path);
            char last = '\n';
            if (reader.open(QIODevice::ReadOnly) && reader.seek(size - 1))
                reader.getChar(&last);
            if (last != '\n')
                bytes.prepend('\n');
        }
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        known.stamp = written ? stampOf(path) : std::nullopt;
        if (!written) {
            // What reached the file is unknown: the next step reads it again.
            known.known = false;
            return;
        }
        // A whole line for a key the file holds (one its reader skips the change
        // lines of) replaces that key's state, as a delta does.
        const bool held = previous != known.states.end();
        if (held) {
            retire(path, std::exchange(previous->second, std::move(*state)), std::move(note));
        } else {
            known.states.append({key, std::move(*state)});
            if (note) // let go of with the written-over states
                retire(path, Timeline(), std::move(note));
        }
        if (!asDelta)
            known.broken.remove(key);
        // The order of the states is that of each key's last change, as a reader sees it.
        known.states.move(held ? previous - known.states.begin() : known.states.size() - 1, known.states.size() - 1);
        ++known.lines;
        known.size = size + bytes.size();
        known.endsLine = true;
        (asDelta ? known.deltaBytes : known.wholeBytes) += bytes.size();
        if (known.known && worthCompacting(known))
            compactReplay(path);
    });
}

void CrashSafeUndoLog::compactReplay(const QString& path)
{
    ReplayFile& known = replayFiles()[path];
    QByteArray kept;
    for (const auto& [key, timeline] : std::as_const(known.states))
        kept += replayLine(key, timeline);
    // Whatever the outcome, the file still replays to the same states.
    if (!AtomicFile::write(path, kept)) {
        // Whether the old file or the new one is there, its stamp tells.
        known.stamp.reset();
        return;
    }
    known.stamp = stampOf(path);
    known.broken.clear();
    known.lines = known.states.size();
    known.size = kept.size();
    known.endsLine = true;
    known.wholeBytes = kept.size();
    known.deltaBytes = 0;
}

void CrashSafeUndoLog::markSaved(const QString& projectID)
{
    const auto journal = replayFilePath(projectID);
    if (!journal)
        return;
    {
        // States waiting to be written are in the save: their jobs write nothing,
        // and the next step queues a job of its own behind this one.
        const QMutexLocker lock(&pendingStepsMutex());
        pendingSteps().remove(*journal);
        ++saveCounts()[*journal];
    }
    queue().start([path = *journal](JobContext&) {
        QFile::remove(path);
        replayFiles().remove(path);
        dropRetired(path);
    });
}

void CrashSafeUndoLog::closeJournal(const QString& projectID)
{
    const auto journal = journalPath(projectID, false);
    if (!journal)
        return;
    queue().start([path = *journal](JobContext&) {
        // Behind the session's last steps: their states are written by now. What
        // the log knew of the file goes, and so do the states it wrote over; a
        // session that goes on with the same journal reads the file again.
        replayFiles().remove(path);
        dropRetired(path);
        const QMutexLocker lock(&pendingStepsMutex());
        auto& pending = pendingSteps();
        const auto waiting = pending.find(path);
        if (waiting != pending.end() && waiting->isEmpty())
            pending.erase(waiting);
    });
}

std::optional<CrashSafeReplay> CrashSafeUndoLog::unsavedSteps(const QString& projectID)
{
    const auto path = replayFilePath(projectID);
    if (!path || !QFileInfo::exists(*path))
        return std::nullopt;
    auto states = readReplay(*path, nullptr);
    if (!states || states->isEmpty())
        return std::nullopt;
    CrashSafeReplay replay;
    replay.path = *path;
    replay.modified = QFileInfo(*path).lastModified();
    replay.timelines = std::move(*states);
    return replay;
}

std::optional<QString> CrashSafeUndoLog::logFilePath()
{
    auto folder = StandardLocations::applicationSupport(u"undo");
    if (!folder)
        return std::nullopt;
    return *folder + u'/' + kFileName.toString();
}

void CrashSafeUndoLog::append(const CrashSafeUndoEntry& entry)
{
    // A line is about its project: a window that has it open read-only writes no
    // line for it, as it writes nothing else.
    if (ProjectWriteGate::refusalForProject(entry.projectID, ProjectWritePath::replayJournal))
        return;
    queue().start([entry](JobContext&) { writeNow(entry); });
}

void CrashSafeUndoLog::flush()
{
    // Called by the recovery lookup's job, off the GUI thread: the log's queue may be busy.
    queue().waitForIdle();
    dropRetired();
}

void CrashSafeUndoLog::writeNow(const CrashSafeUndoEntry& entry)
{
    const auto path = logFilePath();
    if (!path)
        return;
    auto encoded = encodeJson(toJson(entry), JsonStyle::compact());
    if (!encoded)
        return;
    QByteArray line = *encoded + '\n';

    const QMutexLocker lock(&knownFileMutex());
    KnownFile& known = knownFile();
    QFile file(*path);
    if (file.exists()) {
        // Something other than a plain file in its place (a pipe, a device) is left alone.
        if (RegularFile::check(*path) && file.open(QIODevice::ReadWrite)) {
            const qint64 size = file.size();
            if (known.path != *path || known.size != size) {
                // First append of this process, or the file changed behind our back.
                file.seek(0);
                known = {*path, size, nonEmptyLines(file.readAll()).size()};
            }
            // A crash can leave a last line without its line feed; start on a new
            // line so this entry is not glued onto the fragment and lost with it.
            if (size > 0 && file.seek(size - 1)) {
                char last = 0;
                if (file.getChar(&last) && last != '\n')
                    line.prepend('\n');
            }
            const bool written = file.seek(size) && file.write(line) == line.size() && file.flush();
            file.close();
            known.size = written ? size + line.size() : -1;
            if (written)
                ++known.lines;
        }
    } else if (AtomicFile::write(*path, line)) {
        known = {*path, line.size(), 1};
    } else {
        known.size = -1;
    }
    if (known.size >= 0 && known.lines > kMaxLines + kTrimSlack)
        rotateIfNeeded(*path);
}

void CrashSafeUndoLog::rotateIfNeeded(const QString& path)
{
    KnownFile& known = knownFile();
    known.size = -1;
    const auto bytes = readFile(path);
    if (!bytes)
        return;
    const auto lines = nonEmptyLines(*bytes);
    if (lines.size() <= kMaxLines)
        return;
    QByteArray kept = lines.mid(lines.size() - kMaxLines).join('\n');
    kept.append('\n');
    if (AtomicFile::write(path, kept))
        known = {path, kept.size(), kMaxLines};
}

QList<CrashSafeUndoEntry> CrashSafeUndoLog::recent(qsizetype limit)
{
    QList<CrashSafeUndoEntry> entries;
    if (limit <= 0)
        return entries;
    const auto path = logFilePath();
    if (!path)
        return entries;
    const auto bytes = readFile(*path);
    if (!bytes)
        return entries;
    const auto lines = nonEmptyLines(*bytes);
    // Between two trims the file may hold a few more lines than the cap; readers
    // still see only the newest kMaxLines entries. The count is of entries read, not
    // of lines: a line a crash cut off (most often the last one, its writer killed
    // mid-append) takes no place of a whole one.
    const qsizetype wanted = std::min(limit, kMaxLines);
    for (qsizetype i = lines.size() - 1; i >= 0 && entries.size() < wanted; --i) {
        if (auto entry = decodeValue<CrashSafeUndoEntry>(lines.at(i)))
            entries.append(std::move(*entry));
    }
    std::reverse(entries.begin(), entries.end());
    return entries;
}

void CrashSafeUndoLog::purge()
{
    if (const auto path = logFilePath())
        QFile::remove(*path);
}

} // namespace oryn
