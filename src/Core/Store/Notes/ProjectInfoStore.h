#pragma once

#include "Core/Models/Export/RenderCacheSegment.h"
#include "Core/Store/Notes/ProjectMetadata.h"
#include "Core/Store/Notes/ProjectStats.h"
#include "Platform/Foundation/JobSlot.h"

#include <QObject>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class ProjectSidecarStore;

/// The project info panel's store: the production's metadata, kept in the
/// package's sidecar "project-info.json" (read when the store is made, written by
/// save()), and the project's figures, computed from the editor's store, with the
/// media's size summed on a worker.
///
/// Without a stored record the metadata starts from its defaults with the title
/// taken from the current timeline ("Untitled Project" without one). A stored
/// record that cannot be read is reported in problems() and the defaults are used;
/// the sidecar sets the file aside, so saving does not overwrite it.
///
/// The render figures come from the render cache, when the panel hands its check
/// (`setRenderCheck`): the share of the current timeline that current renders
/// cover, and the stretches no current render covers. Without a check they stay
/// absent. Main thread.
class ProjectInfoStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDocumentName = "project-info.json";

    /// On the store's thread, what the render cache holds of the store's current
    /// timeline: the work (run on a job) that lists the renders still current, or
    /// null when the cache holds none of this timeline.
    using RenderCheck = std::function<std::function<QList<RenderCacheSegment>()>(const EditorStore&)>;

    /// Over the package at `packagePath` (empty: nothing is stored).
    explicit ProjectInfoStore(QString packagePath, JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~ProjectInfoStore() override;

    const ProjectMetadata& metadata() const { return m_metadata; }
    void setMetadata(ProjectMetadata metadata);
    const ProjectStats& stats() const { return m_stats; }
    bool hasStoredMetadata() const { return m_stored; }
    bool isMeasuring() const { return m_measuring; }
    const QStringList& problems() const { return m_problems; }

    /// Takes the title from the current timeline when no record is stored, and
    /// computes the figures (the media's size on a worker).
    void loadFromProject(const EditorStore& store);
    /// The metadata stored with the store's open project; none without a package or
    /// a stored record.
    static std::optional<ProjectMetadata> storedMetadata(const EditorStore& store);
    /// Stores `metadata` with the store's open project; fails without a package or
    /// when the write fails, saying why.
    static std::expected<void, QString> storeMetadata(const EditorStore& store, const ProjectMetadata& metadata);
    /// The rate as the panel shows it: "29.97 fps", "23.976 fps", "25 fps" (the
    /// exact rate every timecode counts at, never rounded to a whole number).
    static QString frameRateText(double fps);
    /// The duration chip, "m:ss" of the toolbar's timecode of `frames` (a second
    /// of 30 frames at 29.97), so it reads the minutes and seconds the header does.
    static QString durationText(qint64 frames, double fps);
    /// The figures of the store's current timeline and project, without the media's size.
    static ProjectStats computeStats(const EditorStore& store);
    /// Recomputes the timeline's figures (length, clips, lanes, rate, frame size)
    /// after an edit, an undo or a redo; the measured disk and render figures stay.
    /// Emits changed() only when a figure changed.
    void refreshTimelineFigures(const EditorStore& store);
    /// Measures the render figures from now on with `check`.
    void setRenderCheck(RenderCheck check);
    /// The rendered share of `frames` timeline frames and how many stretches are
    /// left unrendered, from the current renders' ranges (overlaps counted once).
    static std::pair<double, qint64> renderFigures(qint64 frames, const QList<RenderCacheSegment>& renders);
    /// Writes the metadata to the sidecar; a failed write says why.
    std::expected<void, QString> save();

Q_SIGNALS:
    void changed();

private:
    void measureRenders(const EditorStore& store);

    QString m_packagePath;
    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    ProjectMetadata m_metadata;
    ProjectStats m_stats;
    QStringList m_problems;
    bool m_stored = false;
    bool m_measuring = false;
    std::unique_ptr<JobSlot<double>> m_sizes;
    RenderCheck m_renderCheck;
    std::unique_ptr<JobSlot<QList<RenderCacheSegment>>> m_renders;
};

} // namespace oryn
