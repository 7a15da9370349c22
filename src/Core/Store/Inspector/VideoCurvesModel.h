#pragma once

#include "Core/Models/Color/CurveAdjustment.h"
#include "Core/Models/Color/HSLCurveAdjustment.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>

#include <optional>

namespace oryn {

/// The video tab's RGB and hue/sat curves for one inspected clip, and their commits.
///
/// The editors write the curves once per pointer movement; the commit waits until
/// the curves have rested for kDebounceMs. Both kinds share that one wait: an RGB
/// change cancels a pending hue/sat commit and the other way round, so only the
/// newer kind is sent. Each commit carries its kind as the merge key, and the store
/// folds the commits of one drag into one undo step.
///
/// Both sets are seeded from the clip's grade (the one the curve commands write)
/// and read again when the stored curves stop matching what this model last sent
/// (undo, another panel), so an edit of one curve never writes back curves the
/// document no longer has. A commit still waiting when the model goes away is sent
/// then, to the clip it was made for.
///
/// Main thread only.
class VideoCurvesModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDebounceMs = 180;

    VideoCurvesModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, Scheduler& scheduler,
                     QObject* parent = nullptr);
    ~VideoCurvesModel() override;

    const CurveAdjustment& curves() const { return m_curves; }
    /// A change schedules the RGB commit.
    void setCurves(const CurveAdjustment& curves);
    const HSLCurveAdjustment& hslCurves() const { return m_hslCurves; }
    /// A change schedules the hue/sat commit with this value.
    void setHSLCurves(const HSLCurveAdjustment& curves);
    bool commitPending() const { return m_task != 0; }
    /// Sends a waiting commit now.
    void flush();
    /// The inspected clip as the document holds it now.
    void clipChanged(const std::optional<Clip>& clip);

    /// The RGB curves a clip's grade holds: every channel stored as an array, its
    /// elements with numeric "x" and "y" in order; nothing when no channel is stored.
    static std::optional<CurveAdjustment> storedCurves(const Clip& clip);
    /// The hue/sat curves a clip's grade holds, by the same rule.
    static std::optional<HSLCurveAdjustment> storedHSLCurves(const Clip& clip);

Q_SIGNALS:
    void changed();

private:
    enum class Pending { none, rgb, hsl };
    void schedule(Pending kind);
    void send();
    void seed(const std::optional<Clip>& clip);

    std::optional<Clip> m_clip;
    VideoInspectorCallbacks m_callbacks;
    Scheduler& m_scheduler;
    CurveAdjustment m_curves = CurveAdjustment::identity();
    HSLCurveAdjustment m_hslCurves = HSLCurveAdjustment::identity();
    Pending m_pending = Pending::none;
    HSLCurveAdjustment m_pendingHSL;
    Scheduler::TaskId m_task = 0;
    /// The stored curves as last seen or sent.
    std::optional<CurveAdjustment> m_documentCurves;
    std::optional<HSLCurveAdjustment> m_documentHSL;
};

} // namespace oryn
