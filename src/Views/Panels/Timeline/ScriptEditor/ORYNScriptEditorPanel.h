#pragma once

#include <QHash>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class JobRegistry;
class PrompterScrollView;
class ScriptEditorStore;

/// The floating "Script" panel: a script typed or pasted, listed as timed
/// paragraphs from frame 0 that follow the playhead (with "Sync") and move it when
/// clicked, or run as a teleprompter. The script lives as long as the panel.
class ORYNScriptEditorPanel : public QWidget {
    Q_OBJECT
public:
    /// Long scripts are parsed as a job of `jobs`.
    ORYNScriptEditorPanel(EditorStore& store, JobRegistry& jobs, QWidget* parent = nullptr);
    ~ORYNScriptEditorPanel() override;

    ScriptEditorStore& scriptStore() { return *m_script; }
    bool isEditing() const { return m_isEditing; }
    bool isParsing() const { return m_parsing; }
    /// "Edit" opens the editor; "Done" parses the text and closes it.
    void toggleEditing();
    void sync();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildParagraphList();
    QWidget* buildTextEditor();
    QWidget* buildPrompterPage();
    void followPlayhead(qint64 frame);
    void rebuildRows();
    /// Builds the paragraph rows up to `last` that are not built yet.
    void buildRowsThrough(qsizetype last);
    void showPrompter(bool on);

    EditorStore& m_store;
    JobRegistry& m_jobs;
    std::unique_ptr<ScriptEditorStore> m_script;
    bool m_isEditing = false;
    bool m_parsing = false;
    QCheckBox* m_sync = nullptr;
    QPushButton* m_prompterButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QStackedWidget* m_content = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_placeholder = nullptr;
    QScrollArea* m_listArea = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QHash<QString, QWidget*> m_rowByID;
    qsizetype m_builtRows = 0;
    QWidget* m_prompterPage = nullptr;
    PrompterScrollView* m_prompter = nullptr;
    QLabel* m_speedLabel = nullptr;
};

} // namespace oryn
