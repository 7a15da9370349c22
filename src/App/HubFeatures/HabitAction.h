#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// One suggested quick action: a bucket of the activity log with the command the
/// editor runs for it. JSON: the fields by name, all required.
struct HabitAction {
    /// The bucket key; also the identity.
    QString id;
    QString displayLabel;
    QString aiCommand;
    /// A symbol name.
    QString icon;
    qint64 useCount = 0;

    bool operator==(const HabitAction&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &HabitAction::id), field("displayLabel", &HabitAction::displayLabel),
                          field("aiCommand", &HabitAction::aiCommand), field("icon", &HabitAction::icon),
                          field("useCount", &HabitAction::useCount)};
    }
};

Json toJson(const HabitAction& action);
JsonStatus fromJson(const Json& j, HabitAction& out);
size_t qHash(const HabitAction& action, size_t seed = 0);

} // namespace oryn
