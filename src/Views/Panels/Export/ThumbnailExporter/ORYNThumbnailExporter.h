#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class ThumbnailExporterStore;
struct ThumbnailFrame;

/// One candidate still: a coloured placeholder with its time and quality; a click
/// on the placeholder flips its selection.
class ThumbnailFrameTile : public QWidget {
    Q_OBJECT
public:
    ThumbnailFrameTile(ThumbnailExporterStore& store, int index, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {100, 56 + 4 + 12 + 4 + 10}; }
    static QColor placeholderColor(double timeSeconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ThumbnailExporterStore& m_store;
    int m_index;
};

/// The thumbnail exporter panel over the editor's store: mode, format and folder,
/// the candidate grid and the export bar. It owns its own exporter store.
class ORYNThumbnailExporter : public QWidget {
    Q_OBJECT
public:
    /// Returns the chosen folder, or an empty text when the user cancels.
    using FolderChooser = std::function<QString(QWidget* parent)>;

    explicit ORYNThumbnailExporter(EditorStore* store, QWidget* parent = nullptr);
    ~ORYNThumbnailExporter() override;

    ThumbnailExporterStore& thumbStore() { return *m_thumbs; }
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }
    void generate();
    void exportFrames();
    void browse();
    void syncNow();

private:
    void rebuildGrid();
    // The panel's header, its settings rows, the empty state and the export bar's rows.
    void buildHeader(QVBoxLayout* column);
    void buildSettings(QVBoxLayout* column);
    void buildModeRow(QVBoxLayout* rows, QWidget* settings);
    void buildFormatRow(QVBoxLayout* rows, QWidget* settings);
    void buildOutputRow(QVBoxLayout* rows, QWidget* settings);
    void buildEmptyState();
    void buildExportBar(QVBoxLayout* filledColumn, QWidget* filled);
    void buildProgressRow(QVBoxLayout* barColumn, QWidget* bar);
    void buildErrorRow(QVBoxLayout* barColumn, QWidget* bar);
    void buildSuccessRow(QVBoxLayout* barColumn, QWidget* bar);

    EditorStore* m_store;
    ThumbnailExporterStore* m_thumbs;
    FolderChooser m_chooser;
    QPushButton* m_generate = nullptr;
    QComboBox* m_mode = nullptr;
    QDoubleSpinBox* m_interval = nullptr;
    QComboBox* m_format = nullptr;
    QWidget* m_quality = nullptr;
    QSlider* m_qualitySlider = nullptr;
    QLabel* m_qualityText = nullptr;
    QLabel* m_folder = nullptr;
    QStackedWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_gridCount = -1;
    QStringList m_gridIds;
    QWidget* m_progressRow = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_errorRow = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_successRow = nullptr;
    QLabel* m_successText = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_export = nullptr;
};

} // namespace oryn
