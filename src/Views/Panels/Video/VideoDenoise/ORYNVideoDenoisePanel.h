#pragma once

#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class BoundStepper;
class BoundToggle;
class JobRegistry;
class SyncCoalescer;
class VideoDenoiseStore;

/// The floating "Video Denoise" panel: switches denoise on, sets its mode,
/// amounts, blended frames and detail options, and measures the clip's noise
/// floor, whose suggested amounts it takes. Every change goes to the editor at
/// once (a drag folds into one undo step there); the viewer and the export draw
/// the result. Thin over its VideoDenoiseStore.
class ORYNVideoDenoisePanel : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(const VideoDenoiseSettings&)>;
    ORYNVideoDenoisePanel(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip, Commit onCommit,
                          QWidget* parent = nullptr);
    ~ORYNVideoDenoisePanel() override;

    VideoDenoiseStore& denoiseStore() { return *m_store; }
    void analyze();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QVBoxLayout* buildAnalysisSection(QWidget* content);
    QWidget* buildSettings(QWidget* content);
    void addSliderRow(QVBoxLayout* into, const QString& label, double VideoDenoiseSettings::*field, double lower,
                      double upper, const char* unit);
    QHBoxLayout* buildBlendFramesRow();
    void sync();
    void edit(const std::function<void(VideoDenoiseSettings&)>& change);

    std::optional<ClipAnalysisSource> m_clip;
    VideoDenoiseStore* m_store;
    SyncCoalescer* m_sync;
    QLabel* m_floorBadge = nullptr;
    BoundToggle* m_enabled = nullptr;
    QLabel* m_busy = nullptr;
    QWidget* m_results = nullptr;
    QLabel* m_lumaFloor = nullptr;
    QLabel* m_chromaFloor = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_analyze = nullptr;
    QWidget* m_sections = nullptr;
    QWidget* m_prompt = nullptr;
    BoundMenuPicker* m_mode = nullptr;
    QList<BoundSlider*> m_sliders;
    QList<std::pair<QLabel*, std::function<QString()>>> m_values;
    BoundStepper* m_frames = nullptr;
    QLabel* m_ghostWarning = nullptr;
    BoundToggle* m_noiseMap = nullptr;
};

} // namespace oryn
