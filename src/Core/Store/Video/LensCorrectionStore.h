#pragma once

#include "Core/Models/Video/LensCorrectionSettings.h"

#include <QObject>

namespace oryn {

/// The lens correction panel's own copy of the settings, which its Apply button
/// fills from a lens profile before handing the whole value back.
class LensCorrectionStore : public QObject {
    Q_OBJECT
public:
    explicit LensCorrectionStore(QObject* parent = nullptr);

    const LensCorrectionSettings& settings() const { return m_settings; }
    /// Replaces the settings; notifies every write, as the panel's binding does.
    void setSettings(const LensCorrectionSettings& settings);
    /// Writes the profile's typical values as separate writes, in the order
    /// distortion, vignette removal, red shift, blue shift; a profile that sets no
    /// shift leaves them as they were, and `custom` writes nothing.
    void applyProfile(LensCorrectionSettings::LensProfile profile);

Q_SIGNALS:
    void changed();

private:
    LensCorrectionSettings m_settings;
};

} // namespace oryn
