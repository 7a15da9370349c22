#pragma once

#include "Core/Models/Clip.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>

#include <array>
#include <optional>

namespace oryn {

/// The video tab's geometry for one inspected clip: position, scale, rotation,
/// flips, crop and the corner pin, seeded once from the clip's transform.
///
/// Changes reach the document through two commits that share one 0.25 s timer:
/// the transform commit (position, scale, rotation, opacity, flips, crop) and the
/// corner-pin commit; scheduling one replaces a pending one of the other. A commit
/// still pending when the model goes away is sent at once, to the clip it was made
/// for. When the clip's transform changes elsewhere (the viewer's handles, undo)
/// and nothing is pending, the values are read again.
///
/// Main thread only.
class VideoTransformModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kCommitDelayMs = 250;
    enum class Field {
        posX,
        posY,
        scaleX,
        scaleY,
        rotation,
        opacity,
        cropLeft,
        cropRight,
        cropTop,
        cropBottom,
        cornerTLX,
        cornerTLY,
        cornerTRX,
        cornerTRY,
        cornerBLX,
        cornerBLY,
        cornerBRX,
        cornerBRY
    };

    VideoTransformModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks,
                        Scheduler& scheduler = Scheduler::shared(), QObject* parent = nullptr);
    /// Sends a pending commit at once.
    ~VideoTransformModel() override;

    double value(Field field) const { return m_values[static_cast<size_t>(field)]; }
    /// Not-finite values are ignored; a change schedules the commit the field belongs to.
    void setValue(Field field, double value);
    bool flipH() const { return m_flipH; }
    bool flipV() const { return m_flipV; }
    void setFlipH(bool on);
    void setFlipV(bool on);
    /// "trim" or "crop"; shown only, never committed.
    const QString& cropType() const { return m_cropType; }
    void setCropType(const QString& type);
    bool cornerPinEnabled() const { return m_cornerPinEnabled; }
    void setCornerPinEnabled(bool on);
    /// The four crop values to 0, then the transform commit (even when all were 0).
    void resetCrop();
    /// The eight corner values to 0, then the corner-pin commit.
    void resetCorners();

    /// The transform the transform commit sends now: the clip's with the edited fields replaced.
    Transform transform() const;
    bool isCommitPending() const { return m_task != 0; }
    void flushPendingCommit();
    /// The inspected clip as the document holds it now.
    void clipChanged(const std::optional<Clip>& clip);

Q_SIGNALS:
    void changed();

private:
    enum class Commit { transform, cornerPin };
    void seed(const std::optional<Clip>& clip);
    void schedule(Commit commit);
    void commit(Commit commit);

    std::optional<Clip> m_clip;
    VideoInspectorCallbacks m_callbacks;
    Scheduler& m_scheduler;
    std::array<double, 18> m_values{};
    bool m_flipH = false;
    bool m_flipV = false;
    QString m_cropType = QStringLiteral("trim");
    bool m_cornerPinEnabled = false;
    /// The clip's transform as last seen or sent.
    Transform m_document;
    Scheduler::TaskId m_task = 0;
    Commit m_pending = Commit::transform;
};

} // namespace oryn
