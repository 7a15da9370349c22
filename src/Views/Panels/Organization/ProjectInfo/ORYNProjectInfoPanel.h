#pragma once

#include "Core/Store/Notes/ProjectMetadata.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class FlowLayout;
class ProjectInfoStore;
class SyncCoalescer;

/// The floating "Project Info" panel: the production's metadata in four sections
/// (Basic, Credits, Delivery, Notes) over the project's computed figures.
/// "Save Metadata" stores the whole record with the project and hands it to
/// `onSaveMetadata` (the editor copies the title and notes into the project).
class ORYNProjectInfoPanel : public QWidget {
    Q_OBJECT
public:
    using SaveHandler = std::function<void(const ProjectMetadata&)>;

    ORYNProjectInfoPanel(EditorStore& store, std::unique_ptr<ProjectInfoStore> info, SaveHandler onSaveMetadata,
                         QWidget* parent = nullptr);
    ~ORYNProjectInfoPanel() override;

    ProjectInfoStore& infoStore() { return *m_info; }
    void setActiveSection(int index);
    int activeSection() const { return m_activeSection; }
    void setShowDueDate(bool show);
    /// Stores the record with the project, then hands it to the editor; a failed
    /// write shows its reason and hands nothing on.
    void saveMetadata();
    /// The figure chips' values by label, as shown.
    QList<std::pair<QString, QString>> statTexts() const;
    QString headerTitle() const;
    void syncNow();

private:
    void sync();
    // The panel's header, its section tabs and pages, and the footer.
    void buildHeader(QVBoxLayout* column);
    void buildSectionTabs(QVBoxLayout* column);
    void buildBasicSection(QWidget* page, QVBoxLayout* rows);
    void buildCreditsSection(QWidget* page, QVBoxLayout* rows);
    void buildDeliverySection(QWidget* page, QVBoxLayout* rows);
    void buildNotesSection(QWidget* page, QVBoxLayout* rows);
    void buildFooter(QVBoxLayout* column);
    void edit(const std::function<void(ProjectMetadata&)>& change);
    QWidget* lineRow(const QString& label, QString ProjectMetadata::*member, QWidget* parent);

    EditorStore& m_store;
    std::unique_ptr<ProjectInfoStore> m_info;
    SaveHandler m_onSave;
    SyncCoalescer* m_sync;
    int m_activeSection = 0;
    bool m_showDueDate = false;
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    FlowLayout* m_chips = nullptr;
    QList<QPushButton*> m_tabs;
    QStackedWidget* m_sections = nullptr;
    QList<std::pair<QLineEdit*, QString ProjectMetadata::*>> m_lines;
    QLineEdit* m_tags = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QCheckBox* m_dueToggle = nullptr;
    QDateEdit* m_dueDate = nullptr;
    QLabel* m_renderPercent = nullptr;
    QProgressBar* m_renderBar = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
