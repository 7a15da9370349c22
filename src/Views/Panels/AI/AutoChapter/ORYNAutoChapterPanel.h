#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class AutoChapterStore;
class EditorStore;
class SyncCoalescer;
struct LegacyAutoChapter;

/// The legacy chapter panel over its AutoChapterStore: a proposal for the current
/// timeline, its options, the list to keep, retitle, jump to and delete, the
/// export sheet that copies the kept chapters in one of four formats, and
/// "Insert Chapters", which hands the kept chapters to `onInsertChapters`.
class ORYNAutoChapterPanel : public QWidget {
    Q_OBJECT
public:
    using InsertHandler = std::function<void(const QList<LegacyAutoChapter>&)>;

    ORYNAutoChapterPanel(EditorStore& editor, InsertHandler onInsertChapters, QWidget* parent = nullptr);
    ~ORYNAutoChapterPanel() override;

    AutoChapterStore& chapterStore() { return *m_chapters; }
    void generate();
    void setShowExport(bool shown);
    bool showsExport() const { return m_showExport; }
    /// The chosen format's text of the kept chapters, put on the clipboard.
    void copyExport();
    void syncNow();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    // The panel's header and options, and the three faces of its body.
    void buildHeader(QVBoxLayout* column);
    void buildOptions(QVBoxLayout* column);
    void buildProgressFace();
    void buildEmptyFace();
    void buildChapterList();
    QWidget* chapterRow(const LegacyAutoChapter& chapter, QWidget* parent);
    void buildExportSheet();

    EditorStore& m_editor;
    AutoChapterStore* m_chapters;
    InsertHandler m_onInsert;
    SyncCoalescer* m_sync;
    bool m_showExport = false;
    QLabel* m_count = nullptr;
    QPushButton* m_generate = nullptr;
    QSpinBox* m_minimum = nullptr;
    QSlider* m_confidence = nullptr;
    QCheckBox* m_intro = nullptr;
    QLineEdit* m_introTitle = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_insert = nullptr;
    QWidget* m_sheet = nullptr;
    QComboBox* m_format = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QString m_shownRows;
};

} // namespace oryn
