#pragma once

#include <QObject>
#include <QString>

namespace oryn {

class UserDefaults;

/// The eleven numeric tuning values of the AI controls panel.
enum class AITuningValue {
    pacingTarget,
    pacingMinClip,
    silenceDB,
    silenceMinDur,
    colorStrength,
    audioLUFS,
    brollConfidence,
    brollMaxRatio,
    hookDuration,
    highlightMinScore,
    highlightTopPct,
};

/// The AI controls panel's mode and its twelve tuning values, kept in the user
/// defaults so that every open panel (floating, browser zone, sidebar) shows the
/// same and they survive restarts. One instance is shared by every panel, so one
/// `changed()` reaches all of them.
///
/// A missing key, or a stored value that does not read as its type (text, NaN),
/// reads as its default; a value outside a slider's range reads as stored. Main
/// thread only.
class AIControlsSettings : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kModeKey = "aiControlsMode";
    static constexpr const char* kSpeechDuckKey = "ai_audio_speechDuck";

    /// Over `defaults` (the shared defaults when null; not owned).
    explicit AIControlsSettings(UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    /// The process-wide settings over the shared user defaults, or the substitute.
    static AIControlsSettings& shared();
    /// Substitutes `settings` (not owned) for the shared instance; nullptr restores it.
    static void setShared(AIControlsSettings* settings);

    /// "auto" when nothing is stored; any stored text otherwise, also one that is
    /// neither "auto" nor "advanced" (the panel shows Advanced for it).
    QString mode() const;
    bool isAuto() const { return mode() == QLatin1String("auto"); }
    void setMode(const QString& mode);

    double value(AITuningValue value) const;
    void setValue(AITuningValue value, double v);
    bool speechDuckEnabled() const;
    void setSpeechDuckEnabled(bool enabled);

    static QString key(AITuningValue value);
    static double defaultValue(AITuningValue value);

Q_SIGNALS:
    /// The mode or any tuning value was written.
    void changed();

private:
    UserDefaults& m_defaults;
};

} // namespace oryn
