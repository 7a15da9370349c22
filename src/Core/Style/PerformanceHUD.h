#pragma once

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

class UserDefaults;

/// The sampler behind the performance overlay: whether it shows (remembered under
/// "oryn.hud.visible.v1"), the overlay's drawing rate, the process's resident memory and
/// the last AI inference time. Samples every 0.5 s for its whole life.
class PerformanceHUD : public QObject {
    Q_OBJECT
public:
    static inline const QString visibleKey = QString::fromLatin1(PersistedKeys::kPerformanceHUDVisible);

    /// The one application instance (real clock, the shared user defaults).
    static PerformanceHUD& shared();

    /// For tests: explicit defaults (null means the shared ones), scheduler (which also
    /// times the samples) and memory reader (bytes, or none on failure).
    PerformanceHUD(UserDefaults* defaults, Scheduler& scheduler, std::function<std::optional<qint64>()> residentBytes,
                   QObject* parent = nullptr);
    ~PerformanceHUD() override;

    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    double fps() const { return m_fps; }
    double memoryMB() const { return m_memoryMB; }
    double lastAIInferenceMs() const { return m_lastAIInferenceMs; }
    void setLastAIInferenceMs(double ms);

    /// Called by the overlay once per frame it draws.
    void countFrame() { ++m_frameCounter; }
    int frameCounter() const { return m_frameCounter; }

    /// The process's resident memory from /proc/self/statm (pages × page size).
    static std::optional<qint64> readResidentBytes();

Q_SIGNALS:
    void changed();

private:
    void startSampling();
    void sample();
    double nowSeconds() const;

    UserDefaults& userDefaults() const;

    UserDefaults* m_defaults = nullptr; // null: the shared defaults at each use
    Scheduler& m_scheduler;
    std::function<std::optional<qint64>()> m_residentBytes;
    bool m_visible = false;
    double m_fps = 0;
    double m_memoryMB = 0;
    double m_lastAIInferenceMs = 0;
    int m_frameCounter = 0;
    double m_lastSampleAt = 0;
    Scheduler::TaskId m_timer = 0;
};

} // namespace oryn
