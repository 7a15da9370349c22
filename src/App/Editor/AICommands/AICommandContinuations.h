#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class AICommandRouter;
class ColorMatchEngine;
class TranscriptStore;
struct AIEditIntent;
struct PerceptionGraph;
struct RoughCutVariant;
template <class T>
class JobSlot;

/// The typed commands that finish after the router has returned: colour sampling
/// and matching, subject reframing, the creator colour grade, rough-cut variants
/// and transcription. Each runs its slow part off the GUI thread (the agent's
/// queue, a job of the session's registry, the transcription engine), shows it in
/// the analysis strip where the command says so, and ends in at most one result
/// toast. Everything still running is dropped when the router goes with its session.
///
/// Main thread only.
class AICommandContinuations : public QObject {
    Q_OBJECT
public:
    explicit AICommandContinuations(AICommandRouter& router);
    ~AICommandContinuations() override;

    /// Hands `intent` to the window's agent and toasts its result; with a label
    /// the analysis strip shows the run.
    void runAgentIntent(const AIEditIntent& intent, const QString& stripLabel = {});

    /// Samples the colour of `clipID`'s media (its middle source frame) as the
    /// source of a later colour match.
    void sampleColor(const QString& clipID);
    /// The clip sampled last, and whether its sample is ready for the inspector.
    const std::optional<QString>& colorMatchSourceClipID() const { return m_colorMatchSource; }
    bool colorMatchSampledForInspector() const { return m_sampledForInspector; }
    ColorMatchEngine& colorMatchEngine() const { return *m_colorMatch; }

Q_SIGNALS:
    /// A sample was asked for or came in (colorMatchSampledForInspector() may have changed).
    void colorMatchSampleChanged();

public:
    /// Three highlight variants of the current timeline's storyline, made on a worker.
    void generateRoughCutVariants();
    bool isGeneratingVariants() const;

    /// Starts a transcription of every clip of the current timeline unless the
    /// window has its words already.
    void transcribe();
    TranscriptStore* transcript() const;

    /// The composition part of the edit score: 0.5 without shots, else the shots'
    /// mean subject density × 3 + 0.3, at most 1.
    static double compositionScore(const std::optional<PerceptionGraph>& graph);
    /// "<count> variants ready — best: <name> (<score>% score). See AI inspector."
    static QString variantsMessage(const QList<RoughCutVariant>& variants);

private:
    AICommandRouter& m_router;
    ColorMatchEngine* m_colorMatch;
    std::optional<QString> m_colorMatchSource;
    bool m_sampledForInspector = false;
    std::unique_ptr<JobSlot<QList<RoughCutVariant>>> m_variants;
    /// The window's one transcript, once a run has been asked for.
    QPointer<TranscriptStore> m_transcript;
    /// The strip's runs the variants and the transcription show.
    quint64 m_variantsStrip = 0;
    quint64 m_transcriptStrip = 0;
};

} // namespace oryn
