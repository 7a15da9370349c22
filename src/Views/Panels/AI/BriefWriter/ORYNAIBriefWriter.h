#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class AIBriefWriterStore;
class SyncCoalescer;

/// The floating "Brief Writer" panel: a form of creative inputs, "Generate Brief",
/// the generated production brief as cards, and an export page with its Markdown
/// and "Copy" (plain text to the clipboard). Its store lives with it.
class ORYNAIBriefWriter : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAIBriefWriter(QWidget* parent = nullptr);
    ~ORYNAIBriefWriter() override;

    AIBriefWriterStore& briefStore() { return *m_brief; }
    bool isShowingExport() const;
    void showExport(bool show);
    /// Writes the Markdown export to the clipboard as plain text.
    void copyExport();
    void syncNow();

private:
    void sync();
    // The panel's header, the brief form's rows and the export sheet.
    void buildHeader(QVBoxLayout* column);
    void buildTextFields(QVBoxLayout* formColumn, QWidget* form);
    void buildPickers(QVBoxLayout* formColumn, QWidget* form);
    void buildDurationRow(QVBoxLayout* formColumn, QWidget* form);
    void buildExportSheet();
    void fillBrief();

    AIBriefWriterStore* m_brief;
    SyncCoalescer* m_sync;
    bool m_exporting = false;
    QPushButton* m_newBrief = nullptr;
    QPushButton* m_export = nullptr;
    QStackedWidget* m_content = nullptr;
    QLineEdit* m_fields[3] = {nullptr, nullptr, nullptr};
    QComboBox* m_tone = nullptr;
    QComboBox* m_platform = nullptr;
    QSpinBox* m_minutes = nullptr;
    QComboBox* m_budget = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QLabel* m_exportText = nullptr;
};

} // namespace oryn
