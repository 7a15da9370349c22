#pragma once

#include "Core/Engine/Audio/Repair/BreathDetectionResult.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

struct MediaAsset;

/// The de-breath panel's state: its settings and the breaths found in a media
/// file (see BreathDetection), the whole file measured as a media job. Lives on
/// the GUI thread; destroying the store drops a running analysis.
class DeBreathStore : public QObject {
    Q_OBJECT
public:
    enum class DeBreathSensitivity { low, medium, high };
    static QList<DeBreathSensitivity> allSensitivities();
    static QString rawValue(DeBreathSensitivity sensitivity); ///< "Low", "Medium", "High"
    static double minimumConfidence(DeBreathSensitivity sensitivity); ///< 0.35, 0.55, 0.75

    explicit DeBreathStore(QObject* parent = nullptr);
    ~DeBreathStore() override;

    DeBreathSensitivity sensitivity() const { return m_sensitivity; }
    void setSensitivity(DeBreathSensitivity sensitivity);
    double attenuationDB() const { return m_attenuationDB; }
    void setAttenuationDB(double db); ///< -40 … -6
    int fadeFrames() const { return m_fadeFrames; }
    void setFadeFrames(int frames); ///< 1 … 15
    bool enableRoomToneFill() const { return m_roomTone; }
    void setEnableRoomToneFill(bool on);
    double roomToneSampleStart() const { return m_roomToneStart; }
    void setRoomToneSampleStart(double seconds); ///< 0 … 5
    double gapThresholdDB() const { return m_gapThresholdDB; }
    void setGapThresholdDB(double db); ///< -60 … -20

    const QList<BreathDetectionResult>& detectedBreaths() const { return m_breaths; }
    void setBreathEnabled(int index, bool enabled);
    void setAllEnabled(bool enabled);
    int enabledCount() const;
    QList<BreathDetectionResult> enabledBreaths() const;
    bool isAnalyzing() const { return m_isAnalyzing; }
    const std::optional<QString>& errorMessage() const { return m_error; }

    void analyze(const MediaAsset& asset);

Q_SIGNALS:
    void changed();

private:
    struct Found {
        QList<BreathDetectionResult> breaths;
        std::optional<QString> error;
    };
    JobSlot<Found> m_job{JobRegistry::media()};
    DeBreathSensitivity m_sensitivity = DeBreathSensitivity::medium;
    double m_attenuationDB = -18.0;
    int m_fadeFrames = 3;
    bool m_roomTone = false;
    double m_roomToneStart = 0.0;
    double m_gapThresholdDB = -45.0;
    QList<BreathDetectionResult> m_breaths;
    bool m_isAnalyzing = false;
    std::optional<QString> m_error;
};

} // namespace oryn
