#include "Core/Models/Project/ProjectText.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/TimelineText.h"
#include "Platform/Foundation/JsonPieceWriter.h"
#include "Platform/Foundation/Uuid.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace oryn::ProjectText {

namespace {

/// A clip list left out of the project's tree, and the string that stands in its
/// place there. The string holds a fresh id, so nothing the user typed holds it.
struct ListInPlace {
    std::string mark;
    const ClipList* clips = nullptr;
    /// Where the marked string starts in the encoded tree, its quotes included.
    qsizetype at = -1;
};

/// Puts a mark in place of each (empty) clip list of a timeline's tree in the shell,
/// remembering the lists of `original` that go there. False when the tree is not
/// shaped as expected: the caller then writes the whole tree.
bool markLists(Json& tree, const Timeline& original, const std::string& prefix, std::vector<ListInPlace>& lists)
{
    const std::pair<const char*, const ClipList*> members[] = {{"primaryStoryline", &original.primaryStoryline},
                                                               {"connectedClips", &original.connectedClips}};
    for (const auto& [key, clips] : members) {
        const auto it = tree.find(key);
        if (it == tree.end() || !it->is_array() || !it->empty())
            return false;
        std::string mark = prefix + '-' + key;
        *it = mark;
        lists.push_back({'"' + mark + '"', clips});
    }
    return true;
}

/// The shell's tree: the project without its clips, a mark where each clip list goes.
std::optional<Json> shellTree(const Project& project, std::vector<ListInPlace>& lists,
                              const std::function<void(Json&)>& members)
{
    Project shell = project;
    for (Timeline& timeline : shell.timelines) {
        timeline.primaryStoryline = {};
        timeline.connectedClips = {};
    }
    if (shell.compoundTimelines)
        for (Timeline& timeline : *shell.compoundTimelines) {
            timeline.primaryStoryline = {};
            timeline.connectedClips = {};
        }
    Json tree = toJson(shell);
    shell = {};
    if (members)
        members(tree);
    const std::string prefix = "oryn-text-" + newUuidString().toStdString();
    Json& timelines = tree["timelines"];
    if (!timelines.is_array() || timelines.size() != std::size_t(project.timelines.size()))
        return std::nullopt;
    for (qsizetype i = 0; i < project.timelines.size(); ++i)
        if (!markLists(timelines[std::size_t(i)], project.timelines.at(i), prefix + "-t" + std::to_string(i), lists))
            return std::nullopt;
    if (project.compoundTimelines) {
        Json& compound = tree["compoundTimelines"];
        if (!compound.is_object() || compound.size() != std::size_t(project.compoundTimelines->size()))
            return std::nullopt;
        qsizetype n = 0;
        for (auto it = project.compoundTimelines->cbegin(); it != project.compoundTimelines->cend(); ++it, ++n) {
            const auto member = compound.find(it.key().toStdString());
            if (member == compound.end() || !markLists(*member, it.value(), prefix + "-c" + std::to_string(n), lists))
                return std::nullopt;
        }
    }
    return tree;
}

/// How deep the value on the line holding `at` sits: pretty text indents a
/// member two spaces per level.
int depthAt(const QByteArray& text, qsizetype at)
{
    const qsizetype lineStart = text.lastIndexOf('\n', at) + 1;
    qsizetype spaces = 0;
    while (lineStart + spaces < at && text.at(lineStart + spaces) == ' ')
        ++spaces;
    return int(spaces / 2);
}

Json wholeTree(const Project& project, const std::function<void(Json&)>& members)
{
    Json tree = toJson(project);
    if (members)
        members(tree);
    return tree;
}

/// The whole tree's own failure: the first fault in writing order, with its path.
JsonError wholeTreeError(const Project& project, JsonStyle style, const std::function<void(Json&)>& members,
                         JsonError fallback)
{
    const auto whole = encodeJsonInPieces(wholeTree(project, members), style, [](QByteArrayView) { return true; });
    return whole ? fallback : whole.error();
}

} // namespace

JsonStatus write(const Project& project, JsonStyle style, const std::function<bool(QByteArrayView)>& sink,
                 const std::function<void(Json& root)>& members)
{
    std::vector<ListInPlace> lists;
    std::optional<Json> tree = shellTree(project, lists, members);
    std::optional<QByteArray> shellText;
    if (tree) {
        auto encoded = encodeJson(*tree, style);
        tree.reset();
        if (!encoded)
            return std::unexpected(wholeTreeError(project, style, members, encoded.error()));
        shellText = std::move(*encoded);
        for (ListInPlace& list : lists) {
            const QByteArrayView mark(list.mark.data(), qsizetype(list.mark.size()));
            list.at = shellText->indexOf(mark);
            // Twice is a user's text spelling the mark: nothing is spliced then.
            if (list.at < 0 || shellText->indexOf(mark, list.at + 1) >= 0) {
                shellText.reset();
                break;
            }
        }
    }
    if (!shellText)
        return encodeJsonInPieces(wholeTree(project, members), style, sink);

    std::sort(lists.begin(), lists.end(), [](const ListInPlace& a, const ListInPlace& b) { return a.at < b.at; });
    JsonPieceWriter out(style, sink);
    qsizetype from = 0;
    for (const ListInPlace& list : lists) {
        out.appendText(QByteArrayView(*shellText).sliced(from, list.at - from));
        from = list.at + qsizetype(list.mark.size());
        const int depth = list.clips->isEmpty() ? 0 : depthAt(*shellText, list.at);
        if (auto written = TimelineText::appendClips(out, *list.clips, depth); !written)
            return std::unexpected(wholeTreeError(project, style, members, written.error()));
    }
    out.appendText(QByteArrayView(*shellText).sliced(from));
    shellText.reset();
    return out.finish();
}

} // namespace oryn::ProjectText
