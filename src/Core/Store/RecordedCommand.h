#pragma once

#include "Core/Engine/Timeline/TimelineCommand.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/CompactTimeline.h"

#include <QList>

#include <optional>

namespace oryn {

/// How the editor store keeps a command on its undo and redo stacks: the
/// command's identity, name and AI flag, with the timeline before it and the
/// timeline it produced after the constraint pass, both stored compactly.
///
/// Keeping the resolved result (not the command's raw output) makes redo put
/// back exactly the timeline the edit produced, whatever edit mode is current by
/// then. Like a snapshot command, execute() and undo() replace the given timeline
/// whole.
class RecordedCommand final : public TimelineCommand {
public:
    /// `beforeKey` and `afterKey` name the slot of the project the timeline was
    /// stored under before and after the edit (a project timeline's id or a
    /// compound timeline's key), so undo and redo write back there.
    RecordedCommand(QUuid id, QString name, bool isAIGenerated, CompactTimeline before, CompactTimeline after,
                    QString beforeKey, QString afterKey);

    /// The store's beat frames before and after the step, when it changed them.
    struct BeatFrames {
        QList<qint64> before;
        QList<qint64> after;
    };
    void setBeatFrames(std::optional<BeatFrames> frames) { m_beatFrames = std::move(frames); }
    const std::optional<BeatFrames>& beatFrames() const { return m_beatFrames; }

    /// The project's media assets before and after the step, when it changed them.
    struct MediaAssets {
        QList<MediaAsset> before;
        QList<MediaAsset> after;
    };
    void setMediaAssets(std::optional<MediaAssets> assets) { m_mediaAssets = std::move(assets); }
    const std::optional<MediaAssets>& mediaAssets() const { return m_mediaAssets; }

    QUuid id() const override { return m_id; }
    QString name() const override { return m_name; }
    bool isAIGenerated() const override { return m_isAIGenerated; }

    void execute(Timeline& timeline) const override;
    void undo(Timeline& timeline) const override;

    const CompactTimeline& before() const { return m_before; }
    const CompactTimeline& after() const { return m_after; }
    const QString& beforeKey() const { return m_beforeKey; }
    const QString& afterKey() const { return m_afterKey; }

private:
    QUuid m_id;
    QString m_name;
    bool m_isAIGenerated = false;
    CompactTimeline m_before;
    CompactTimeline m_after;
    QString m_beforeKey;
    QString m_afterKey;
    std::optional<BeatFrames> m_beatFrames;
    std::optional<MediaAssets> m_mediaAssets;
};

} // namespace oryn
