// Every key of a language model's reply that names a project object is checked
// by its type (clip, lane, marker, asset, place on the timeline), whatever the
// reply's spelling of it; a key no edit takes that holds ids refuses. Only then
// is anything applied, and then to the objects named.

#include "AITruthFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class ReplyKeysChecked : public test::AITruthTest {
protected:
    const QString typed = u"make it look consistent"_s;
};

TEST_F(ReplyKeysChecked, EveryKeyNamingAProjectObjectIsCheckedWhateverItsSpelling)
{
    struct Case {
        const char* params;
        const char* intent;
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {R"({"sourceClipId":"ghost","targetClipIds":["c1"]})", "color_match", "Color Match",
         "it names a clip not on this timeline"},
        {R"({"sourceClipId":"c1","targetClipIds":["c2","ghost"]})", "color_match", "Color Match",
         "it names a clip not on this timeline"},
        {R"({"reference":"ghost","targets":["c1"]})", "color_match", "Color Match",
         "it names a clip not on this timeline"},
        {R"({"reference":"c1","targets":["ghost-a","ghost-b"]})", "color_match", "Color Match",
         "it names 2 clips not on this timeline"},
        {R"({"reference":7,"targets":["c1"]})", "color_match", "Color Match", "its source_clip_id is not a clip id"},
        {R"({"reference":"c1","targets":"c2"})", "color_match", "Color Match",
         "its target_clip_ids is not a list of clip ids"},
        {R"({"source-clip-id":"c1","target-clip-ids":["ghost"]})", "color_match", "Color Match",
         "it names a clip not on this timeline"},
        {R"({"SourceClipID":"ghost","TargetClipIDs":["c2"]})", "color_match", "Color Match",
         "it names a clip not on this timeline"},
        {R"({"reference":"c1"})", "color_match", "Color Match", "its color match names no clips to match"},
        {R"({"sourceClipId":"c1","source_clip_id":"c2","targetClipIds":["c3"]})", "color_match", "Color Match",
         "its sourceClipId and source_clip_id name the same source_clip_id"},
        {R"({"clipIds":["ghost"]})", "subject_reframe", "Smart Reframe",
         "it names a clip not on this timeline"},
        {R"({"clips":["c1","ghost"]})", "subject_reframe", "Smart Reframe",
         "it names a clip not on this timeline"},
        {R"({"clip":"ghost"})", "subject_reframe", "Smart Reframe", "it names a clip not on this timeline"},
        {R"({"overlayClipId":"ghost"})", "subject_reframe", "Smart Reframe",
         "it names a clip not on this timeline"},
        {R"({"targetLane":9})", "subject_reframe", "Smart Reframe",
         "its target_lane is not a lane of this timeline (-1 to 1)"},
        {R"({"track":"top"})", "subject_reframe", "Smart Reframe", "its lane is not a whole number"},
        {R"({"startFrame":99999})", "subject_reframe", "Smart Reframe",
         "its start_frame is outside the timeline (0 to 240)"},
        {R"({"markerId":"ghost-marker"})", "subject_reframe", "Smart Reframe",
         "it names a marker not in this project (\"ghost-marker\")"},
        {R"({"marker_ids":["ghost-marker"]})", "subject_reframe", "Smart Reframe",
         "it names a marker not in this project (\"ghost-marker\")"},
        {R"({"markers":"m1"})", "subject_reframe", "Smart Reframe", "its marker_ids is not a list of marker ids"},
        {R"({"assetId":"ghost-asset"})", "subject_reframe", "Smart Reframe",
         "it names a media asset not in this project (\"ghost-asset\")"},
        {R"({"asset":7})", "subject_reframe", "Smart Reframe", "its asset_id is not an asset id"},
        // Keys no edit takes: ids by their value or by their name refuse.
        {R"({"focus":"c2"})", "subject_reframe", "Smart Reframe",
         "its focus names project objects under a key no edit takes"},
        {R"({"followed":["c1","c2"]})", "subject_reframe", "Smart Reframe",
         "its followed names project objects under a key no edit takes"},
        {R"({"widget_id":"x"})", "subject_reframe", "Smart Reframe",
         "its widget_id names project objects under a key no edit takes"},
        {R"({"ids":["a"]})", "trim_duration", "Trim to Duration", "its ids names project objects under a key no edit takes"},
        {R"({"target_seconds":6,"anchorClip":"ghost"})", "trim_duration", "Trim to Duration",
         "its anchorClip names project objects under a key no edit takes"},
    };
    openProject();
    const Timeline before = timeline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        reply(QByteArray(R"({"intent":")") + c.intent + R"(","params":)" + c.params + R"(,"confidence":0.9})");
        const AIEditResult result = toastOf(typed);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.appliedCommandName.toStdString(), std::string(c.name));
        const QString refusal =
            u"The language model's reading was refused: "_s + QString::fromUtf8(c.why) + u". Nothing was changed."_s;
        EXPECT_EQ(result.message.toStdString(), refusal.toStdString());
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_EQ(timeline(), before);
        EXPECT_EQ(steps(), 0);
    }
}

TEST_F(ReplyKeysChecked, AColourMatchLandsOnTheClipsTheReplyNamesUnderAnySpelling)
{
    const struct {
        const char* params;
        QList<QString> matched;
    } cases[] = {
        {R"({"sourceClipId":"c3","targetClipIds":["c1"]})", {u"c1"_s}},
        {R"({"reference":"c3","targets":["c1","c2"]})", {u"c1"_s, u"c2"_s}},
        {R"({"source-clip-id":"c4","target-clip-ids":["c2"]})", {u"c2"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        openProject();
        const Timeline before = timeline();
        reply(QByteArray(R"({"intent":"color_match","params":)") + c.params + R"(,"confidence":0.9})");
        const AIEditResult result = toastOf(typed);
        EXPECT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(result.affectedClipIDs, c.matched);
        for (const Clip& clip : before.primaryStoryline)
            EXPECT_EQ(clipWithID(clip.id) != clip, c.matched.contains(clip.id)) << clip.id.toStdString();
    }
}

} // namespace
} // namespace oryn
