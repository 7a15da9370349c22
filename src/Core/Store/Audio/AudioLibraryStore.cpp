/*
 * Keeps the folder list and the indexed entries together while two jobs fill the entries: one
 * loads the saved index at construction, the other scans the folders. They never overlap, because
 * rescan() called while either is busy only sets m_rescanAfter, and the completion then starts the
 * scan. Changes to the folder list are saved first and then scanned. Each scan has its own cancel
 * flag, shared between the store and the job. Whether a file or folder lies within another is
 * decided on paths from folderKey().
 */
#include "Core/Store/Audio/AudioLibraryStore.h"

#include "Core/Engine/Audio/AudioLibraryIndex.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

namespace oryn {

Q_LOGGING_CATEGORY(lcAudioLibraryStore, "oryn.audioLibrary")

namespace {

constexpr qsizetype kMaxFolders = 64;

// A folder as it is compared: absolute, with its links resolved.
QString folderKey(const QString& path)
{
    const QFileInfo info(path);
    // Qt gives an empty canonical path for something that does not exist, so a folder that is gone
    // for now, such as one on an unplugged drive, is compared by its cleaned absolute path
    // instead.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool inside(const QString& path, const QString& folder)
{
    // The separator keeps "/music" from claiming "/music-old/a.wav"; a folder that already ends in
    // one, such as "/", gets no second. A folder counts as inside itself.
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

} // namespace

AudioLibraryStore::AudioLibraryStore(UserDefaults& defaults, QString indexPath, JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_storedFolders(defaults, PersistedKeys::audioLibraryFolders(), lcAudioLibraryStore())
    , m_indexPath(std::move(indexPath))
    , m_indexJob(jobs)
    , m_loadJob(jobs)
{
    // Empty strings, exact repeats and whatever exceeds the limit are dropped from the list in use
    // only; the settings keep them until the next saveFolders().
    for (const QString& folder : m_storedFolders.items()) {
        if (m_folders.size() < kMaxFolders && !folder.isEmpty() && !m_folders.contains(folder))
            m_folders.append(folder);
    }
    m_indexJob.setProgressHandler([this](float fraction) {
        m_progress = std::clamp(double(fraction), 0.0, 1.0);
        Q_EMIT changed();
    });
    if (m_indexPath.isEmpty() || !QFileInfo::exists(m_indexPath))
        return;
    m_loading = true;
    m_loadJob.start(
        [path = m_indexPath](JobContext&) {
            // A failed load counts as an empty index, so the next scan has no earlier entries to
            // build on.
            auto loaded = AudioLibraryIndex::load(path);
            return loaded ? *loaded : QList<AudioLibraryEntry>();
        },
        [this](QList<AudioLibraryEntry> entries) {
            m_loading = false;
            // Only the files of the folders kept: the rest went with their folder.
            QStringList keys;
            for (const QString& folder : m_folders)
                keys.append(folderKey(folder));
            entries.removeIf([&](const AudioLibraryEntry& e) {
                return std::none_of(keys.begin(), keys.end(), [&](const QString& key) { return inside(e.path, key); });
            });
            if (!m_indexing)
                m_entries = std::move(entries);
            Q_EMIT changed();
            // Comes last: rescan() needs m_loading to be off, or it would only queue itself again,
            // and it passes m_entries to the scan as the earlier state.
            if (std::exchange(m_rescanAfter, false))
                rescan();
        });
}

AudioLibraryStore::~AudioLibraryStore()
{
    // Asks a running scan to stop early. The job shares ownership of the flag, so the flag
    // outlives this store if need be.
    if (m_cancel)
        m_cancel->store(true);
}

AudioLibraryStore& AudioLibraryStore::shared()
{
    // Made on first use and never deleted, so its destructor does not run among those of other
    // statics at exit.
    static AudioLibraryStore* store = [] {
        const auto path = AudioLibraryIndex::defaultIndexPath();
        return new AudioLibraryStore(UserDefaults::shared(), path ? *path : QString(), JobRegistry::shared());
    }();
    return *store;
}

qsizetype AudioLibraryStore::unreadableCount() const
{
    return std::count_if(m_entries.begin(), m_entries.end(),
                         [](const AudioLibraryEntry& e) { return !e.isReadable(); });
}

bool AudioLibraryStore::isMusic(const AudioLibraryEntry& entry)
{
    // A 12 s loop with a tempo in its tag is music; with a tempo that did not come from a tag it
    // is a sound. Exactly 30 s is music.
    return entry.isReadable() && (entry.durationSeconds >= 30.0 || (entry.bpmFromTag && entry.bpm));
}

void AudioLibraryStore::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT changed();
}

void AudioLibraryStore::saveFolders()
{
    if (!m_storedFolders.set(m_folders))
        setStatus(QStringLiteral("The library folders could not be saved in the settings."));
}

bool AudioLibraryStore::addFolder(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        setStatus(QStringLiteral("\u201C%1\u201D is not a folder.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const QString key = folderKey(path);
    // With "/music" listed, "/music/drums" is refused here; the other way round, adding "/music"
    // replaces a listed "/music/drums" below.
    for (const QString& folder : m_folders) {
        if (inside(key, folderKey(folder))) {
            setStatus(QStringLiteral("%1 is already in the library.").arg(QDir::toNativeSeparators(key)));
            return false;
        }
    }
    if (m_folders.size() >= kMaxFolders) {
        setStatus(QStringLiteral("The library holds at most ") + CountText::of(kMaxFolders, u"folder")
                  + QStringLiteral("."));
        return false;
    }
    // A folder that holds folders of the list takes their place.
    m_folders.removeIf([&](const QString& folder) { return inside(folderKey(folder), key); });
    m_folders.append(key);
    saveFolders();
    rescan();
    return true;
}

void AudioLibraryStore::removeFolder(const QString& path)
{
    const QString removed = path; // `path` may be an element of the list
    // Matches the exact string in the list, not its key, so callers pass a path as folders() gives
    // it.
    if (!m_folders.removeOne(removed))
        return;
    saveFolders();
    const QString key = folderKey(removed);
    // Dropped at once, so the panels do not show these files until the scan ends, and the scan is
    // not given them as earlier entries.
    m_entries.removeIf([&](const AudioLibraryEntry& e) { return inside(e.path, key); });
    Q_EMIT changed();
    rescan();
}

void AudioLibraryStore::cancelIndexing()
{
    if (m_cancel)
        m_cancel->store(true);
    // Without this, the completion of the cancelled run would start the next one. It also drops a
    // scan waiting for the load.
    m_rescanAfter = false;
}

void AudioLibraryStore::rescan()
{
    // The flag is no counter: any number of calls while busy lead to one scan afterwards, with the
    // folders as they are then.
    if (m_loading || m_indexing) {
        m_rescanAfter = true;
        if (m_indexing && m_cancel)
            m_cancel->store(true); // the run in progress is for other folders: start afresh
        return;
    }
    m_indexing = true;
    m_progress = 0;
    // A new flag for each run, since one that a cancel has set stays set.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_status = QStringLiteral("Indexing the library\u2026");
    Q_EMIT changed();
    m_indexJob.start(
        [folders = m_folders, previous = m_entries, cancel = m_cancel, path = m_indexPath](JobContext& context) {
            IndexRun run;
            run.entries = AudioLibraryIndex::scan(folders, previous, cancel.get(),
                                                  [&](float fraction) { context.setProgress(fraction); });
            // Read after the scan, so a cancel that arrives during the last file is still
            // reported. A cancelled run is saved too, which lets the next one reuse its entries.
            run.cancelled = cancel->load();
            if (!path.isEmpty()) {
                if (auto saved = AudioLibraryIndex::save(path, run.entries); !saved)
                    run.saveProblem = saved.error();
            }
            return run;
        },
        [this](IndexRun run) {
            // Must be off before the rescan() below, which would otherwise queue itself with no
            // run left to start it. The entries are taken over first too, as the new run builds on
            // them.
            m_indexing = false;
            m_entries = std::move(run.entries);
            m_progress = 1;
            if (std::exchange(m_rescanAfter, false)) {
                rescan();
                return;
            }
            // With 120 entries of which 3 are unreadable, 117 are reported as indexed and the 3 in
            // a sentence of their own.
            const qsizetype unreadable = unreadableCount();
            const qsizetype read = m_entries.size() - unreadable;
            const QString files = CountText::of(read, u"file");
            QString status = run.cancelled ? QStringLiteral("Indexing cancelled: %1 kept.").arg(files)
                                           : QStringLiteral("%1 indexed.").arg(files);
            if (unreadable > 0)
                status += QStringLiteral(" %1 could not be read.").arg(unreadable);
            if (!run.saveProblem.isEmpty())
                status += QStringLiteral(" The index could not be saved: ") + run.saveProblem;
            setStatus(status);
        });
}

} // namespace oryn
