#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class InHouseWorkflowRouter;
struct AIEditResult;
template <class T>
class JobSlot;

/// What the measured audio checks of one voice-over clip found.
struct InHouseVoiceoverFinding {
    QString clipID;
    QString name;
    /// The timeline frame where its speech starts; none when no speech was heard.
    std::optional<qint64> speechOnsetFrame;
    /// Frames it plays over dialogue clips.
    qint64 dialogueOverlapFrames = 0;
    bool unreadable = false;
};

/// The in-house workflow's measured audio checks of one window: the voice-over
/// timing review (each connected audio clip's speech onset, read from its file,
/// and how long it plays over dialogue; a report, nothing moves) and the A/V sync
/// offset of an audio clip measured against the video under it by their sound.
/// Each reads media in one job off the GUI thread and reports when it ends.
class InHouseAudioChecks : public QObject {
    Q_OBJECT
public:
    /// Sound quieter than this (dBFS, over 20 ms) is not speech.
    static constexpr double kSpeechFloorDB = -40.0;

    explicit InHouseAudioChecks(InHouseWorkflowRouter& router);
    ~InHouseAudioChecks() override;

    static InHouseAudioChecks& of(InHouseWorkflowRouter& router);

    void startVoiceoverReview();
    /// Measures the first audio clip of `targets` against the video under it and
    /// moves it when the match is confident; says so otherwise.
    void startSyncMeasure(const QList<QString>& targets);

Q_SIGNALS:
    void voiceoverReviewEnded();
    void syncMeasureEnded();

private:
    struct SyncRequest;
    void finishSync(const SyncRequest& request, const std::optional<double>& offsetSeconds, const QString& failure);

    InHouseWorkflowRouter& m_router;
    std::unique_ptr<JobSlot<QList<InHouseVoiceoverFinding>>> m_review;
    std::unique_ptr<JobSlot<std::pair<std::optional<double>, QString>>> m_sync;
};

} // namespace oryn
