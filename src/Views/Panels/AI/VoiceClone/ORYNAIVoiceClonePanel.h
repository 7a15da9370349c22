#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class ORYNVoiceBiometricConsentSheet;
class SyncCoalescer;
class VoiceCloneStore;
struct VoiceCloneConfig;
struct VoiceCloneRender;

/// The floating "Voice Match" panel over its VoiceCloneStore: after the biometric
/// consent (asked once per panel, never stored) a voice profile is captured from
/// the project's media; the voice settings and a script are set, and "Synthesize"
/// speaks the script into a file that `onInsertAudio` places on the timeline.
/// Hiding the panel ends a capture or a synthesis.
class ORYNAIVoiceClonePanel : public QWidget {
    Q_OBJECT
public:
    using InsertHandler = std::function<void(const QString& script, const VoiceCloneRender& file)>;

    /// Synthesised files are written into `folder`.
    ORYNAIVoiceClonePanel(EditorStore& editor, const QString& folder, InsertHandler onInsertAudio,
                          QWidget* parent = nullptr);
    ~ORYNAIVoiceClonePanel() override;

    VoiceCloneStore& voiceStore() { return *m_voice; }
    ORYNVoiceBiometricConsentSheet& consentSheet() { return *m_consent; }
    bool biometricConsentGranted() const { return m_consentGranted; }
    /// "Build Voice Profile from Clips": captures once consent is given, else asks for it.
    void buildProfile();
    void synthesize();
    void syncNow();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    // The panel's parts: its header, the capture face and the synthesis face's sections.
    void buildHeader(QVBoxLayout* column);
    void buildCaptureFace();
    void buildSamplesList(QVBoxLayout* synthColumn, QWidget* synthesis);
    void buildAdjustments(QVBoxLayout* synthColumn, QWidget* synthesis);
    void buildScriptBox(QVBoxLayout* synthColumn, QWidget* synthesis);
    void buildSynthesisBar(QVBoxLayout* synthColumn, QWidget* synthesis);
    QCheckBox* configToggle(const QString& text, const QString& name, const QString& tip, bool VoiceCloneConfig::*field,
                            QWidget* parent);
    void capture();

    EditorStore& m_editor;
    VoiceCloneStore* m_voice;
    InsertHandler m_onInsert;
    SyncCoalescer* m_sync;
    bool m_consentGranted = false;
    ORYNVoiceBiometricConsentSheet* m_consent = nullptr;
    QWidget* m_ready = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_capturing = nullptr;
    QPushButton* m_build = nullptr;
    QLabel* m_samplesTitle = nullptr;
    QVBoxLayout* m_samples = nullptr;
    QSlider* m_sliders[3] = {nullptr, nullptr, nullptr};
    QLabel* m_values[3] = {nullptr, nullptr, nullptr};
    QCheckBox* m_pauses = nullptr;
    QCheckBox* m_breaths = nullptr;
    QPlainTextEdit* m_script = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_words = nullptr;
    QPushButton* m_synthesize = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_shownSamples;
};

} // namespace oryn
