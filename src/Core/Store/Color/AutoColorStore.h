#pragma once

#include "Core/Engine/Analysis/AutoColorAnalysis.h"
#include "Core/Models/Color/AutoColorMode.h"
#include "Core/Models/Color/AutoColorResult.h"
#include "Core/Store/Color/AutoColorPreviewScene.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The auto colour panel's state: the look, the last analysis or its message, the
/// blend strength, the preview frame and the two options.
///
/// An analysis measures the frame a tenth into the selected clip's range on a
/// worker of the job registry; the result is built on the GUI thread with the look
/// picked by then, so a look picked while measuring applies. A newer analysis or
/// `cancel()` drops a running one; a clip whose pictures cannot be read gives a
/// message and no result.
///
/// The preview is the frame at the playhead drawn by the picture chain, before and
/// after the correction at the current strength (the clip's "auto_color" effect as
/// the apply would set it), drawn on a worker after each result and strength
/// change. Without a scene it is the clip's decoded picture, and the correction
/// drawn on it alone.
class AutoColorStore : public QObject {
    Q_OBJECT
public:
    /// The preview's size at most (the panel draws it 376 points wide, twice that for 2× screens).
    static constexpr QSize kPreviewSize{752, 424};

    explicit AutoColorStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~AutoColorStore() override;

    const std::optional<AutoColorResult>& result() const { return m_result; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    const std::optional<QString>& errorMessage() const { return m_error; }
    AutoColorMode mode() const { return m_mode; }
    /// The look of the next analysis (and of one still measuring).
    void setMode(AutoColorMode mode);
    /// The panel's mode bar: the look, and the result cleared, also for the current look.
    void pickMode(AutoColorMode mode);
    double strength() const { return m_strength; }
    void setStrength(double strength);
    bool applyToAll() const { return m_applyToAll; }
    void setApplyToAll(bool on);
    const QString& referenceClipName() const { return m_referenceClipName; }
    bool showSplit() const { return m_showSplit; }
    void setShowSplit(bool on);

    /// The clip's picture at the playhead as decoded, null without one.
    const QImage& previewBefore() const { return m_before; }
    /// The same through the correction at the current strength, null without a result.
    QImage previewAfter() const;

    /// The timeline the preview draws; none draws the clip's own picture.
    void setPreviewScene(std::optional<AutoColorPreviewScene> scene);

    /// Measures `source`; `previewSeconds` is the playhead's time from the clip's in
    /// point (the clip's start when none), for a preview without a scene. Without a
    /// source nothing changes.
    void analyze(const std::optional<ClipAnalysisSource>& source, std::optional<double> previewSeconds = {});
    void cancel();

Q_SIGNALS:
    void changed();

private:
    struct AutoColorMeasurement {
        std::optional<AutoColorAnalysis::FrameMetrics> metrics;
        QImage preview;
    };
    struct AutoColorPreviewPictures {
        QImage before;
        QImage after;
    };
    void drawPreview();

    std::unique_ptr<JobSlot<AutoColorMeasurement>> m_slot;
    std::unique_ptr<JobSlot<AutoColorPreviewPictures>> m_previewSlot;
    std::optional<AutoColorPreviewScene> m_scene;
    std::optional<AutoColorResult> m_result;
    bool m_isAnalyzing = false;
    std::optional<QString> m_error;
    AutoColorMode m_mode = AutoColorMode::natural;
    double m_strength = 1.0;
    bool m_applyToAll = false;
    QString m_referenceClipName;
    bool m_showSplit = true;
    QImage m_before;
    mutable QImage m_after;
    mutable double m_afterStrength = -1;
};

} // namespace oryn
