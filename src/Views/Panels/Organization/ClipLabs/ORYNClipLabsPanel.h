#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ClipLabsStore;
struct ClipLabResult;
class EditorStore;
class SyncCoalescer;

/// The floating "Clip Labs" panel: the selected clip's engagement report (emotion
/// profile, tags, four scores, suggested cut points) from the part of the
/// perception graph the clip covers. "Apply Suggested Cuts" hands the cut frames to
/// the editor's handler (disabled when there is none). A thin view over ClipLabsStore.
class ORYNClipLabsPanel : public QWidget {
    Q_OBJECT
public:
    using CutsHandler = std::function<void(const QList<qint64>& frames)>;

    ORYNClipLabsPanel(EditorStore& store, std::unique_ptr<ClipLabsStore> labs, CutsHandler onApplySuggestedCuts,
                      QWidget* parent = nullptr);
    ~ORYNClipLabsPanel() override;

    ClipLabsStore& labs() { return *m_labs; }
    /// The name of the clip the panel is about; empty when none is selected.
    QString clipName() const;
    /// Analyzes the selected clip (as "Analyze" does); false without one.
    bool analyze();
    void syncNow();

private:
    void sync();
    void rebuildReport();
    // The report's sections, top to bottom.
    void addEmotionProfile(const ClipLabResult& r, QWidget* owner);
    void addSceneTags(const ClipLabResult& r, QWidget* owner);
    void addScoreTiles(const ClipLabResult& r, QWidget* owner);
    void addCutPoints(const ClipLabResult& r, QWidget* owner);

    EditorStore& m_store;
    std::unique_ptr<ClipLabsStore> m_labs;
    CutsHandler m_onApplySuggestedCuts;
    SyncCoalescer* m_sync = nullptr;
    QLabel* m_clipName = nullptr;
    QPushButton* m_analyze = nullptr;
    QPushButton* m_analyzeClip = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_report = nullptr;
};

} // namespace oryn
