#pragma once

#include "Core/Models/Color/HDRSettings.h"

#include <QObject>
#include <QStringList>

namespace oryn {

struct Clip;

/// The HDR panel's state: one `HDRSettings` record and the warnings it gives. It
/// starts from the selected clip's stored "hdr" effect, so the panel opens where
/// the clip's settings were left. Main thread only; every change emits
/// `changed`, and nothing when nothing changed.
class HDRStore : public QObject {
    Q_OBJECT
public:
    explicit HDRStore(const HDRSettings& settings = {}, QObject* parent = nullptr);

    /// The settings of the clip's first enabled "hdr" effect, brought into the
    /// ranges the panel offers; the defaults when it has none.
    static HDRSettings storedSettings(const Clip& clip);
    /// A slider's value for an integer field: truncated toward zero, within
    /// 64 bits (not a number is 0).
    static qint64 wholeNits(double value);

    const HDRSettings& settings() const { return m_settings; }
    /// False (and no notice) when `settings` equals what is held.
    bool setSettings(const HDRSettings& settings);
    QStringList warnings() const { return m_settings.warnings(); }

Q_SIGNALS:
    void changed();

private:
    HDRSettings m_settings;
};

} // namespace oryn
