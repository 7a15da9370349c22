#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class BoundToggle;
class EditorStore;
class PanelSwitch;
class SyncCoalescer;
class VoiceSeparatorStore;

/// The floating "Voice Separator" panel: an algorithm, the output stems, a mixer
/// with an Export per stem once separated, and two options. It separates the
/// selected clip's audio on this computer (see VoiceSeparatorStore).
class ORYNVoiceSeparatorPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNVoiceSeparatorPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNVoiceSeparatorPanel() override;

    VoiceSeparatorStore& voiceStore() { return *m_voice; }
    void separate();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildAlgorithmCard(QWidget* content, QVBoxLayout* cards);
    void buildOutputsCard(QWidget* content, QVBoxLayout* cards);
    void buildMixerCard(QWidget* content, QVBoxLayout* cards);
    void buildOptionsCard(QWidget* content, QVBoxLayout* cards);
    void buildFooter(QVBoxLayout* column);
    void sync();

    EditorStore& m_store;
    VoiceSeparatorStore* m_voice;
    SyncCoalescer* m_sync;
    QList<QPushButton*> m_algorithms;
    QList<QPushButton*> m_outputs;
    QWidget* m_mixer = nullptr;
    QScrollArea* m_scroll = nullptr;
    /// The stem files the mixer was last scrolled into view for.
    QStringList m_shownStems;
    QList<BoundSlider*> m_volumes;
    QList<QLabel*> m_volumeValues;
    QList<QPushButton*> m_exports;
    QList<PanelSwitch*> m_options;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_separateTop = nullptr;
    QPushButton* m_separateBottom = nullptr;
};

} // namespace oryn
