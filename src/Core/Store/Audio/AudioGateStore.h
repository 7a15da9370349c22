#pragma once

#include "Core/Engine/Audio/Dynamics/GateLevelReading.h"
#include "Core/Engine/Audio/Dynamics/GateSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/JobSlot.h"

#include <QObject>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

class EditorStore;
struct MediaAsset;

/// The gate panel's state: the record being edited, bound to one clip, and the
/// measured levels of the clip's sound.
///
/// It opens on the clip's stored "audio_gate" record (the initial settings when
/// it has none; a record that does not read leaves the effect alone, starts from
/// the initial settings and says so in `notice`). Every change is heard at once:
/// it is written to the clip as the undo step "Audio Gate", a slider drag folded
/// into one step under its `mergeKey`. The measurement runs as a media job over
/// the clip's stretch of its file; until it ends `reading` is none, and a failure
/// leaves it none and says why in `analysisError`. Lives on the GUI thread;
/// destroying the store drops a running measurement.
class AudioGateStore : public QObject {
    Q_OBJECT
public:
    static constexpr EffectType kEffectType = EffectTypeName::audioGate;

    explicit AudioGateStore(QObject* parent = nullptr);
    AudioGateStore(EditorStore& store, QString clipID, QObject* parent = nullptr);
    ~AudioGateStore() override;

    const GateSettings& settings() const { return m_settings; }
    /// Takes `settings`; a non-finite number keeps its old value.
    void setSettings(const GateSettings& settings, const QString& mergeKey = {});
    /// Writes the record to the clip as it stands (a step only when the clip held
    /// something else); false without a clip on the timeline.
    bool writeToClip();
    /// The threshold becomes the measured suggestion (nothing without one).
    void useSuggested();
    const QString& notice() const { return m_notice; }
    const QString& clipID() const { return m_clipID; }

    bool isAnalyzing() const { return m_isAnalyzing; }
    double progress() const { return m_progress; }
    const std::optional<GateLevelReading>& reading() const { return m_reading; }
    const QString& analysisError() const { return m_analysisError; }
    /// Measures [fromSeconds, toSeconds) of the asset's file (the whole file when absent).
    void analyze(const MediaAsset& asset, std::optional<double> fromSeconds, std::optional<double> toSeconds);
    /// Says why there is nothing to measure (no clip, no media).
    void analysisUnavailable(const QString& why);

Q_SIGNALS:
    void changed();

private:
    bool write(const QString& mergeKey);

    JobSlot<std::expected<GateLevelReading, QString>> m_job{JobRegistry::media()};
    EditorStore* m_store = nullptr;
    QString m_clipID;
    GateSettings m_settings;
    QString m_notice;
    bool m_isAnalyzing = false;
    double m_progress = 0.0;
    std::optional<GateLevelReading> m_reading;
    QString m_analysisError;
};

} // namespace oryn
