#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class BoundToggle;
class EditorStore;
class JobRegistry;
class ShotMatchModel;
class SyncCoalescer;

/// The floating "Shot Match" panel: the reference clip ("Change" takes the selected
/// clip), the target clips, the strength, the properties and two options, and
/// "Match Shots", which grades the targets toward the reference as one undo step.
/// Thin over its ShotMatchModel; follows the editor's selection for the targets.
class ORYNShotMatchPanel : public QWidget {
    Q_OBJECT
public:
    ORYNShotMatchPanel(EditorStore& store, JobRegistry& jobs, QWidget* parent = nullptr);
    ~ORYNShotMatchPanel() override;

    ShotMatchModel& model() { return *m_model; }
    void syncNow();

private:
    void buildReferenceSection(QWidget* content, QVBoxLayout* sections);
    void buildStrengthSection(QWidget* content, QVBoxLayout* sections);
    void buildPropertiesSection(QWidget* content, QVBoxLayout* sections);
    void buildOptionsSection(QWidget* content, QVBoxLayout* sections);
    void buildProgressSection(QWidget* content, QVBoxLayout* sections);
    void buildFooter(QVBoxLayout* column);
    void sync();

    ShotMatchModel* m_model;
    SyncCoalescer* m_sync;
    QLabel* m_count = nullptr;
    QLabel* m_reference = nullptr;
    QVBoxLayout* m_targets = nullptr;
    QList<QPushButton*> m_strengths;
    QList<QPushButton*> m_properties;
    BoundToggle* m_preserve = nullptr;
    BoundToggle* m_applyToAll = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_progressSection = nullptr;
    /// Where the column was scrolled when the progress section came into view.
    int m_scrollBeforeProgress = 0;
    QLabel* m_progressStatus = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_match = nullptr;
    QStringList m_shownTargets;
};

} // namespace oryn
