#pragma once

#include "Core/Models/Effects/MaskLayer.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class SubjectDetector;

/// Where a subject mask looks for its subject: a media file and the time in it.
struct MaskSubjectSource {
    QString filePath;
    double seconds = 0;
};

/// What a subject detection found: the detected box (fractions of the frame, y
/// from the top) and how sure it is. "Unknown" at confidence 0 when nothing was.
struct MaskSubjectResult {
    QString label = QStringLiteral("Unknown");
    double confidence = 0;
    QRectF box{0.25, 0.25, 0.5, 0.5};
};

/// The effect mask panel's list: masks added, selected, edited, enabled and
/// removed, the mode that combines them, and subject detection. A subject mask
/// looks at one frame (at most 320 × 180) on a worker: the surest person the
/// subject detector finds ("Person", its confidence), else the largest salient
/// region ("Subject", 0.72), else "Unknown"; the result goes to the mask the
/// detection was started for, and to no other. Main thread.
class EffectMaskStore : public QObject {
    Q_OBJECT
public:
    explicit EffectMaskStore(std::shared_ptr<const SubjectDetector> detector = {}, QObject* parent = nullptr);
    ~EffectMaskStore() override;

    static const QStringList& compositeModes();

    const QList<MaskLayer>& masks() const { return m_masks; }
    std::optional<QString> selectedMaskID() const { return m_selected; }
    std::optional<MaskLayer> selectedMask() const;
    QString compositeMode() const { return m_compositeMode; }
    bool isDetectingSubject() const { return m_detecting > 0; }
    double detectionProgress() const { return m_progress; }

    /// Appends a new mask of `type` and selects it; a subject mask starts its
    /// detection on `source` (none: it ends at once as "Unknown").
    void addMask(MaskType type, const std::optional<MaskSubjectSource>& source = std::nullopt);
    void toggleEnabled(const QString& id);
    void remove(const QString& id);
    void select(const std::optional<QString>& id);
    /// Replaces the mask of the same id; numbers that are not finite are refused.
    void update(const MaskLayer& mask);
    void setCompositeMode(const QString& mode);
    /// The enabled masks, in order: what "Apply Masks" hands on.
    QList<MaskLayer> enabledMasks() const;

    /// One detection on a picture, as the worker runs it (any thread).
    static MaskSubjectResult detect(const QImage& picture, const SubjectDetector& detector);

Q_SIGNALS:
    void changed();

private:
    void finishDetection(const QString& maskID, const MaskSubjectResult& result);

    std::shared_ptr<const SubjectDetector> m_detector;
    QList<MaskLayer> m_masks;
    std::optional<QString> m_selected;
    QString m_compositeMode = QStringLiteral("Intersect");
    int m_detecting = 0;
    double m_progress = 0;
    /// One job per subject mask being detected, side by side.
    JobSlot<MaskSubjectResult> m_detection;
};

} // namespace oryn
