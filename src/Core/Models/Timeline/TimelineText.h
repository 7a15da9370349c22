#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <expected>
#include <functional>

namespace oryn {

class JsonPieceWriter;
struct Clip;
struct Timeline;

/// A timeline's compact JSON text written clip by clip: the same bytes as
/// `encodeJson(toJson(timeline), JsonStyle::compact())`, but only one clip's tree
/// exists at a time. A whole tree of a 10,000-clip timeline takes several times
/// its text (about 45 MB for 8 MB), and the recovery copies write one after
/// every edit.
namespace TimelineText {

std::expected<QByteArray, JsonError> compact(const Timeline& timeline);

/// The same text handed to `sink` in pieces of about 1 MiB as it is written, so a
/// recovery copy goes to disk without the whole text in memory. A sink that
/// returns false stops the writing; the result then says so.
JsonStatus write(const Timeline& timeline, const std::function<bool(QByteArrayView)>& sink);

/// The compact text of `{"key": key, field: timeline}`, one line of a journal,
/// written as `compact` writes the timeline.
std::expected<QByteArray, JsonError> compactMember(const Json& key, const char* field, const Timeline& timeline);

/// Writes `clips` as an array that sits `depth` levels inside the document `out`
/// writes, each clip as encodeJson() writes it there: how the clip-by-clip writers
/// put a storyline back into the text of the tree around it.
JsonStatus appendClips(JsonPieceWriter& out, const QList<Clip>& clips, int depth);

} // namespace TimelineText

} // namespace oryn
