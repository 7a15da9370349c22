#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;

namespace oryn {

class AdvancedExportRun;
class AdvancedExportStore;
class EditorStore;
class JobRegistry;
struct PanelProgressLine;

/// The advanced export panel: presets, the video, audio, container and option
/// settings of an `AdvancedExportStore`, a size estimate for the open timeline, and
/// "Start Export", which asks where to write the movie and renders it with exactly
/// these settings, showing the progress with Cancel. Thin over its store: every
/// control writes the store, and sync() shows it.
class ORYNAdvancedExportPanel : public QWidget {
    Q_OBJECT
public:
    /// The path to write to, given the proposed file name; none when the user declined.
    using ChooseOutput = std::function<std::optional<QString>(const QString& suggestedName)>;
    /// How an export ended, for the editor's status line.
    using Report = std::function<void(const QString& message, bool ok)>;

    ORYNAdvancedExportPanel(EditorStore& store, JobRegistry& jobs, ChooseOutput chooseOutput, Report report,
                            QWidget* parent = nullptr);
    ~ORYNAdvancedExportPanel() override;

    AdvancedExportStore& exportStore() { return *m_exportStore; }
    /// The timeline's length in seconds (300 without a timeline).
    double timelineDurationSeconds() const;
    /// Shows `section` ("Video", "Audio", "Container"; anything else: "Options").
    void setActiveSection(const QString& section);
    const QString& activeSection() const { return m_activeSection; }
    /// "Start Export": asks for a file and starts the render; the reason when it
    /// did not start is shown in the panel.
    void startExport();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void sync();
    QWidget* videoSection();
    QWidget* audioSection();
    QWidget* containerSection();
    QWidget* optionsSection();
    void editConfig(const std::function<void()>& edit);

    EditorStore& m_store;
    std::unique_ptr<AdvancedExportStore> m_exportStore;
    AdvancedExportRun* m_run = nullptr;
    ChooseOutput m_chooseOutput;
    Report m_report;
    QString m_activeSection = QStringLiteral("Video");
    QString m_status;

    QLabel* m_headerEstimate = nullptr;
    QHBoxLayout* m_presetRow = nullptr;
    QList<QPushButton*> m_presetChips;
    QList<QPushButton*> m_tabs;
    QStackedWidget* m_sections = nullptr;
    QComboBox* m_videoCodec = nullptr;
    QList<QPushButton*> m_modeButtons;
    QSlider* m_bitrate = nullptr;
    QLabel* m_bitrateText = nullptr;
    QSpinBox* m_passes = nullptr;
    QComboBox* m_scale = nullptr;
    QComboBox* m_audioCodec = nullptr;
    QComboBox* m_channels = nullptr;
    QComboBox* m_audioBitrate = nullptr;
    QComboBox* m_sampleRate = nullptr;
    QComboBox* m_container = nullptr;
    QComboBox* m_profile = nullptr;
    QList<QCheckBox*> m_options;
    QLineEdit* m_fileName = nullptr;
    QWidget* m_warning = nullptr;
    QLabel* m_warningText = nullptr;
    QLabel* m_statusText = nullptr;
    std::unique_ptr<PanelProgressLine> m_progress;
    QLabel* m_footEstimate = nullptr;
    QPushButton* m_start = nullptr;
};

} // namespace oryn
