#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SceneOrganizerStore;
class SceneListModel;
class SyncCoalescer;

/// The floating "Scene Organizer" panel: scene cards of the current timeline,
/// detected from the perception graph (or the storyline) or added by hand, with
/// counts, search, sort, category and flag filters, and per card flag, approve,
/// select and delete. A thin view over its own SceneOrganizerStore; it never
/// changes the project (a fresh measurement of the timeline it asks for is an
/// analysis result, not part of the document).
class ORYNSceneOrganizer : public QWidget {
    Q_OBJECT
public:
    ORYNSceneOrganizer(EditorStore& editorStore, std::unique_ptr<SceneOrganizerStore> store, QWidget* parent = nullptr);
    ~ORYNSceneOrganizer() override;

    SceneOrganizerStore& organizer() { return *m_store; }
    /// Detects scenes, measuring the timeline again first when the perception graph
    /// is missing or older than the last edit.
    void detect();
    /// True from Detect until its cards are listed (the measuring included).
    bool isBusy() const;
    QListView* list() const { return m_list; }
    QString emptyText() const;
    void syncNow();

private:
    void sync();
    // The panel's bars, and the empty state and scene list it shows in turn.
    void buildHeader(QVBoxLayout* column);
    void buildStatPills(QVBoxLayout* column);
    void buildFilters(QVBoxLayout* column);
    void buildEmptyState();
    void buildSceneList();
    void showMenu(const QPoint& at);
    void scenesMeasured();

    EditorStore& m_editorStore;
    std::unique_ptr<SceneOrganizerStore> m_store;
    SyncCoalescer* m_sync = nullptr;
    bool m_waitingForScenes = false;
    bool m_detected = false; ///< a detection ran from here, so an empty list is its result
    QWidget* m_spinner = nullptr;
    QPushButton* m_detect = nullptr;
    QLabel* m_pillValues[4] = {};
    QLineEdit* m_search = nullptr;
    QComboBox* m_sort = nullptr;
    QCheckBox* m_flagged = nullptr;
    QHBoxLayout* m_chips = nullptr;
    QStackedWidget* m_content = nullptr;
    QLabel* m_emptyText = nullptr;
    QListView* m_list = nullptr;
    SceneListModel* m_model = nullptr;
};

} // namespace oryn
