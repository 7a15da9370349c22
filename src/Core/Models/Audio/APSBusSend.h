#pragma once

#include <QString>

namespace oryn {

/// A send from one submix bus to another, before or after the sender's fader.
struct APSBusSend {
    QString id;
    QString targetBusID;
    double sendLevel = 1.0; ///< linear gain
    bool preFader = false;

    bool operator==(const APSBusSend&) const = default;
};

} // namespace oryn
