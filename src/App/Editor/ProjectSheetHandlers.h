#pragma once

#include "Core/Store/Audio/VoiceoverRecordingEngine.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class EditorSession;

/// What the project properties sheet opens with.
struct ProjectPropertiesSheetValues {
    QString timelineName;
    double frameRate = 30.0;
    qint64 width = 1920;
    qint64 height = 1080;
    QString colorSpace;
    std::optional<double> currentBPM;
    /// The tempo as "%.1f", or empty without one.
    QString tempoText;

    struct RateChoice {
        QString label;
        double rate;
    };
    struct SizeChoice {
        QString label;
        qint64 width, height;
    };
    static QList<RateChoice> rateChoices();
    static QList<SizeChoice> sizeChoices();
    static QStringList colorSpaceChoices();
    /// The choice a stored colour space names: the new-project sheet writes "Rec.709",
    /// "Display P3" and "Rec.2020" for the same spaces this sheet lists as "Rec. 709",
    /// "P3-D65" and "Rec. 2020". A name neither sheet knows is kept as it is.
    static QString colorSpaceChoiceFor(const QString& stored);
};

/// The editor's two sheets that end in document changes: project properties
/// (frame rate, size, colour space, tempo) and the voice-over recording, which
/// places a clip of the recorded sound at the playhead.
///
/// The recording is kept: it is made by the voice-over recording engine (the
/// recorder panel's), written as a WAV file into the project's media folder, and
/// the voice-over clip refers to it as a new asset, so what was recorded is heard.
/// Without a microphone the sheet says so and records nothing. The take goes to
/// disk as it is recorded, under a partial name that becomes the take's name when
/// it stops; a take cut off by a crash is given its name when the project next
/// opens, and the status line says where it was kept.
///
/// Main thread only; the session must outlive the handlers.
class ProjectSheetHandlers : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecordingRate = 48000;

    explicit ProjectSheetHandlers(EditorSession& session, QObject* parent = nullptr);
    ~ProjectSheetHandlers() override;

    // ---- project properties

    ProjectPropertiesSheetValues projectPropertiesValues() const;
    /// Closes the sheet and writes the project's rate, size and colour space (and
    /// the selected timeline's rate) without an undo step; frame numbers stay.
    void handleProjectPropertiesApply(double fps, qint64 width, qint64 height, const QString& colorSpace);
    /// The sheet's apply: the properties above, then the tempo as the undo step
    /// "Set BPM" (no tempo also clears the window's beat markers).
    void applyProjectProperties(double fps, qint64 width, qint64 height, const QString& colorSpace,
                                std::optional<double> bpm);

    // ---- voice-over

    /// The sheet's record: starts a take from the chosen input at once (the sheet
    /// counts down itself). False with noMicrophoneMessage() in the status banner
    /// when there is no microphone.
    bool startVoiceoverRecording();
    static QString noMicrophoneMessage();
    /// False when the machine has no input to record from.
    bool canRecordVoiceover();
    bool isRecording() const;
    /// Seconds recorded so far, from the samples.
    double recordedSeconds() const;
    /// The sheet's stop: closes the sheet, has the take closed and named on a
    /// worker and then places its clip (`voiceoverSaved` follows either way).
    void finishVoiceoverRecording();
    /// The sheet's cancel: closes the sheet and drops the take.
    void cancelVoiceover();
    /// Stops taking sound and drops the running take; the sheet stays as it is (a
    /// take too short to keep, or a sheet that went away).
    void discardVoiceoverTake();
    /// The level of the latest sound of the take, from 0 to 1 (−60 … 0 dBFS).
    double inputLevel() const;
    /// Places a voice-over clip of `durationSecs` at the playhead on a new lane
    /// below every audio lane in use, as the undo step "Insert Voiceover"; with a
    /// recording the clip plays that file (added to the project as an asset).
    void insertVoiceoverClip(double durationSecs, const std::optional<QString>& recordingPath = std::nullopt);
    /// The inputs takes are recorded from; the machine's by default (tests hand a
    /// made-up input).
    void useVoiceoverInputs(QList<AudioInput::Device> inputs, VoiceoverRecordingEngine::InputOpener opener);
    /// The engine of the takes, recording into the current project's folder.
    VoiceoverRecordingEngine& voiceoverEngine();

Q_SIGNALS:
    /// A finished take was written and placed, or could not be written.
    void voiceoverSaved();

private:
    /// Where a take is written: the package's media folder; empty for the user's
    /// application-support "Voiceovers" folder.
    QString takeFolder() const;
    /// Names the takes a crash cut off, off the GUI thread, and says where they are.
    void recoverAbandonedTakes();

    EditorSession& m_session;
    std::optional<QList<AudioInput::Device>> m_inputs;
    VoiceoverRecordingEngine::InputOpener m_opener;
    std::unique_ptr<VoiceoverRecordingEngine> m_engine;
    QString m_engineFolder;
    QString m_shownError;
    /// The lengths of the stopped takes whose files are still being closed.
    QList<double> m_pendingSeconds;
};

} // namespace oryn
