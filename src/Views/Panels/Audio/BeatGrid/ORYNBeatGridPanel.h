#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace oryn {

class BeatGridStore;
class EditorStore;
class Scheduler;
class SyncCoalescer;
class PanelSwitch;

/// The floating "Beat Grid" panel over the editor-wide beat grid: on/off, tempo
/// (typed, dragged or tapped), time signature, subdivision and offset; "Import from
/// Analysis" takes the editor's beat frames into the tempo and hands them on as
/// markers; "Add to Timeline" writes the grid's downbeats as the editor's beat
/// frames in one undo step.
class ORYNBeatGridPanel : public QWidget {
    Q_OBJECT
public:
    using ImportHandler = std::function<void(const QList<qint64>&)>;

    ORYNBeatGridPanel(BeatGridStore& grid, EditorStore& editor, ImportHandler onImportBeats, Scheduler& scheduler,
                      QWidget* parent = nullptr);
    ~ORYNBeatGridPanel() override;

    void importBeatsFromAnalysis();
    void exportBeatsToTimeline();
    void tap();
    /// Reads the tempo field as on Return.
    void commitTempoText();
    QLineEdit* tempoField() const { return m_bpmText; }
    bool isTapping() const { return m_tapUntil > 0; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QHBoxLayout* buildTempoRow();
    QHBoxLayout* buildSignatureRow();
    QHBoxLayout* buildSubdivisionRow();
    QHBoxLayout* buildOffsetRow();
    QHBoxLayout* buildActions();
    void sync();

    BeatGridStore& m_grid;
    EditorStore& m_editor;
    ImportHandler m_onImport;
    Scheduler& m_scheduler;
    SyncCoalescer* m_sync;
    qint64 m_tapUntil = 0;
    double m_shownBpm = -1;
    PanelSwitch* m_enabled = nullptr;
    QWidget* m_icon = nullptr;
    QWidget* m_content = nullptr;
    QLineEdit* m_bpmText = nullptr;
    QSlider* m_slider = nullptr;
    QPushButton* m_tap = nullptr;
    QComboBox* m_numerator = nullptr;
    QComboBox* m_denominator = nullptr;
    QList<QToolButton*> m_segments;
    QSpinBox* m_offset = nullptr;
    QCheckBox* m_snap = nullptr;
};

} // namespace oryn
