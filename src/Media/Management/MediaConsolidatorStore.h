#pragma once

#include "Media/Management/MediaFileReport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
struct MediaAsset;
template <class T>
class JobSlot;
struct ConsolidationOutcome;

/// The consolidator panel's store: lists the project's media files as local,
/// external or missing with their sizes, and copies the chosen ones into one
/// folder.
///
/// Both the scan (existence tests can hang on a network mount) and the copy run
/// as jobs off the GUI thread. The copy checks the free space first and refuses
/// to start when the files would not fit; it publishes progress by bytes and
/// stops at Cancel without leaving a partial file. A file never replaces another:
/// a second file of one name arrives as "name (2).ext", and a file that already
/// lies in the destination is left where it is. Nothing of the project changes.
///
/// "Local" means inside the home folder, by whole path components. Main thread only.
class MediaConsolidatorStore : public QObject {
    Q_OBJECT
public:
    /// Free bytes in a folder (or its nearest existing parent); none when unknown.
    using FreeSpace = std::function<std::optional<qint64>(const QString& folder)>;

    explicit MediaConsolidatorStore(JobRegistry& jobs, QString homePath = {}, QObject* parent = nullptr);
    ~MediaConsolidatorStore() override;

    const QList<MediaFileReport>& reports() const { return m_reports; }
    bool isScanning() const { return m_isScanning; }
    bool isCopying() const { return m_isCopying; }
    double copyProgress() const { return m_copyProgress; }
    const QStringList& copyErrors() const { return m_copyErrors; }
    qint64 totalSizeBytes() const { return m_totalSizeBytes; }
    const QString& destinationPath() const { return m_destinationPath; }
    bool showDestinationPicker() const { return m_showDestinationPicker; }
    /// The copies the last consolidation made, in order.
    const QStringList& copiedPaths() const { return m_copiedPaths; }

    /// Reports whose `willCopy` is set, missing ones included.
    int selectedCount() const;
    /// Whether a consolidation would copy anything.
    bool canConsolidate() const;

    void scan(const QList<MediaAsset>& assets);
    void setWillCopy(const QString& reportID, bool willCopy);
    void setDestinationPath(const QString& path);
    void setShowDestinationPicker(bool show);
    void setFreeSpace(FreeSpace freeSpace) { m_freeSpace = std::move(freeSpace); }

    void consolidate();
    /// Stops a running consolidation; the file being copied is removed.
    void cancel();

    /// Whether `path` lies in `home` by whole path components.
    static bool isInside(const QString& path, const QString& home);

Q_SIGNALS:
    void changed();
    void scanFinished();
    void consolidationFinished();

private:
    void finishCopy(const ConsolidationOutcome& outcome);

    QString m_home;
    QList<MediaFileReport> m_reports;
    bool m_isScanning = false;
    bool m_isCopying = false;
    double m_copyProgress = 0;
    QStringList m_copyErrors;
    QStringList m_copiedPaths;
    qint64 m_totalSizeBytes = 0;
    QString m_destinationPath;
    bool m_showDestinationPicker = false;
    FreeSpace m_freeSpace;
    std::unique_ptr<JobSlot<QList<MediaFileReport>>> m_scanJob;
    std::unique_ptr<JobSlot<ConsolidationOutcome>> m_copyJob;
};

} // namespace oryn
