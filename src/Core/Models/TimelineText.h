#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArray>

#include <expected>

namespace oryn {

struct Timeline;

/// A timeline's compact JSON text written clip by clip: the same bytes as
/// `encodeJson(toJson(timeline), JsonStyle::compact())`, but only one clip's tree
/// exists at a time. A whole tree of a 10,000-clip timeline takes several times
/// its text (about 45 MB for 8 MB), and the recovery copies write one after
/// every burst of edits.
namespace TimelineText {

std::expected<QByteArray, JsonError> compact(const Timeline& timeline);

/// The compact text of `{"key": key, field: timeline}`, one line of a journal,
/// written as `compact` writes the timeline.
std::expected<QByteArray, JsonError> compactMember(const Json& key, const char* field, const Timeline& timeline);

} // namespace TimelineText

} // namespace oryn
