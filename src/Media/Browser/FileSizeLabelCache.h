#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

class JobRegistry;

/// File-size texts of media files ("1.50 GB", "12.3 MB", "4 KB", "—"), measured
/// on a worker and kept for the life of the cache, so a view asking on every
/// repaint never touches the file system on the GUI thread.
///
/// label() answers from the cache or starts one measurement per path and answers
/// none; `labelReady` follows on the owning thread. Only regular files are
/// measured: a folder, device, FIFO or missing file gives "—".
///
/// Threads: the cache lives on the main thread; measurements run as jobs of the
/// registry, which joins them at shutdown.
class FileSizeLabelCache : public QObject {
    Q_OBJECT
public:
    /// `jobs` runs the measurements (the shared registry when null; not owned).
    explicit FileSizeLabelCache(JobRegistry* jobs = nullptr, QObject* parent = nullptr);

    /// The label of `path` when measured; otherwise starts the measurement (once) and returns none.
    std::optional<QString> label(const QString& path);
    /// Forgets a path's label (after a relink or replace), so the next ask measures again.
    void invalidate(const QString& path);
    bool isMeasuring(const QString& path) const { return m_pending.contains(path); }

    /// "%.2f GB" from 1 GiB, "%.1f MB" from 1 MiB, else "%.0f KB"; "—" for none or ≤ 0 bytes.
    static QString format(std::optional<qint64> bytes);
    /// The size of a regular file; none for anything else. Blocking: workers only.
    static std::optional<qint64> measure(const QString& path);

Q_SIGNALS:
    void labelReady(const QString& path, const QString& label);

private:
    JobRegistry& m_jobs;
    QHash<QString, QString> m_labels;
    QSet<QString> m_pending;
    /// Raised by invalidate(), so a measurement that started before is dropped.
    QHash<QString, quint64> m_generation;
};

} // namespace oryn
