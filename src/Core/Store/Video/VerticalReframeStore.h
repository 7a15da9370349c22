#pragma once

#include "Core/Engine/Picture/ReframeSubjectSample.h"
#include "Core/Models/Video/ReframeSettings.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;
struct ReframeSubjects;

/// The vertical reframe panel's settings, its preview window and the subjects
/// found in the clip.
///
/// The window is the one the "vertical_reframe" effect draws from the settings,
/// for the clip's real shape (`pictureAspect`, width over height). An analysis
/// reads one picture of the clip (at 40 % of its range, never outside it, at most
/// 640 pixels across) on a
/// worker and looks for faces and salient regions there; from then on the window
/// is the one the effect draws at that picture (following the first face or the
/// strongest region where tracking is on), else it sits where the bias says. A
/// clip whose pictures cannot be read finds nothing and `failureMessage()` says
/// so. Every change of the settings goes to `onCommit`.
class VerticalReframeStore : public QObject {
    Q_OBJECT
public:
    using Commit = std::function<void(const ReframeSettings&)>;
    static constexpr double kSamplePosition = 0.4;

    explicit VerticalReframeStore(JobRegistry& jobs, ReframeSettings settings = {}, double pictureAspect = 16.0 / 9.0,
                                  Commit onCommit = {}, QObject* parent = nullptr);
    ~VerticalReframeStore() override;

    const ReframeSettings& settings() const { return m_settings; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    /// An analysis has finished at least once, whatever it found.
    bool analysisComplete() const { return m_analysisComplete; }
    int detectedFaceCount() const { return m_faceCount; }
    /// All faces of the last analysis, or else at most three salient regions.
    const QList<QRectF>& detectedSubjectRects() const { return m_subjects; }
    /// Normalised to the picture; (0.15, 0, 0.7, 1) until first computed.
    const QRectF& previewCropRect() const { return m_preview; }
    double pictureAspect() const { return m_pictureAspect; }
    const std::optional<QString>& failureMessage() const { return m_failure; }

    /// Replaces the settings (the panel's controls); the window follows the bias
    /// again, and a change is handed on.
    void setSettings(const ReframeSettings& settings);
    /// The window from the settings' bias, for the clip's shape.
    void updatePreviewCrop();
    /// Looks for subjects in `source`; nothing happens without one or while an
    /// analysis runs.
    void analyze(const std::optional<ClipAnalysisSource>& source);

    /// The subjects shown of what a picture held: every face, else the first three
    /// salient regions.
    static QList<QRectF> shownSubjects(const QList<QRectF>& faces, const QList<QRectF>& salient);

Q_SIGNALS:
    void changed();

private:
    void finish(const ReframeSubjects& found);

    std::unique_ptr<JobSlot<ReframeSubjects>> m_slot;
    ReframeSettings m_settings;
    double m_pictureAspect;
    Commit m_onCommit;
    bool m_isAnalyzing = false;
    bool m_analysisComplete = false;
    int m_faceCount = 0;
    QList<QRectF> m_subjects;
    QRectF m_preview{0.15, 0, 0.7, 1.0};
    std::optional<QString> m_failure;
    /// What the last analysis found, as the effect's analysis keeps it.
    QList<ReframeSubjectSample> m_sample;
};

} // namespace oryn
