#pragma once

#include "Core/Engine/Analysis/FrameReframeData.h"
#include "Core/Models/Video/ReframeSubjectType.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobContext;
class SubjectDetector;
struct Clip;
struct SubjectDetection;
template <class T>
class JobSlot;

/// Follows the main subject of a clip so that it can be reframed around it: about
/// four samples a second of the clip's own source range (from its in point), each
/// decoded at most 640×360 and searched for a face (`face`, `auto`) or a person
/// (`body`); the first one found gives the crop centre and a zoom, and the series
/// is smoothed by a three-point moving average.
///
/// The engine is confined to the main thread; the run is a job on the media
/// registry. `progress` is the share of decoded samples; a newer run or `cancel`
/// drops the older run's result.
class SmartReframeEngine : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const QList<FrameReframeData>&)>;

    explicit SmartReframeEngine(std::shared_ptr<const SubjectDetector> detector = {}, QObject* parent = nullptr);
    ~SmartReframeEngine() override;

    double progress() const { return m_progress; }
    bool isRunning() const;

    /// Starts a run; `done` gets the frames on the main thread (never after the
    /// engine is gone, never for a run replaced by a newer one).
    void analyze(const QString& assetPath, const Clip& clip, double frameRate, ReframeSubjectType subjectType,
                 Done done);
    void cancel();

    /// The run itself on the calling thread. `onProgress` gets (i + 1) / count after
    /// each decoded sample and 1 at the end.
    static QList<FrameReframeData> run(const QString& assetPath, const Clip& clip, double frameRate,
                                       ReframeSubjectType subjectType, const SubjectDetector& detector,
                                       JobContext* job = nullptr);
    /// The first subject of the wanted kind as a sample, or none.
    static std::optional<FrameReframeData> subjectSample(const SubjectDetection& found, qint64 frame,
                                                         ReframeSubjectType subjectType);
    /// Each entry but the ends becomes the mean of itself and its neighbours.
    static QList<FrameReframeData> smoothKeyframes(const QList<FrameReframeData>& frames);

Q_SIGNALS:
    void progressChanged();

private:
    void setProgress(double value);

    std::shared_ptr<const SubjectDetector> m_detector;
    std::unique_ptr<JobSlot<QList<FrameReframeData>>> m_job;
    double m_progress = 0;
};

} // namespace oryn
