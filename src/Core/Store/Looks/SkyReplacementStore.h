#pragma once

#include "Core/Engine/Analysis/SkyDetection.h"
#include "Core/Models/Effects/SkyPreset.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The sky replacement panel's store: the eight built-in skies, the one picked,
/// the detection's state and the blend settings.
///
/// `detect` samples frames across the clip on a worker (`SkyDetection`); while
/// it runs `isDetecting` is true and `detectionConfidence` holds its progress;
/// when it ends `skyDetected` and `detectionConfidence` hold its verdict. A clip
/// whose pictures cannot be read, or no clip, ends with no sky and says why.
class SkyReplacementStore : public QObject {
    Q_OBJECT
public:
    explicit SkyReplacementStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~SkyReplacementStore() override;

    const QList<SkyPreset>& presets() const { return m_presets; }
    /// The presets of a category, in catalogue order.
    QList<SkyPreset> presets(SkyPreset::SkyCategory category) const;
    const std::optional<SkyPreset>& selectedPreset() const { return m_selected; }
    bool isDetecting() const { return m_isDetecting; }
    bool isReplacing() const { return m_isReplacing; }
    double detectionConfidence() const { return m_confidence; }
    double replacementProgress() const { return m_replacementProgress; }
    bool skyDetected() const { return m_skyDetected; }
    double edgeBlend() const { return m_edgeBlend; }
    double lightingMatch() const { return m_lightingMatch; }
    double reflectionStrength() const { return m_reflection; }
    double saturationBoost() const { return m_saturationBoost; }
    double hueShift() const { return m_hueShift; }
    bool depthFade() const { return m_depthFade; }
    /// Why the last detection found nothing it could judge (no clip, unreadable media).
    const std::optional<QString>& detectionMessage() const { return m_message; }

    void setSelectedPreset(const SkyPreset& preset);
    void setEdgeBlend(double value);
    void setLightingMatch(double value);
    void setReflectionStrength(double value);
    void setDepthFade(bool on);
    /// Looks for sky in `clip`'s pictures; nothing runs while a detection runs.
    void detect(const std::optional<ClipAnalysisSource>& clip);
    /// The "Replace Sky" apply: hands the picked preset, the edge blend and the
    /// lighting match to `hand` in one step; nothing without a pick.
    void replace(const std::function<void(const SkyPreset&, double edgeBlend, double lightingMatch)>& hand);

    static QString noClipMessage() { return QStringLiteral("Select a clip with video to look for sky."); }
    /// What a search that found no sky says.
    static QString noSkyMessage()
    {
        return QStringLiteral("No sky found: none of the clip's sampled frames shows a sky region along its top.");
    }

Q_SIGNALS:
    void changed();

private:
    void set(double& field, double value);

    std::unique_ptr<JobSlot<SkyDetectionResult>> m_slot;
    QList<SkyPreset> m_presets;
    std::optional<SkyPreset> m_selected;
    bool m_isDetecting = false;
    bool m_isReplacing = false;
    double m_confidence = 0;
    double m_replacementProgress = 0;
    bool m_skyDetected = false;
    double m_edgeBlend = 0.5;
    double m_lightingMatch = 0.8;
    double m_reflection = 0.3;
    double m_saturationBoost = 0;
    double m_hueShift = 0;
    bool m_depthFade = true;
    std::optional<QString> m_message;
};

} // namespace oryn
