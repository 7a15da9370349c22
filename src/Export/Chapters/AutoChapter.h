#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// One chapter mark of the auto chapters panel, at `timecodeSeconds` of the timeline.
struct AutoChapter {
    QString id;
    QString title;
    double timecodeSeconds = 0;
    QString description;
    bool isEnabled = true;

    /// "%02d:%02d:%02d" of the whole seconds (hours grow past 99).
    QString timecodeFormatted() const;

    bool operator==(const AutoChapter&) const = default;
};

/// All five keys, in field order.
Json toJson(const AutoChapter& chapter);
/// Every key is required.
JsonStatus fromJson(const Json& j, AutoChapter& out);

} // namespace oryn
