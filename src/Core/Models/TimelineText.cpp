#include "Core/Models/TimelineText.h"

#include "Core/Models/Timeline.h"
#include "Platform/Foundation/Uuid.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace oryn::TimelineText {

namespace {

/// Puts `text` where the encoded `tree` holds the string `mark`. The mark is a
/// fresh id, so nothing the user typed holds it; should it still be there more
/// than once, the splice is refused and the caller writes the whole tree.
std::optional<QByteArray> splice(const QByteArray& encoded, const std::string& mark, const QByteArray& text)
{
    const QByteArray quoted = '"' + QByteArray::fromStdString(mark) + '"';
    const qsizetype at = encoded.indexOf(quoted);
    if (at < 0 || encoded.indexOf(quoted, at + 1) >= 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(encoded.size() - quoted.size() + text.size());
    out.append(encoded.constData(), at);
    out.append(text);
    out.append(encoded.constData() + at + quoted.size(), encoded.size() - at - quoted.size());
    return out;
}

std::expected<void, JsonError> appendClips(QByteArray& out, const ClipList& clips)
{
    out.append('[');
    bool first = true;
    for (const Clip& clip : clips) {
        auto text = encodeJson(toJson(clip), JsonStyle::compact());
        if (!text)
            return std::unexpected(text.error());
        if (!first)
            out.append(',');
        first = false;
        out.append(*text);
    }
    out.append(']');
    return {};
}

std::string freshMark(const char* what)
{
    return "oryn-text-" + newUuidString().toStdString() + '-' + what;
}

/// The text of `wrap(toJson(timeline))`: the tree holds marks where the clip
/// lists go, and the lists' text is put in their place.
std::expected<QByteArray, JsonError> written(const Timeline& timeline, const std::function<Json(Json)>& wrap)
{
    Timeline shell = timeline;
    shell.primaryStoryline = {};
    shell.connectedClips = {};
    Json tree = toJson(shell);
    const std::string storyMark = freshMark("storyline");
    const std::string connectedMark = freshMark("connected");
    tree["primaryStoryline"] = storyMark;
    tree["connectedClips"] = connectedMark;
    auto encoded = encodeJson(wrap(std::move(tree)), JsonStyle::compact());
    if (!encoded)
        return encoded;

    QByteArray story, connected;
    if (auto done = appendClips(story, timeline.primaryStoryline); !done)
        return std::unexpected(done.error());
    if (auto done = appendClips(connected, timeline.connectedClips); !done)
        return std::unexpected(done.error());
    auto withStory = splice(*encoded, storyMark, story);
    story = {};
    auto withBoth = withStory ? splice(*withStory, connectedMark, connected) : std::nullopt;
    if (!withBoth)
        return encodeJson(wrap(toJson(timeline)), JsonStyle::compact());
    return std::move(*withBoth);
}

} // namespace

std::expected<QByteArray, JsonError> compact(const Timeline& timeline)
{
    return written(timeline, [](Json tree) { return tree; });
}

std::expected<QByteArray, JsonError> compactMember(const Json& key, const char* field, const Timeline& timeline)
{
    return written(timeline, [&](Json tree) {
        Json line = Json::object();
        line["key"] = key;
        line[field] = std::move(tree);
        return line;
    });
}

} // namespace oryn::TimelineText
