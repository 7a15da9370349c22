#pragma once

#include "Core/Models/Color/ColorSwatch.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace oryn {

class ColorPaletteStore;
class JobRegistry;
class SyncCoalescer;
struct PanelApplyContext;

/// The floating "Color Palette" panel: extracts the dominant colours of the
/// selected clip (or of the project's first asset), shows them as a strip and as
/// cards, exports them as text, and hands them to the editor as a grade
/// reference. Thin over its ColorPaletteStore.
class ORYNColorPaletteExtractor : public QWidget {
    Q_OBJECT
public:
    using ApplyReference = std::function<void(const QList<ColorSwatch>&)>;
    /// `clip` is the selected clip's range with its name; `fallback` the project's
    /// first asset as a whole, for when no clip is selected.
    ORYNColorPaletteExtractor(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip, QString clipName,
                              std::optional<ClipAnalysisSource> fallback, ApplyReference onApply,
                              QWidget* parent = nullptr);
    ~ORYNColorPaletteExtractor() override;

    ColorPaletteStore& paletteStore() { return *m_store; }
    void extract();
    void showExport(bool shown);
    /// The export text of the chosen format ("HEX", "CSS", "ASE").
    QString exportText() const;
    void syncNow();

    /// What the host does with "Use as Grade Reference": the palette's hex codes on the clip.
    static void recordReference(const PanelApplyContext& context, const QList<ColorSwatch>& palette);

private:
    void buildHeader(QVBoxLayout* column, const QString& clipName);
    void buildOptionsBar(QVBoxLayout* column);
    QWidget* buildProgress();
    QWidget* buildResults();
    void buildResultActions(QVBoxLayout* results);
    QWidget* buildEmptyState();
    void buildExportSheet();
    void sync();
    void rebuildSwatches();

    std::optional<ClipAnalysisSource> m_clip;
    std::optional<ClipAnalysisSource> m_fallback;
    ApplyReference m_onApply;
    ColorPaletteStore* m_store;
    SyncCoalescer* m_sync;
    QString m_exportType = QStringLiteral("HEX");
    QPushButton* m_extract = nullptr;
    QSpinBox* m_count = nullptr;
    QComboBox* m_mode = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_results = nullptr;
    QHBoxLayout* m_strip = nullptr;
    QHBoxLayout* m_cards = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    QWidget* m_sheet = nullptr;
    QComboBox* m_format = nullptr;
    QPlainTextEdit* m_exportView = nullptr;
};

} // namespace oryn
