#pragma once

#include "Export/DestinationCopy.h"
#include "Export/OutputDestination.h"
#include "Platform/Foundation/JobSlot.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class RenderQueue;
class UserDefaults;
template <class T>
class PersistedList;

/// What the last look at a destination found.
struct OutputDestinationCheck {
    /// A folder this machine can write finished exports to.
    bool usable = false;
    /// "Ready · 120.5 GB free", the reason it cannot be used, or "Not connected".
    QString text;

    bool operator==(const OutputDestinationCheck&) const = default;
};

/// The user's output destinations ("oryn.outputDestinations.v1"), the add sheet's
/// fields, and what each destination is worth right now.
///
/// - Records that cannot be read are kept aside as stored (never overwritten)
///   and counted in `unreadableCount()`; the readable ones load.
/// - Local folders, external drives and mounted shares are checked on a pool
///   thread (exists, is a folder, writable, free space), "~" meaning the home
///   folder; FTP/SFTP, cloud, review-link and archive entries are catalogue
///   entries only and read "Not connected".
/// - The default destination, while enabled and usable, is where the render
///   queue puts jobs whose user named no folder.
///
/// Main thread only.
class OutputDestinationsStore : public QObject {
    Q_OBJECT
public:
    /// `queue` (optional) receives the default destination as its output folder.
    explicit OutputDestinationsStore(UserDefaults& defaults, RenderQueue* queue = nullptr, QObject* parent = nullptr);
    ~OutputDestinationsStore() override;

    const QList<OutputDestination>& destinations() const;
    qsizetype unreadableCount() const;
    int enabledCount() const;
    /// The last check of `id`; none while it runs.
    std::optional<OutputDestinationCheck> check(const QString& id) const;

    bool showAddSheet = false;
    QString newDestName;
    OutputDestType newDestType = OutputDestType::localFolder;
    QString newDestPath;
    void setShowAddSheet(bool show);

    /// Adds the sheet's destination (name, kind and path as typed), then empties
    /// the name and path.
    void addDestination();
    void toggleEnabled(const QString& id);
    /// Makes `id` the only default (none when no destination has it).
    void setDefault(const QString& id);
    void remove(const QString& id);
    /// Looks at every destination again.
    void refreshChecks();

    /// From now on every export the queue finishes is copied, on a pool thread, to
    /// each enabled, usable destination set to copy on export (other than the
    /// folder the export went to), and each copy is verified by its checksum.
    void copyFinishedExports();
    /// The copies made or refused so far, oldest first (at most the last 100).
    const QList<DestinationCopyResult>& copyResults() const { return m_copies; }

    /// A store owned by `queue` that gives it the saved default destination as soon
    /// as the destinations have been looked at, so exports queued before the panel
    /// is ever opened go there too; it also copies finished exports (see
    /// copyFinishedExports()).
    static OutputDestinationsStore* followSavedDefault(UserDefaults& defaults, RenderQueue& queue);

    /// `path` with a leading "~" read as the home folder.
    static QString expandedPath(const QString& path);
    /// Looks at `d` on the calling thread (file system only).
    static OutputDestinationCheck inspect(const OutputDestination& d);

Q_SIGNALS:
    void changed();
    /// A round of checks has ended.
    void checked();
    /// A copy of a finished export was made or refused.
    void copied(const DestinationCopyResult& result);

private:
    void applyDefaultFolder();
    void copyFinished(const QString& jobId);

    std::unique_ptr<PersistedList<OutputDestination>> m_list;
    RenderQueue* m_queue;
    QHash<QString, OutputDestinationCheck> m_checks;
    QList<DestinationCopyResult> m_copies;
    /// The latest round of checks (a newer round drops an older one's result).
    JobSlot<QHash<QString, OutputDestinationCheck>> m_checkJob;
    /// The copies of finished exports, side by side.
    JobSlot<DestinationCopyResult> m_copyJobs;
};

} // namespace oryn
