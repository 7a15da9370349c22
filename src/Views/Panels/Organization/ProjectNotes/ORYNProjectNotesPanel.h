#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ProjectNotesStore;

/// The "Project Notes" sheet: a searchable, tag-filtered list of the project's
/// notes, a form to add one (it records the playhead's timecode), a detail view to
/// edit one, pin and delete from each row's menu, and "Export" of the listed notes
/// to the clipboard. "Done" and Escape close it. A thin view over ProjectNotesStore.
class ORYNProjectNotesPanel : public QWidget {
    Q_OBJECT
public:
    ORYNProjectNotesPanel(std::unique_ptr<ProjectNotesStore> store, std::function<void()> close,
                          QWidget* parent = nullptr);
    ~ORYNProjectNotesPanel() override;

    ProjectNotesStore& notesStore() { return *m_store; }
    /// Redraws from the store now.
    void sync();

private:
    QWidget* makeHeader();
    QWidget* makeFilters();
    QWidget* makeAddForm();
    QWidget* makeDetail();
    QWidget* makeActionBar();
    void rebuildChips();
    void rebuildList();
    void showDetail();

    std::unique_ptr<ProjectNotesStore> m_store;
    std::function<void()> m_close;
    QPushButton* m_addToggle = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_pinnedOnly = nullptr;
    QHBoxLayout* m_chips = nullptr;
    QWidget* m_addForm = nullptr;
    QLineEdit* m_newTitle = nullptr;
    QPlainTextEdit* m_newBody = nullptr;
    QComboBox* m_newTag = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLineEdit* m_detailTitle = nullptr;
    QPlainTextEdit* m_detailBody = nullptr;
    QLabel* m_detailTag = nullptr;
    QWidget* m_detailClock = nullptr;
    QLabel* m_detailTimecode = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_count = nullptr;
    bool m_syncing = false;
};

} // namespace oryn
