#pragma once

#include "Media/Viewer/ScopePixelData.h"
#include "Media/Viewer/ViewerOptions.h"

#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class JobRegistry;
template <class T>
class JobSlot;

/// The video scopes panel's state: the measured pixels of the frame on screen, the
/// scope shown, its gain and the IRE overlay.
///
/// While the editor's viewer publishes what it shows (ViewerShownFrame), every
/// frame it puts on screen is measured, so the scopes read exactly the viewer's
/// picture. Without a viewer the frame at the playhead is drawn through the same
/// picture path whenever the playhead moves or the timeline changes. Either way the
/// work runs on a worker of the job registry (a newer request drops an older one)
/// and the measurement comes back on the GUI thread. No timeline, or a playhead
/// past its end, leaves no measurement.
class VideoScopesStore : public QObject {
    Q_OBJECT
public:
    VideoScopesStore(EditorStore& store, JobRegistry& jobs, QObject* parent = nullptr);
    ~VideoScopesStore() override;

    const std::optional<ScopePixelData>& scopes() const { return m_scopes; }
    qint64 measuredFrame() const { return m_frame; }
    bool isMeasuring() const { return m_isMeasuring; }
    ColorScopeType activeScope() const { return m_active; }
    void setActiveScope(ColorScopeType scope);
    double gain() const { return m_gain; }
    void setGain(double gain);
    bool showsOverlay() const { return m_overlay; }
    void setShowsOverlay(bool shown);

    /// Measures the frame on screen now (without a viewer: draws the playhead frame).
    void refresh();

    static constexpr double kMinGain = 0.2;
    static constexpr double kMaxGain = 3.0;

Q_SIGNALS:
    void changed();

private:
    void measureShown();
    void deliver(std::optional<ScopePixelData> measured, qint64 frame);

    EditorStore& m_store;
    std::unique_ptr<JobSlot<std::optional<ScopePixelData>>> m_slot;
    std::optional<ScopePixelData> m_scopes;
    qint64 m_frame = -1;
    bool m_isMeasuring = false;
    ColorScopeType m_active = ColorScopeType::waveform;
    double m_gain = 1.0;
    bool m_overlay = true;
};

} // namespace oryn
