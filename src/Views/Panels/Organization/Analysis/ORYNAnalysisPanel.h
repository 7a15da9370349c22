#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class LearningModuleStore;
class SymbolView;
class SyncCoalescer;

/// The floating "Project Analysis" panel: "Analyze Project" builds the current
/// timeline's perception graph (with the project's media and transcript), and the
/// results show the overall quality, the four scores, the style alignment against
/// the learning override, the export checklist, suggested fixes and the detected
/// shots, subjects and scenes. The fixes send command texts through the typed
/// command hook. A thin view over the store's published analysis.
class ORYNAnalysisPanel : public QWidget {
    Q_OBJECT
public:
    using CommandHook = std::function<void(const QString& command)>;

    ORYNAnalysisPanel(EditorStore& store, LearningModuleStore& learning, CommandHook onAICommand,
                      QWidget* parent = nullptr);
    ~ORYNAnalysisPanel() override;

    /// What the panel shows: "empty", "analyzing" or "results".
    QString state() const;
    const std::optional<QString>& expandedSceneID() const { return m_expandedSceneID; }
    void toggleScene(const QString& id);
    void syncNow();

private:
    void sync();
    void rebuildResults();

    EditorStore& m_store;
    LearningModuleStore& m_learning;
    CommandHook m_onAICommand;
    std::optional<QString> m_expandedSceneID;
    SyncCoalescer* m_sync = nullptr;
    QPushButton* m_analyze = nullptr;
    SymbolView* m_analyzeIcon = nullptr;
    QWidget* m_analyzeSpinner = nullptr;
    QLabel* m_analyzeText = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_results = nullptr;
    QWidget* m_strip = nullptr;
};

} // namespace oryn
