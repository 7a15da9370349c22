/*
 * Defines the record for a comment on a stage, with its kinds and the mapping of its members to
 * JSON keys.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace oryn {

enum class StageCommentType { note, suggestion, approval, rejection, conflict };

template <>
struct EnumTraits<StageCommentType> {
    using T = StageCommentType;
    // The size is spelled out, so a new kind needs its enumerator, a row here and a larger count;
    // a sixth row alone does not compile.
    static constexpr std::array<EnumCase<T>, 5> cases{{
        {T::note, "Note"},
        {T::suggestion, "Suggestion"},
        {T::approval, "Approval"},
        {T::rejection, "Rejection"},
        {T::conflict, "Conflict"},
    }};
};

/// One comment on a production stage of a directed session.
struct StageComment {
    QString id;
    QString collaboratorID;
    QString collaboratorName;
    // Invalid until set, as a default-constructed QDateTime is.
    QDateTime timestamp;
    QString text;
    StageCommentType type = StageCommentType::note;

    static constexpr auto fields()
    {
        using C = StageComment;
        // The timestamp names its own JSON representation through fieldAs, while the other members
        // use the default for their type. A member added to the struct is not part of this mapping
        // until it is listed here.
        return std::tuple{field("id", &C::id),
                          field("collaboratorID", &C::collaboratorID),
                          field("collaboratorName", &C::collaboratorName),
                          fieldAs<ReferenceDateSeconds>("timestamp", &C::timestamp),
                          field("text", &C::text),
                          field("type", &C::type)};
    }
    // Compares every member, so two comments with the same text but different ids are unequal.
    bool operator==(const StageComment&) const = default;
};

Json toJson(const StageComment& comment);
/// All six keys are required.
JsonStatus fromJson(const Json& j, StageComment& out);

} // namespace oryn
