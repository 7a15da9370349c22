#pragma once

#include "Media/Viewer/ScopePixelData.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The scope data the video tab shows for its clip: one frame of the clip's
/// media at the clip's in-point (not the file's first frame, which may lie outside
/// the clip), no larger than 256 × 256, measured whole off the GUI thread.
///
/// A newer request drops the result of any older one still running. No media
/// clears the data; a file that cannot be read, has no picture or gives no frame
/// there leaves the previous data in place.
///
/// Main thread only.
class ClipScopeSampler : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaximumSide = 256;

    /// `jobs` is not owned; null means the media registry.
    explicit ClipScopeSampler(JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~ClipScopeSampler() override;

    /// Samples `path` at `seconds` into the file (the clip's in-point).
    void sample(const std::optional<QString>& path, double seconds);
    const std::optional<ScopePixelData>& scopeData() const { return m_data; }
    bool isSampling() const { return m_running; }

    /// One frame of `path` near `seconds` (the first one there is when `seconds`
    /// lies past the end), measured; nothing when no frame can be read. Any thread.
    static std::optional<ScopePixelData> measure(const QString& path, double seconds);

Q_SIGNALS:
    /// The data changed, or a request ended without changing it.
    void sampled();

private:
    std::unique_ptr<JobSlot<std::optional<ScopePixelData>>> m_jobs;
    std::optional<ScopePixelData> m_data;
    bool m_running = false;
};

} // namespace oryn
