#pragma once

#include "Core/Models/Media/MediaAsset.h"

#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

class EditorStore;

/// The three-point edit panel's model: the source range marked on the browser's
/// asset (its own frames), beside the timeline's In and Out marks and playhead,
/// which it reads from the store. The edit lands at the timeline's In mark, else
/// at the playhead. Main thread only.
class ThreePointEditModel : public QObject {
    Q_OBJECT
public:
    ThreePointEditModel(EditorStore& store, std::optional<MediaAsset> asset, QObject* parent = nullptr);

    const std::optional<MediaAsset>& asset() const { return m_asset; }
    std::optional<qint64> sourceIn() const { return m_in; }
    std::optional<qint64> sourceOut() const { return m_out; }
    /// Out − In while both are set and In < Out.
    std::optional<qint64> selectionDuration() const;
    /// The asset's length in its frames; 300 without an asset.
    qint64 sourceLength() const;
    void useFullClip();
    /// A drag in the filmstrip from `startX` to `x` over a strip `width` wide marks
    /// the frames between them (clamped to the asset); nothing for a strip without
    /// width or a range of no frames.
    void drag(double startX, double x, double width);

    double frameRate() const;
    std::optional<qint64> timelineIn() const;
    std::optional<qint64> timelineOut() const;
    qint64 playheadFrame() const;
    /// The current timeline's length, at least 1.
    qint64 timelineLength() const;
    /// Where the edit lands: the timeline's In mark, else the playhead.
    qint64 destination() const;
    /// "Durations match", "+1 frames", "-12 frames"; empty unless the source
    /// selection and the timeline marks both hold a range.
    QString comparisonText() const;
    /// The source range to edit: In (0 when absent) to Out (the asset's end when
    /// absent).
    std::pair<qint64, qint64> editRange() const;

    /// "MM:SS:FF" of a frame count: the toolbar's timecode at that rate with the
    /// hours folded into the minutes (a rate below 1 or not finite counts as 1).
    static QString timecodeLabel(qint64 frame, double rate);
    /// Which of `count` thumbnails fill `fit` tiles, spread evenly over the asset.
    static QList<qsizetype> tileIndices(qsizetype count, qsizetype fit);

Q_SIGNALS:
    void changed();

private:
    EditorStore& m_store;
    std::optional<MediaAsset> m_asset;
    std::optional<qint64> m_in;
    std::optional<qint64> m_out;
};

} // namespace oryn
