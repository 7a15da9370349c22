#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <array>

namespace oryn {

/// One line of the activity log: something notable that happened since launch.
struct ActivityEntry {
    /// The category of the event; its raw value is also its label.
    enum class Kind { importEvent, aiAction, timelineEdit, export_, error };

    QUuid id;
    /// Wall-clock time at which the entry was logged.
    QDateTime timestamp;
    Kind kind = Kind::timelineEdit;
    QString title;
    /// May be empty.
    QString detail;

    bool operator==(const ActivityEntry&) const = default;
};

template <>
struct EnumTraits<ActivityEntry::Kind> {
    static constexpr std::array<EnumCase<ActivityEntry::Kind>, 5> cases{{
        {ActivityEntry::Kind::importEvent, "Import"},
        {ActivityEntry::Kind::aiAction, "AI"},
        {ActivityEntry::Kind::timelineEdit, "Edit"},
        {ActivityEntry::Kind::export_, "Export"},
        {ActivityEntry::Kind::error, "Error"},
    }};
};

} // namespace oryn
