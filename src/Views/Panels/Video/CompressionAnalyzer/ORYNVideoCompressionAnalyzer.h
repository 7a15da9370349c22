#pragma once

#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BitrateGraph;
class JobRegistry;
class SyncCoalescer;
class VideoCompressionStore;

/// The floating "Compression Analyzer" panel: analyses the selected clip's video
/// packets and pictures and shows the grade, codec, average bit rate and quality,
/// the per-second bit-rate graph with key frames and the filterable artifact
/// zones. It changes nothing in the document. Thin over its VideoCompressionStore.
class ORYNVideoCompressionAnalyzer : public QWidget {
    Q_OBJECT
public:
    ORYNVideoCompressionAnalyzer(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip, QWidget* parent = nullptr);
    ~ORYNVideoCompressionAnalyzer() override;

    VideoCompressionStore& compressionStore() { return *m_store; }
    void analyze();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildProgress();
    QWidget* buildEmptyState();
    QWidget* buildSummaryTiles(QWidget* content);
    QWidget* buildBitrateGraph(QWidget* content);
    QWidget* buildArtifactZones(QWidget* content);
    void sync();

    std::optional<ClipAnalysisSource> m_clip;
    VideoCompressionStore* m_store;
    SyncCoalescer* m_sync;
    QPushButton* m_analyze = nullptr;
    QWidget* m_progressBox = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    QWidget* m_reportBox = nullptr;
    QLabel* m_tiles[4] = {};
    BitrateGraph* m_graph = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_zoneTitle = nullptr;
    QComboBox* m_filter = nullptr;
    QLabel* m_noZones = nullptr;
    QVBoxLayout* m_zoneRows = nullptr;
};

} // namespace oryn
