#pragma once

#include "Export/ORYNStemsExporter.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class StemsExportPanelModel;
class SymbolView;
struct Timeline;

/// The floating "Export Audio Stems" panel: ticks stems, picks a format and a folder
/// and hands the choice on. It writes no files itself.
class ORYNStemsExportPanel : public QWidget {
    Q_OBJECT
public:
    using ExportHandler = std::function<void(const QList<AudioStem>&, StemFormat, const QString&)>;
    /// Returns the chosen folder, or an empty text when the user cancels.
    using FolderChooser = std::function<QString(QWidget* parent)>;

    ORYNStemsExportPanel(const std::optional<Timeline>& timeline, std::function<void()> onClose, ExportHandler onExport,
                         QWidget* parent = nullptr);
    ~ORYNStemsExportPanel() override;

    /// The timeline the editor shows now, listed again (on the same timeline each
    /// stem keeps its tick).
    /// Video clips on `soundingAssets` have sound and are listed under their role.
    void setTimeline(const std::optional<Timeline>& timeline, const QSet<QString>& soundingAssets = {},
                     const QMap<QString, Timeline>& nested = {});
    StemsExportPanelModel& model() { return *m_model; }
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }

    void chooseOutputDir();
    void startExport();
    void syncNow();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildRows();
    // The panel's parts, top to bottom.
    void buildHeader(QVBoxLayout* column);
    void buildStemList(QVBoxLayout* column);
    void buildEmptyState(QVBoxLayout* column);
    void buildOptions(QVBoxLayout* column);
    void buildStatusArea(QVBoxLayout* column);
    void buildFooter(QVBoxLayout* column);

    StemsExportPanelModel* m_model;
    std::function<void()> m_onClose;
    ExportHandler m_onExport;
    FolderChooser m_chooser;

    QWidget* m_listArea = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_emptyArea = nullptr;
    QLabel* m_empty = nullptr;
    QList<QCheckBox*> m_checks;
    QList<AudioStem> m_listedStems; ///< as the rows show them, ticks aside
    QComboBox* m_format = nullptr;
    QPushButton* m_output = nullptr;
    SymbolView* m_outputIcon = nullptr;
    QLabel* m_outputText = nullptr;
    QWidget* m_statusArea = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_export = nullptr;
    QWidget* m_spinner = nullptr;
    QLabel* m_exportText = nullptr;
};

} // namespace oryn
