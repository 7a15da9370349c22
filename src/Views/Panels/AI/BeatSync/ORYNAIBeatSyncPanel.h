#pragma once

#include "AI/BeatSync/BeatSyncTarget.h"
#include "Core/Models/Audio/BeatSyncResult.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class AIBeatSyncStore;
class EditorStore;
class PaintedView;
class SyncCoalescer;

/// What the beat sync panel hands the editor.
struct AIBeatSyncActions {
    /// The result on show, the strategy, the target, the nudge and the asset the
    /// result was measured from.
    std::function<void(const BeatSyncResult&, BeatSyncStrategy, BeatSyncTarget, qint64, const std::optional<QString>&)>
        onApplySync;
    std::function<void(const BeatSyncResult&, BeatSyncStrategy)> onPreviewSync;
};

/// The floating "Beat Sync" panel over its AIBeatSyncStore: the project's music
/// track analysed (tempo, beats, bars, confidence and the beat strip), the cut
/// strategy, target and fine-tune values, and the result handed to the editor.
/// Hiding the panel ends a running analysis.
class ORYNAIBeatSyncPanel : public QWidget {
    Q_OBJECT
public:
    ORYNAIBeatSyncPanel(EditorStore& editor, AIBeatSyncActions actions, QWidget* parent = nullptr);
    ~ORYNAIBeatSyncPanel() override;

    AIBeatSyncStore& beatStore() { return *m_beats; }
    /// "Analyze": the library's music track, or the message without one.
    void analyze();
    void syncNow();

private:
    void sync();
    // The panel's parts, top to bottom; the three faces of its body.
    void buildHeader(QVBoxLayout* column);
    void buildTrackBar(QVBoxLayout* column);
    void buildErrorBanner(QVBoxLayout* stack, QWidget* content);
    void buildProgressFace();
    void buildFigures(QVBoxLayout* blocks, QWidget* shown);
    void buildStrategyPicker(QVBoxLayout* blocks, QWidget* shown);
    void buildTargetSegments(QVBoxLayout* blocks, QWidget* shown);
    void buildFineTune(QVBoxLayout* blocks, QWidget* shown);
    void buildButtons(QVBoxLayout* blocks, QWidget* shown);
    void buildEmptyFace();
    void paintStrip(QPainter& painter, const QRectF& rect) const;

    EditorStore& m_editor;
    AIBeatSyncStore* m_beats;
    AIBeatSyncActions m_actions;
    SyncCoalescer* m_sync;
    QLabel* m_headerTempo = nullptr;
    QLabel* m_trackName = nullptr;
    QPushButton* m_analyze = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerText = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_figures[4] = {nullptr, nullptr, nullptr, nullptr};
    PaintedView* m_strip = nullptr;
    QComboBox* m_strategy = nullptr;
    QButtonGroup* m_target = nullptr;
    QSpinBox* m_nudge = nullptr;
    QSpinBox* m_minimum = nullptr;
    QCheckBox* m_preserve = nullptr;
};

} // namespace oryn
