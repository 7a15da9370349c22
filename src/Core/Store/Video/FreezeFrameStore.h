#pragma once

#include "Core/Engine/Analysis/BestFrameSearch.h"
#include "Core/Models/Animation/FreezeFrameConfig.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The freeze-frame panel's choices and its best-frame detection.
///
/// The detection (see `BestFrameSearch`) runs on a worker of the job registry over
/// the part of the file the clip shows; progress and the result come back on the
/// GUI thread, where the store lives, and the result lands in the configuration
/// as seconds from the clip's in point and a score. A clip whose pictures cannot
/// be read gets no best frame: `failureMessage()` says so. A newer run or
/// `cancel()` drops a running one.
class FreezeFrameStore : public QObject {
    Q_OBJECT
public:
    using Insert = std::function<void(const FreezeFrameConfig&)>;

    explicit FreezeFrameStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~FreezeFrameStore() override;

    /// The choices a new freeze-frame tool starts with.
    static FreezeFrameConfig startConfig();

    const FreezeFrameConfig& config() const { return m_config; }
    void setConfig(const FreezeFrameConfig& config);

    bool isDetecting() const { return m_isDetecting; }
    double detectionProgress() const { return m_progress; }
    bool isInserting() const { return m_isInserting; }
    const std::optional<QString>& failureMessage() const { return m_failure; }

    /// Searches `source` for its best frame when the source choice is "AI Best
    /// Frame"; nothing happens otherwise or without a clip.
    void detectBestFrame(const std::optional<ClipAnalysisSource>& source);
    void cancel();
    /// Hands the configuration, detected frame included, to `insert` once.
    void insertFreezeFrame(const Insert& insert);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<std::expected<BestFrameSearch::BestFrame, QString>>> m_slot;
    FreezeFrameConfig m_config;
    bool m_isDetecting = false;
    double m_progress = 0;
    bool m_isInserting = false;
    std::optional<QString> m_failure;
};

} // namespace oryn
