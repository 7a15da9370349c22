#pragma once

#include "Core/Models/Video/Video360Settings.h"

#include <QObject>
#include <QString>

#include <functional>

namespace oryn {

/// The 360° panel's settings and status line. Nothing here reaches a clip: no
/// spherical projection is drawn yet, so Apply keeps the settings in the panel and
/// says so. Made with the panel; main thread only; every change emits `changed`.
class Video360Store : public QObject {
    Q_OBJECT
public:
    explicit Video360Store(QObject* parent = nullptr);

    const Video360Settings& settings() const { return m_settings; }
    /// Applies `change`, holding each value within its control's range; a value
    /// that is not a number changes nothing.
    void edit(const std::function<void(Video360Settings&)>& change);
    /// The status line: "360° ready" until a button was pressed.
    QString statusText() const;

    /// Tilt, pan and roll to 0 and the field of view to 90; the rest stays.
    void reset();
    /// Keeps the settings and says that no clip was changed, and why.
    void apply();

Q_SIGNALS:
    void changed();

private:
    Video360Settings m_settings;
    QString m_status;
};

} // namespace oryn
