// A project written clip by clip is the very text its whole tree gives, in every
// style, whatever the document holds.

#include "Core/Models/Project/ProjectText.h"

#include "Core/Models/ModelTestSupport.h"
#include "Core/Models/RandomDocuments.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace oryn {
namespace {

using namespace test;

/// What the clip-by-clip writer gives, gathered from its pieces.
std::expected<QByteArray, JsonError> written(const Project& p, JsonStyle style)
{
    // The sink copies each piece, so the gathered text does not depend on how long a view stays
    // valid.
    QByteArray text;
    const auto status = ProjectText::write(p, style, [&](QByteArrayView piece) {
        text.append(piece);
        return true;
    });
    // On failure the pieces gathered so far are dropped and only the error goes back.
    if (!status)
        return std::unexpected(status.error());
    return text;
}

TEST(ProjectText, WritesTheSameBytesAsTheWholeTreeInEveryStyle)
{
    // A case holds a maker, not a project, so each document is built inside the loop under its own
    // trace name.
    struct Case {
        std::string name;
        std::function<Project()> make;
    };
    std::vector<Case> cases;
    // The seed is captured by value because the makers run after this loop has ended.
    for (unsigned seed = 1; seed <= 24; ++seed)
        cases.push_back(
            {"random document " + std::to_string(seed), [seed] { return projectWithEveryKindOfField(seed); }});
    cases.push_back({"no timelines", [] {
                         Project p = projectWithEveryKindOfField(1);
                         p.timelines = {};
                         p.compoundTimelines.reset();
                         return p;
                     }});
    cases.push_back({"text spelling a clip list and its mark", [] {
                         Project p = projectWithEveryKindOfField(2);
                         // Inside a JSON string these quotes are escaped, so the text must pass as
                         // plain content and never be taken for a real key or clip list.
                         p.notes = QStringLiteral("\"primaryStoryline\" : [] oryn-text-");
                         p.timelines[0].name = QStringLiteral("\"connectedClips\":[]");
                         return p;
                     }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Project p = c.make();
        for (const JsonStyle style : {JsonStyle::prettySorted(), JsonStyle::compact()}) {
            SCOPED_TRACE(style.pretty ? "pretty, sorted" : "compact");
            const auto whole = encodeJson(toJson(p), style);
            ASSERT_TRUE(whole) << errorText(whole.error());
            const auto text = written(p, style);
            ASSERT_TRUE(text) << errorText(text.error());
            // Comparing to a bool keeps a mismatch from printing two whole documents.
            EXPECT_TRUE(*text == *whole);
        }
    }
}

// The fault named is the one the whole tree names, with its path, wherever it is.
TEST(ProjectText, ANumberThatIsNotFiniteFailsAsInTheWholeTree)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Each fault puts infinity, which JSON cannot express, at another depth: a connected clip, a
    // storyline clip in the last timeline, the project itself.
    const std::function<void(Project&)> faults[] = {
        [&](Project& p) { p.timelines[0].connectedClips.last().editDetails().speed = inf; },
        [&](Project& p) { p.timelines.last().primaryStoryline.first().editDetails().transform.scale = inf; },
        [&](Project& p) { p.frameRate = inf; },
        [&](Project& p) {
            // Two faults at once: the writer must report the same one of them as the whole tree
            // does.
            p.timelines[0].frameRate = inf;
            p.timelines[0].connectedClips.last().editDetails().audio.volume = inf;
        },
    };
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        SCOPED_TRACE(i);
        Project p = projectWithEveryKindOfField(3);
        // The copy guarantees at least two timelines, so the last one is never also the first.
        p.timelines.append(p.timelines.first());
        // The random lists may be empty, and last() or first() needs an element.
        if (p.timelines[0].connectedClips.isEmpty())
            p.timelines[0].connectedClips.append(Clip{});
        if (p.timelines.last().primaryStoryline.isEmpty())
            p.timelines.last().primaryStoryline.append(Clip{});
        faults[i](p);
        const auto whole = encodeJson(toJson(p), JsonStyle::prettySorted());
        ASSERT_FALSE(whole);
        const auto text = written(p, JsonStyle::prettySorted());
        ASSERT_FALSE(text);
        // Equal errors mean the same fault was met, not merely that both ways failed.
        EXPECT_EQ(text.error(), whole.error()) << errorText(text.error());
    }
}

} // namespace
} // namespace oryn
