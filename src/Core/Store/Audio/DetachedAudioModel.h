#pragma once

#include "Core/Engine/Audio/DetachedTrack.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

#include <optional>

namespace oryn {

class EditorStore;
struct Timeline;

/// The detached audio list: the current timeline's detached audio clips (what the
/// detach-audio edit made), with the list's selection, open detail rows and one
/// status line. Re-attach, enable and volume are undoable edits of the timeline
/// (one step each; a volume drag is one step), so the list always shows the
/// document: undo brings a re-attached clip back into the list.
///
/// Main thread only; `changed` fires after the timeline or the list's own state changed.
class DetachedAudioModel : public QObject {
    Q_OBJECT
public:
    explicit DetachedAudioModel(EditorStore& store, QObject* parent = nullptr);

    /// The tracks in timeline order, each with its detail row's state.
    QList<DetachedTrack> tracks() const;
    const std::optional<QString>& selected() const { return m_selected; }
    void setSelected(std::optional<QString> id);
    const QString& status() const { return m_status; }
    double frameRate() const;
    /// "hh:mm:ss" of a frame count at the timeline's rate.
    QString frameLabel(qint64 frames) const;

    void reattach(const QString& id);
    void toggleEnabled(const QString& id);
    void toggleExpand(const QString& id);
    /// -96…+12 dB; a drag passes one `mergeKey` so it is one step.
    void setVolume(const QString& id, double volumeDB, const QString& mergeKey = {});

Q_SIGNALS:
    void changed();

private:
    std::optional<DetachedTrack> track(const QString& id) const;
    bool run(const QString& name, const std::function<std::optional<Timeline>(const Timeline&)>& edit,
             const QString& mergeKey = {});

    EditorStore& m_store;
    std::optional<QString> m_selected;
    QSet<QString> m_expanded;
    QString m_status;
};

} // namespace oryn
