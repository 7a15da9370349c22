#pragma once

#include "Core/Models/Effects/TransitionSuggestion.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class JobRegistry;
class SceneTransitionStore;
class TransitionSuggestionRow;

/// The floating scene transition panel: analyses the boundaries between the
/// timeline's scenes (off the GUI thread; the scenes are measured first when the
/// session's perception graph is missing or older than the last edit), lists a suggestion for each with the
/// category filter, lets the user change each one's type and length, and hands
/// inserted suggestions to `onInsert`. "Insert" hands one; "Apply All" hands every
/// suggestion of the list (the hidden ones too) in one call, so they land as one
/// edit. It changes no document itself.
class ORYNSceneTransitionPanel : public QWidget {
    Q_OBJECT
public:
    using InsertHandler = std::function<void(const QList<TransitionSuggestion>&)>;

    ORYNSceneTransitionPanel(EditorStore& store, JobRegistry& jobs, InsertHandler onInsert, QWidget* parent = nullptr);
    ~ORYNSceneTransitionPanel() override;

    SceneTransitionStore& transitions() const { return *m_transitions; }
    QPushButton* analyzeButton() const { return m_analyze; }
    QCheckBox* aiSuggestBox() const { return m_aiSuggest; }
    QSpinBox* defaultDurationStepper() const { return m_defaultDuration; }
    QList<QPushButton*> categoryChips() const { return m_chips; }
    QWidget* progressState() const { return m_progress; }
    QWidget* listState() const { return m_list; }
    QWidget* emptyState() const { return m_empty; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* applyAllButton() const { return m_applyAll; }
    /// True while the timeline's scenes are being measured before the suggestions.
    bool isWaitingForScenes() const { return m_waitingForScenes; }
    /// The rows shown for the current filter, in list order.
    QList<TransitionSuggestionRow*> visibleRows() const;

private:
    void buildHeader(QVBoxLayout* column);
    void buildOptions(QVBoxLayout* column);
    void buildCategoryStrip(QVBoxLayout* column);
    void buildProgress(QVBoxLayout* column);
    void buildSuggestionList(QVBoxLayout* column);
    void analyze();
    void scenesChanged();
    void refresh();
    void rebuildRows();

    EditorStore& m_store;
    std::unique_ptr<SceneTransitionStore> m_transitions;
    InsertHandler m_onInsert;
    QPushButton* m_analyze = nullptr;
    QCheckBox* m_aiSuggest = nullptr;
    QSpinBox* m_defaultDuration = nullptr;
    QList<QPushButton*> m_chips;
    QWidget* m_progress = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<TransitionSuggestionRow*> m_rows;
    QWidget* m_empty = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_applyAll = nullptr;
    bool m_waitingForScenes = false;
};

} // namespace oryn
