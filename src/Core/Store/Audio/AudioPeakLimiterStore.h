#pragma once

#include "Core/Engine/Audio/PeakLimiterConfig.h"

#include <QList>
#include <QObject>

#include <memory>

namespace oryn {

class EditorStore;
class MixMeterTaps;

/// The peak limiter panel's state: the master limiter's settings being edited and
/// the readings of the master limiter in the playing mix.
///
/// It opens on the master's stored limiter (its ceiling and on/off, and the rest
/// of the settings when the panel wrote them before; the defaults otherwise).
/// `tick` (ten times a second while the panel is shown) pushes the last input
/// peak and gain reduction into 60-entry histories (6 s) and counts the readings
/// above the threshold; both read 0 while nothing plays. `apply` writes the
/// settings to the master as the one undo step "Peak Limiter". Lives on the GUI
/// thread.
class AudioPeakLimiterStore : public QObject {
    Q_OBJECT
public:
    static constexpr int kHistoryLength = 60;

    /// `taps`: where the playing mix reports (the editor's by default).
    explicit AudioPeakLimiterStore(EditorStore& store, std::shared_ptr<MixMeterTaps> taps = {},
                                   QObject* parent = nullptr);
    ~AudioPeakLimiterStore() override;

    const PeakLimiterConfig& config() const { return m_config; }
    /// Takes `config`; a non-finite number keeps its old value.
    void setConfig(const PeakLimiterConfig& config);
    void resetConfig() { setConfig(PeakLimiterConfig{}); }

    const QList<float>& peakHistory() const { return m_peakHistory; }
    const QList<float>& grHistory() const { return m_grHistory; }
    float currentPeak() const { return m_currentPeak; }
    float currentGR() const { return m_currentGR; }
    qint64 limitingCount() const { return m_limitingCount; }
    void resetCount();

    void tick();
    /// Writes the settings to the master limiter; false when nothing changed.
    bool apply();

Q_SIGNALS:
    void changed();

private:
    EditorStore& m_store;
    std::shared_ptr<MixMeterTaps> m_taps;
    PeakLimiterConfig m_config;
    QList<float> m_peakHistory;
    QList<float> m_grHistory;
    float m_currentPeak = 0.0f;
    float m_currentGR = 0.0f;
    qint64 m_limitingCount = 0;
};

} // namespace oryn
