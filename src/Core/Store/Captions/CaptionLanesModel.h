#pragma once

#include "Core/Models/Captions/CaptionEntry.h"
#include "Core/Models/Captions/CaptionLane.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class EditorStore;
class JobRegistry;
struct Timeline;

/// The caption lanes panel's model over the current timeline of an editor store.
///
/// The lanes and their entries are the timeline's (see CaptionLaneEdits), so they
/// are saved with the document and every change is one named undo step; the model
/// itself keeps only which lane and entry are selected and the last status line.
/// Import reads a caption file onto the selected lane (a new lane when none is
/// selected) off the main thread; "Export All" writes one file per enabled lane
/// into a folder, also off the main thread. A file that cannot be read or written
/// is reported in the status line and changes nothing.
///
/// Main thread only; `changed` follows every change of what the panel shows.
class CaptionLanesModel : public QObject {
    Q_OBJECT
public:
    explicit CaptionLanesModel(EditorStore& store, QObject* parent = nullptr);
    /// With the registry the file work runs on (tests give their own).
    CaptionLanesModel(EditorStore& store, JobRegistry& jobs, QObject* parent = nullptr);
    ~CaptionLanesModel() override;

    QList<CaptionLane> lanes() const;
    std::optional<qint64> selectedLane() const { return m_selectedLane; }
    const std::optional<QString>& selectedEntry() const { return m_selectedEntry; }
    const QString& status() const { return m_status; }
    /// The selected lane, when it is one of `lanes()`.
    std::optional<CaptionLane> activeLane() const;
    /// The selected lane's entries by start; none without a selected lane.
    QList<CaptionEntry> visibleEntries() const;
    qsizetype count(qint64 layerIndex) const;
    bool hasTimeline() const;
    /// The current timeline's frame rate (30 without one).
    double frameRate() const;
    bool isBusy() const { return m_busy > 0; }

    void selectLane(qint64 layerIndex);
    void selectEntry(const std::optional<QString>& entryID);

    void addEntry();
    void nudge(const QString& entryID, qint64 frames);
    void deleteEntry(const QString& entryID);
    void setEnabled(bool enabled);
    void setBurnIn(bool burnIn);
    void setFormat(CaptionFormat format);

    /// Reads the caption file at `path` onto the selected lane; `importFinished` follows.
    void importFile(const QString& path);
    /// Writes each enabled lane into `folder`, named after the timeline and the
    /// lane; `exportFinished` follows. The paths written are in `lastExported()`.
    void exportAll(const QString& folder);
    const QStringList& lastExported() const { return m_lastExported; }

    /// A file name made of `text` that stays inside its folder: no separators,
    /// control characters or leading dots, at most 100 characters.
    static QString safeFileName(const QString& text);

Q_SIGNALS:
    void changed();
    void importFinished();
    void exportFinished();

private:
    void timelineMoved();
    void commit(const QString& name, const Timeline& before, const Timeline& after);
    void editActiveLane(const std::function<void(CaptionLane&)>& edit);
    void setStatus(const QString& status);

    EditorStore& m_store;
    JobRegistry& m_jobs;
    std::optional<qint64> m_selectedLane;
    std::optional<QString> m_selectedEntry;
    QString m_status;
    QStringList m_lastExported;
    int m_busy = 0;
};

} // namespace oryn
