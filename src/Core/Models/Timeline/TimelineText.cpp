#include "Core/Models/Timeline/TimelineText.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JsonPieceWriter.h"
#include "Platform/Foundation/Uuid.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace oryn::TimelineText {

namespace {

using Sink = std::function<bool(QByteArrayView)>;

/// Where `quoted` (a mark in its quotes) sits in `encoded`; -1 when it is not
/// there, or there more than once (a user's text spelling it).
qsizetype uniqueAt(const QByteArray& encoded, const QByteArray& quoted)
{
    const qsizetype at = encoded.indexOf(quoted);
    return at < 0 || encoded.indexOf(quoted, at + 1) >= 0 ? -1 : at;
}

std::string freshMark(const char* what)
{
    return "oryn-text-" + newUuidString().toStdString() + '-' + what;
}

QByteArray quoted(const std::string& mark)
{
    return '"' + QByteArray::fromStdString(mark) + '"';
}

/// Hands `sink` the text of `wrap(toJson(timeline))`: the tree holds marks where
/// the clip lists go, and the lists' text is written in their place, one clip's
/// tree at a time. A mark found other than once (a user's text spelling it) has
/// the whole tree written instead.
JsonStatus written(const Timeline& timeline, const std::function<Json(Json)>& wrap, const Sink& sink)
{
    Timeline shell = timeline;
    shell.primaryStoryline = {};
    shell.connectedClips = {};
    Json tree = toJson(shell);
    shell = {};
    struct List {
        QByteArray quoted;
        const ClipList* clips = nullptr;
        qsizetype at = -1;
    };
    const std::string storyMark = freshMark("storyline");
    const std::string connectedMark = freshMark("connected");
    tree["primaryStoryline"] = storyMark;
    tree["connectedClips"] = connectedMark;
    List lists[] = {{quoted(storyMark), &timeline.primaryStoryline}, {quoted(connectedMark), &timeline.connectedClips}};
    const auto encoded = encodeJson(wrap(std::move(tree)), JsonStyle::compact());
    if (!encoded)
        return std::unexpected(encoded.error());
    for (List& list : lists)
        if ((list.at = uniqueAt(*encoded, list.quoted)) < 0)
            return encodeJsonInPieces(wrap(toJson(timeline)), JsonStyle::compact(), sink);
    if (lists[1].at < lists[0].at)
        std::swap(lists[0], lists[1]);

    JsonPieceWriter out(JsonStyle::compact(), sink);
    qsizetype from = 0;
    for (const List& list : lists) {
        out.appendText(QByteArrayView(*encoded).sliced(from, list.at - from));
        from = list.at + list.quoted.size();
        if (auto done = appendClips(out, *list.clips, 0); !done)
            return done;
    }
    out.appendText(QByteArrayView(*encoded).sliced(from));
    return out.finish();
}

std::expected<QByteArray, JsonError> collected(const Timeline& timeline, const std::function<Json(Json)>& wrap)
{
    QByteArray text;
    if (auto done = written(timeline, wrap,
                            [&text](QByteArrayView piece) {
                                text.append(piece);
                                return true;
                            });
        !done)
        return std::unexpected(done.error());
    return text;
}

Json unwrapped(Json tree)
{
    return tree;
}

} // namespace

JsonStatus write(const Timeline& timeline, const std::function<bool(QByteArrayView)>& sink)
{
    return written(timeline, unwrapped, sink);
}

JsonStatus appendClips(JsonPieceWriter& out, const QList<Clip>& clips, int depth)
{
    if (clips.isEmpty()) {
        out.appendText("[]");
        return {};
    }
    out.appendText("[");
    bool first = true;
    for (const Clip& clip : clips) {
        if (!first)
            out.appendText(",");
        first = false;
        out.appendLineBreak(depth + 1);
        if (auto done = out.appendValue(toJson(clip), depth + 1); !done)
            return done;
    }
    out.appendLineBreak(depth);
    out.appendText("]");
    return {};
}

std::expected<QByteArray, JsonError> compact(const Timeline& timeline)
{
    return collected(timeline, unwrapped);
}

std::expected<QByteArray, JsonError> compactMember(const Json& key, const char* field, const Timeline& timeline)
{
    return collected(timeline, [&](Json tree) {
        Json line = Json::object();
        line["key"] = key;
        line[field] = std::move(tree);
        return line;
    });
}

} // namespace oryn::TimelineText
