#pragma once

#include "Core/Models/Effects/LensFlareType.h"
#include "Core/Models/Video/LensCorrectionMode.h"

#include <QObject>
#include <QString>

#include <functional>

namespace oryn {

/// What the lens flare panel holds: a flare (type, intensity, radius, streak,
/// aspect ratio, colour shift, position), lens correction values, two options
/// and a status line. The settings stay in the panel: nothing draws a flare yet
/// and no clip is changed, so `apply()` says exactly that.
class LensFlarePanelModel : public QObject {
    Q_OBJECT
public:
    struct Values {
        LensFlareType flareType = LensFlareType::none;
        LensCorrectionMode correctionMode = LensCorrectionMode::remove;
        double intensity = 50;
        double radius = 40;
        double streakLength = 60;
        double anamorphicRatio = 2.39;
        double colorShift = 0;
        double posX = 0;
        double posY = 0;
        bool trackLight = true;
        bool applyToAll = false;
        double distortionK1 = 0;
        double distortionK2 = 0;
        double chromaticAberration = 0;
        double vignettingCorrect = 0;

        bool operator==(const Values&) const = default;
    };

    explicit LensFlarePanelModel(QObject* parent = nullptr);

    const Values& values() const { return m_values; }
    const QString& status() const { return m_status; }
    /// Changes the settings (the panel's controls); the status stays as it is.
    void edit(const std::function<void(Values&)>& change);
    /// Records the settings and says so in the status, with why no clip changed
    /// when the caller knows (every press notifies).
    void apply(const QString& why = {});

    /// "Flare settings kept; no clip was changed", then ": " + why when given, and ".".
    static QString keptStatus(const QString& why = {});

Q_SIGNALS:
    void changed();

private:
    Values m_values;
    QString m_status;
};

} // namespace oryn
