#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/AIVision/InpaintingMethod.h"
#include "Core/Store/AIVision/RemovalTarget.h"

#include <QList>
#include <QObject>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class QImage;

namespace oryn {

class JobContext;
class JobRegistry;
class VisionRequests;
template <class T>
class JobSlot;

/// The object remover's target type, the regions found in the selected clip's
/// media, which of them the user approved, and the fill settings.
///
/// A detection takes the frame at 30 % of the file's duration (ClipStillFrame,
/// within 640 × 360), runs one detector chosen by the type on it and turns each
/// accepted observation into an approved target covering the whole clip:
///
/// | detector   | types                                   | considered | kept above |
/// |------------|-----------------------------------------|------------|------------|
/// | rectangles | microphone, logo, object, powerline     | first 4    | 0.25       |
/// | text       | text, timestamp                         | first 6    | 0.25       |
/// | people     | person                                  | first 4    | 0.35       |
///
/// It runs as one job of the registry (the media pool by default), reporting 0.3
/// once it has the frame and 1.0 at the end; progress and the targets come back
/// on the GUI thread, where the store lives. A newer detection or `cancel()` drops
/// a running one; every failure ends with no targets.
class AIObjectRemoverStore : public QObject {
    Q_OBJECT
public:
    using Complete = std::function<void(const QList<RemovalTarget>& approved)>;

    static constexpr QSize kFrameSize{640, 360};
    static constexpr double kFramePosition = 0.3;

    /// `jobs` null: the shared media pool; `requests` null: the process's detectors.
    explicit AIObjectRemoverStore(JobRegistry* jobs = nullptr, std::shared_ptr<const VisionRequests> requests = {},
                                  QObject* parent = nullptr);
    ~AIObjectRemoverStore() override;

    const QList<RemovalTarget>& targets() const { return m_targets; }
    RemovalTargetType selectedTargetType() const { return m_type; }
    InpaintingMethod inpaintMethod() const { return m_method; }
    double featherRadius() const { return m_feather; }
    bool isDetecting() const { return m_isDetecting; }
    bool isRemoving() const { return m_isRemoving; }
    double detectionProgress() const { return m_detectionProgress; }
    double removalProgress() const { return m_removalProgress; }
    bool qualityPreview() const { return m_qualityPreview; }
    bool hasApprovedTarget() const;

    void setSelectedTargetType(RemovalTargetType type);
    void setInpaintMethod(InpaintingMethod method);
    void setFeatherRadius(double radius);
    /// Flips the approval of the first target with the id.
    void toggleApproval(const QString& id);
    /// Approves or rejects every target.
    void setAllApproved(bool approved);

    /// Looks for the selected type in `asset`'s file (none: ends at once with no targets).
    void detect(const std::optional<MediaAsset>& asset);
    void cancel();
    /// Hands the approved targets, in list order, to `onComplete` once; nothing
    /// happens without an approved target.
    void removeObjects(const Complete& onComplete);

    /// The targets the detectors find in one frame (the table above).
    static QList<RemovalTarget> targetsInFrame(RemovalTargetType type, const QImage& frame,
                                               const VisionRequests& requests);
    /// The whole detection of one file; blocks, so call it off the GUI thread.
    static QList<RemovalTarget> detectInFile(RemovalTargetType type, const QString& path,
                                             const VisionRequests& requests, JobContext* job = nullptr);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<QList<RemovalTarget>>> m_slot;
    std::shared_ptr<const VisionRequests> m_requests;
    QList<RemovalTarget> m_targets;
    RemovalTargetType m_type = RemovalTargetType::microphone;
    InpaintingMethod m_method = InpaintingMethod::flow;
    double m_feather = 8.0;
    bool m_isDetecting = false;
    bool m_isRemoving = false;
    double m_detectionProgress = 0;
    double m_removalProgress = 0;
    bool m_qualityPreview = true;
};

} // namespace oryn
