#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class AutoChaptersStore;
class EditorStore;
class PanelSwitch;
class SyncCoalescer;
struct AutoChapter;

/// The floating "Auto Chapters" panel over its AutoChaptersStore: chapter marks
/// detected from the perception scenes or the storyline, added by hand, renamed,
/// enabled, deleted, and the enabled ones copied to the clipboard as plain text.
class ORYNAutoChaptersPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAutoChaptersPanel(EditorStore& editor, QWidget* parent = nullptr);
    ~ORYNAutoChaptersPanel() override;

    AutoChaptersStore& chapterStore() { return *m_chapters; }
    void detect();
    void exportToClipboard();
    void toggleEditing(const QString& id);
    void syncNow();

private:
    void sync();
    // The panel's parts, top to bottom.
    void buildHeader(QVBoxLayout* column);
    void buildMethodChips(QVBoxLayout* column);
    void buildSettingsCard(QVBoxLayout* stack, QWidget* content);
    void buildChapterSection(QVBoxLayout* stack, QWidget* content);
    void buildActionBar(QVBoxLayout* column);
    QWidget* chapterRow(const AutoChapter& chapter, QWidget* parent);

    EditorStore& m_editor;
    AutoChaptersStore* m_chapters;
    SyncCoalescer* m_sync;
    QSet<QString> m_editing;
    QPushButton* m_detect = nullptr;
    QList<QPushButton*> m_methods;
    QSlider* m_minimum = nullptr;
    QLabel* m_minimumText = nullptr;
    PanelSwitch* m_timestamps = nullptr;
    QStackedWidget* m_section = nullptr;
    QLabel* m_count = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QComboBox* m_format = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_export = nullptr;
    QString m_shownRows;
};

} // namespace oryn
