#pragma once

#include "Core/Store/TimelineTools/TrimTool.h"

#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
struct Clip;
class TimelineSnapshotCommand;
struct Timeline;

/// The trimming tools panel's model: the chosen tool and the two options (kept for
/// the whole run, as the panel left them), and the selected clip of the current
/// timeline, whose in and out the nudges move with the chosen tool: ripple trims
/// an edge and moves what follows, roll moves the edit point with the neighbour,
/// slip shifts the media under the clip, slide moves the clip between its
/// neighbours; extend and razor trim as ripple does. "Extend to PH" moves the out
/// point to the playhead, "Cut at PH" blades the clip there. Each is one undo step
/// of the landed edit; the status says what happened. Times read at the
/// timeline's rate. Main thread only.
class TrimmingToolsModel : public QObject {
    Q_OBJECT
public:
    explicit TrimmingToolsModel(EditorStore& store, QObject* parent = nullptr);

    TrimTool activeTool() const;
    void setActiveTool(TrimTool tool);
    bool snapEnabled() const;
    void setSnapEnabled(bool enabled);
    bool linkedEnabled() const;
    void setLinkedEnabled(bool enabled);
    /// The last result, kept across panels; empty before the first.
    QString status() const;

    /// The selected clip (the first in timeline order): its name, its in and out on
    /// the timeline; none without a selection.
    std::optional<Clip> selectedClip() const;
    QString selectedClipName() const;
    qint64 clipInFrame() const;
    qint64 clipOutFrame() const;
    qint64 trimAmount() const;

    void trimIn(qint64 frames);
    void trimOut(qint64 frames);
    void applyExtend();
    void cutAtPlayhead();

    /// "HH:MM:SS" of a frame at the current timeline's rate (whole seconds, hours
    /// unbounded).
    QString frameTC(qint64 frame) const;
    QString durTC() const;

Q_SIGNALS:
    void changed();

private:
    void nudge(bool inPoint, qint64 frames);
    void setStatus(const QString& status);
    bool runs(const std::shared_ptr<const TimelineSnapshotCommand>& command);
    double rate() const;

    EditorStore& m_store;
};

} // namespace oryn
