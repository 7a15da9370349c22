#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace oryn {

class EditorStore;
class LearningModuleStore;
class SyncCoalescer;

/// A thin strip that says how even the current timeline's clip lengths are: a
/// score bar with its word, a sparkline of the lengths, the clip count, the
/// variation, the average length, the silences found and the active creator
/// style's pacing target. When the pacing is erratic, "Tighten 10%" shortens the
/// two longest clips as one undo step. Shows nothing for fewer than three clips.
/// Every value is read from the two stores; the strip keeps none of its own.
class ORYNPacingCoach : public QWidget {
    Q_OBJECT

public:
    ORYNPacingCoach(EditorStore& store, LearningModuleStore& learning, QWidget* parent = nullptr);
    ~ORYNPacingCoach() override;

    /// Shortens the two longest clips (the button's action).
    void tightenPacing();
    /// Brings the strip up to date now rather than on the next turn of the event loop.
    void syncNow();

    QWidget* strip() const { return m_strip; }
    QLabel* scoreLabel() const { return m_label; }
    QLabel* countLabel() const { return m_count; }
    QLabel* variationLabel() const { return m_variation; }
    QLabel* averageLabel() const { return m_average; }
    QWidget* silenceGroup() const { return m_silenceGroup; }
    QLabel* silenceLabel() const { return m_silence; }
    QPushButton* tightenButton() const { return m_tighten; }
    QWidget* styleGroup() const { return m_styleGroup; }
    QWidget* scoreBar() const { return m_bar; }
    QWidget* sparkline() const { return m_sparkline; }

private:
    void sync();
    // The strip's groups, left to right.
    void buildMeasures(QHBoxLayout* row, QWidget* content);
    void buildSilenceGroup(QHBoxLayout* row, QWidget* content);
    void buildTightenGroup(QHBoxLayout* row, QWidget* content);
    void buildStyleGroup(QHBoxLayout* row, QWidget* content);

    EditorStore& m_store;
    LearningModuleStore& m_learning;
    SyncCoalescer* m_sync = nullptr;
    QWidget* m_strip = nullptr;
    QWidget* m_bar = nullptr;
    QLabel* m_label = nullptr;
    QWidget* m_sparkline = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_variation = nullptr;
    QLabel* m_average = nullptr;
    QWidget* m_silenceGroup = nullptr;
    QLabel* m_silence = nullptr;
    QWidget* m_tightenGroup = nullptr;
    QPushButton* m_tighten = nullptr;
    QWidget* m_styleGroup = nullptr;
    QLabel* m_styleLabel = nullptr;
};

} // namespace oryn
