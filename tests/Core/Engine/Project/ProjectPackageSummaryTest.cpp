/*
 * Holds the quick summary reader against the full project decoder by giving both the same JSON
 * text. One sample project is encoded, then altered as a tree or as raw text, and each table
 * states whether the readers accept the result. They are expected to agree except for a fault
 * inside a clip, which only the full decoder has to find.
 */
#include "Core/Engine/Project/ProjectPackageSummary.h"
#include "Core/Models/Project/Project.h"
#include "Platform/Foundation/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

using namespace oryn;

namespace {

// The timelines last 120, 480 and 240 frames. With the longest in the middle, a reader that took
// the first or the last one would give a wrong length.
Project sampleProject()
{
    Project p;
    p.id = "p-1";
    p.name = "Film";
    p.frameRate = 29.97;
    p.width = 3840;
    p.height = 2160;
    p.colorSpace = "Rec.2020";
    for (const qint64 length : {120, 480, 240}) {
        Timeline t;
        t.id = QStringLiteral("t-%1").arg(length);
        t.name = "Cut";
        t.frameRate = 29.97;
        t.durationFrames = length;
        Clip clip;
        clip.id = QStringLiteral("c-%1").arg(length);
        clip.name = "Shot";
        clip.durationFrames = length;
        clip.sourceOutFrame = length;
        // A default effect adds nested objects inside each clip, content the summary has to get
        // past to reach later keys.
        clip.editDetails().effects.append(Effect{});
        t.primaryStoryline.append(clip);
        p.timelines.append(t);
    }
    for (const char* path : {"/media/a.mov", "/media/b.mov"}) {
        MediaAsset asset;
        asset.id = path;
        asset.name = "Take";
        asset.filePath = path;
        p.mediaAssets.append(asset);
    }
    return p;
}

// Dereferences the result directly, so callers must pass a tree that can be encoded.
QByteArray textOf(const Json& tree)
{
    return *encodeJson(tree, JsonStyle::prettySorted());
}

} // namespace

TEST(ProjectPackageSummary, ReadsTheFactsTheDecodedProjectHolds)
{
    const Project project = sampleProject();
    const auto summary = ProjectPackageSummary::read(textOf(toJson(project)));
    ASSERT_TRUE(summary) << summary.error().message().toStdString();
    EXPECT_EQ(summary->name, project.name);
    EXPECT_EQ(summary->frameRate, project.frameRate);
    EXPECT_EQ(summary->width, 3840);
    EXPECT_EQ(summary->height, 2160);
    EXPECT_EQ(summary->colorSpace, project.colorSpace);
    // The maximum over all three timelines, not their sum of 840.
    EXPECT_EQ(summary->longestTimelineFrames, 480);
    EXPECT_EQ(summary->mediaFilePaths, QStringList({"/media/a.mov", "/media/b.mov"}));
}

// The listing flags what opening refuses for every fault of the project's own
// fields; a fault inside a clip is found when the project is opened.
TEST(ProjectPackageSummary, RefusesWhatTheProjectReaderRefusesAtTheTopLevel)
{
    // Two separate outcomes are needed because the last case, a clip without its id, is readable
    // for the summary but not for the project decoder.
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        bool summaryReads;
        bool projectDecodes;
    };
    const Case cases[] = {
        {"unchanged", [](Json&) {}, true, true},
        {"whole-valued width written with a fraction", [](Json& j) { j["width"] = 1920.0; }, true, true},
        {"a later duplicate of a key wins", [](Json&) {}, true, true},
        {"no mediaAssets", [](Json& j) { j.erase("mediaAssets"); }, false, false},
        {"no id", [](Json& j) { j.erase("id"); }, false, false},
        {"width is text", [](Json& j) { j["width"] = "wide"; }, false, false},
        {"width has a fraction", [](Json& j) { j["width"] = 1920.5; }, false, false},
        {"name is a number", [](Json& j) { j["name"] = 7; }, false, false},
        {"frameRate is null", [](Json& j) { j["frameRate"] = nullptr; }, false, false},
        {"timelines is an object", [](Json& j) { j["timelines"] = Json::object(); }, false, false},
        {"a timeline is a number", [](Json& j) { j["timelines"].push_back(3); }, false, false},
        {"a timeline without durationFrames", [](Json& j) { j["timelines"][1].erase("durationFrames"); }, false, false},
        {"a timeline's durationFrames is text", [](Json& j) { j["timelines"][0]["durationFrames"] = "long"; }, false,
         false},
        {"an asset without filePath", [](Json& j) { j["mediaAssets"][0].erase("filePath"); }, false, false},
        {"an asset's filePath is an array", [](Json& j) { j["mediaAssets"][0]["filePath"] = Json::array(); }, false,
         false},
        {"a clip without its id", [](Json& j) { j["timelines"][0]["primaryStoryline"][0].erase("id"); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one change cannot carry over into the next.
        Json tree = toJson(sampleProject());
        c.change(tree);
        QByteArray text = textOf(tree);
        // A Json object holds one value per key, so the duplicate has to be spliced into the text.
        // The opening brace is cut off and a numeric name put in front; the case passes only if
        // the later "Film" replaces the 5.
        if (std::string_view(c.name).starts_with("a later duplicate"))
            text = "{\"name\": 5, " + text.mid(1);
        EXPECT_EQ(ProjectPackageSummary::read(text).has_value(), c.summaryReads);
        EXPECT_EQ(decodeValue<Project>(text).has_value(), c.projectDecodes);
    }
}

TEST(ProjectPackageSummary, RefusesTextThatIsNotAProjectDocument)
{
    // Each case edits a copy of this text, since QByteArray::replace changes the array it is
    // called on.
    const QByteArray whole = textOf(toJson(sampleProject()));
    // One expected result serves both readers, because faults in the text itself must stop both,
    // even inside a clip. In the bad UTF-8 case, byte C3 needs a continuation byte but 28 follows;
    // 1e999 lies beyond the largest double, about 1.8e308.
    const struct {
        const char* name;
        QByteArray text;
        bool reads;
    } cases[] = {
        {"empty", "", false},
        {"cut short", whole.left(whole.size() / 2), false},
        {"trailing text", whole + " x", false},
        {"an array", "[" + whole + "]", false},
        {"a string", "\"project\"", false},
        {"a byte order mark before it", "\xEF\xBB\xBF" + whole, true},
        {"invalid UTF-8 in a clip's name", QByteArray(whole).replace("\"Shot\"", "\"Sh\xC3\x28t\""), false},
        {"nesting past the limit inside a clip",
         QByteArray(whole).replace("\"Shot\"", QByteArray(kMaxJsonDepth + 10, '[').append(kMaxJsonDepth + 10, ']')),
         false},
        {"a number too large for a double", QByteArray(whole).replace("29.97", "1e999"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProjectPackageSummary::read(c.text).has_value(), c.reads);
        EXPECT_EQ(decodeValue<Project>(c.text).has_value(), c.reads);
    }
}
