#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

namespace oryn {

/// A participant's part in a directed session; raw values match exactly and
/// case-sensitively.
enum class DirectorSessionRole { director, editor, reviewer, observer };

template <>
struct EnumTraits<DirectorSessionRole> {
    using R = DirectorSessionRole;
    static constexpr std::array<EnumCase<R>, 4> cases{{
        {R::director, "Director"},
        {R::editor, "Editor"},
        {R::reviewer, "Reviewer"},
        {R::observer, "Observer"},
    }};
};

/// One participant of a directed session. Identified by `id`.
struct Collaborator {
    QString id;
    QString displayName;
    /// The first two characters of the display name, upper-cased.
    QString avatarInitials;
    /// "#rrggbb".
    QString color;
    DirectorSessionRole role = DirectorSessionRole::observer;
    QList<QString> ownedStages;
    bool isActive = false;
    QDateTime lastSeenTimestamp;

    static constexpr auto fields()
    {
        using C = Collaborator;
        return std::tuple{field("id", &C::id),
                          field("displayName", &C::displayName),
                          field("avatarInitials", &C::avatarInitials),
                          field("color", &C::color),
                          field("role", &C::role),
                          field("ownedStages", &C::ownedStages),
                          field("isActive", &C::isActive),
                          fieldAs<ReferenceDateSeconds>("lastSeenTimestamp", &C::lastSeenTimestamp)};
    }
    bool operator==(const Collaborator&) const = default;
};

size_t qHash(const Collaborator& collaborator, size_t seed = 0);

Json toJson(const Collaborator& collaborator);
/// All eight keys are required.
JsonStatus fromJson(const Json& j, Collaborator& out);

} // namespace oryn
