#pragma once

#include <QString>
#include <QStringList>

namespace oryn {

/// Why a mix cannot be built.
struct TimelineAudioMixError {
    enum class Kind { sendCycle };

    Kind kind = Kind::sendCycle;
    QStringList busNames; ///< the buses of the cycle, in feeding order, the first repeated last

    QString description() const;
};

} // namespace oryn
