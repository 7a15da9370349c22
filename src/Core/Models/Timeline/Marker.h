#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// What a marker is for.
enum class MarkerKind { standard, chapter, todoIncomplete, todoCompleted, red };

template <>
struct EnumTraits<MarkerKind> {
    static constexpr std::array<EnumCase<MarkerKind>, 5> cases{{
        {MarkerKind::standard, "standard"},
        {MarkerKind::chapter, "chapter"},
        {MarkerKind::todoIncomplete, "todoIncomplete"},
        {MarkerKind::todoCompleted, "todoCompleted"},
        {MarkerKind::red, "red"},
    }};
};

/// A named point on a timeline, at a frame of that timeline. A marker attached to
/// one clip names it in `targetClipId`. An absent `kind` differs from `standard`.
struct Marker {
    QString id;
    qint64 frame = 0;
    std::optional<QString> targetClipId;
    QString name;
    /// "#" and six hexadecimal digits, e.g. "#dc7a6d".
    QString color;
    std::optional<QString> note;
    std::optional<MarkerKind> kind;
    std::optional<QString> chapterTitle;

    /// The frame as the toolbar writes it at the timeline's rate.
    QString timecodeString(double fps) const;

    bool operator==(const Marker&) const = default;
};

size_t qHash(const Marker& marker, size_t seed = 0);

Json toJson(const Marker& marker);
/// id, frame, name and color are required; an unknown kind string fails the read.
JsonStatus fromJson(const Json& j, Marker& out);

} // namespace oryn
