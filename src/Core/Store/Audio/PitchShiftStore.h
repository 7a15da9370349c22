#pragma once

#include "Core/Engine/Audio/Dynamics/PitchShiftSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QObject>
#include <QString>

namespace oryn {

class EditorStore;

/// The pitch shift panel's state: the record being edited, bound to one clip.
///
/// It opens on the clip's stored "pitch_shift" record (the defaults when it has
/// none; a record that does not read leaves the effect alone, starts from the
/// defaults and says so in `notice`). Every change is heard at once: it is written
/// to the clip as the undo step "Pitch Shift", a slider drag folded into one step
/// under its `mergeKey`. Without a clip (or once it has left the timeline) the
/// record is only edited here. Lives on the GUI thread.
class PitchShiftStore : public QObject {
    Q_OBJECT
public:
    static constexpr EffectType kEffectType = EffectTypeName::pitchShift;

    /// A store for no clip, with the defaults.
    explicit PitchShiftStore(QObject* parent = nullptr);
    PitchShiftStore(EditorStore& store, QString clipID, QObject* parent = nullptr);

    const PitchShiftSettings& settings() const { return m_settings; }
    /// "Original", or the shift as "+2 st 0 ¢" / "-1 st -50 ¢".
    QString noteLabel() const;
    const QString& notice() const { return m_notice; }
    const QString& clipID() const { return m_clipID; }

    /// Takes `settings`; a non-finite number keeps its old value.
    void setSettings(const PitchShiftSettings& settings, const QString& mergeKey = {});
    void stepSemitones(int direction); ///< ±1, held to -12 … 12
    void applyPreset(double semitones); ///< the semitones, cents to 0
    void resetShift(); ///< semitones, cents and formant shift to 0

    /// The label of a record (see noteLabel).
    static QString noteLabel(const PitchShiftSettings& settings);

Q_SIGNALS:
    void changed();

private:
    EditorStore* m_store = nullptr;
    QString m_clipID;
    PitchShiftSettings m_settings;
    QString m_notice;
};

} // namespace oryn
