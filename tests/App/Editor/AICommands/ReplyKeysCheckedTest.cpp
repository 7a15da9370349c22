// Every key of a language model's reply that names a project object is checked
// by its type (clip, lane, marker, asset, place on the timeline), whatever the
// reply's spelling of it; a key no edit takes that holds ids refuses. Only then
// is anything applied, and then to the objects named.

#include "AITruthFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// Sends canned model replies behind one typed command and checks what the editor makes of them.
// The first two tests give replies whose ids are unknown, malformed or under keys no edit reads,
// and expect a refusal that says why and a timeline equal to the one before. The last test gives
// real ids under several spellings and expects the change on the named clips and on no other
// storyline clip. In each round reply() comes first, then toastOf(), whose result is what the
// checks read.
class ReplyKeysChecked : public test::AITruthTest {
protected:
    // The same words go with every reply, so the edit follows from the reply's intent: this text
    // ends up as Color Match, Smart Reframe or Trim to Duration.
    const QString typed = u"make it look consistent"_s;
};

TEST_F(ReplyKeysChecked, EveryKeyNamingAProjectObjectIsCheckedWhateverItsSpelling)
{
    struct Case {
        const char* params;
        const char* intent;
        // Expected as appliedCommandName even though the edit is refused; the result still says
        // which command the intent stood for.
        const char* name;
        // Only the middle of the message. The loop adds the fixed opening and ". Nothing was
        // changed.", so the reason has no full stop of its own.
        const char* why;
    };
    // Reasons mostly quote the schema's key, not the reply's: "reference":7 is reported as
    // source_clip_id, "track" as lane, "markers" as marker_ids. The reply's own spelling stays for
    // a key no edit takes, and where two spellings of one key meet in a reply. Unknown clips are
    // counted (ghost-a and ghost-b give "2 clips"), while an unknown marker or asset is quoted by
    // its id.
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
        {R"({"clipIds":["ghost"]})", "subject_reframe", "Smart Reframe", "it names a clip not on this timeline"},
        {R"({"clips":["c1","ghost"]})", "subject_reframe", "Smart Reframe", "it names a clip not on this timeline"},
        {R"({"clip":"ghost"})", "subject_reframe", "Smart Reframe", "it names a clip not on this timeline"},
        {R"({"overlayClipId":"ghost"})", "subject_reframe", "Smart Reframe", "it names a clip not on this timeline"},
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
        {R"({"ids":["a"]})", "trim_duration", "Trim to Duration",
         "its ids names project objects under a key no edit takes"},
        {R"({"target_seconds":6,"anchorClip":"ghost"})", "trim_duration", "Trim to Duration",
         "its anchorClip names project objects under a key no edit takes"},
    };
    // Opened once for all cases, since a refusal must leave nothing behind. If one case did change
    // a clip, the cases after it would fail against `before` too.
    openProject();
    const Timeline before = timeline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        // The intent goes between quotes, but params is pasted in bare because it is a JSON object
        // already.
        reply(QByteArray(R"({"intent":")") + c.intent + R"(","params":)" + c.params + R"(,"confidence":0.9})");
        const AIEditResult result = toastOf(typed);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.appliedCommandName.toStdString(), std::string(c.name));
        const QString refusal =
            u"The language model's reading was refused: "_s + QString::fromUtf8(c.why) + u". Nothing was changed."_s;
        EXPECT_EQ(result.message.toStdString(), refusal.toStdString());
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_EQ(timeline(), before);
        // Counted from the opened project, so a refused reply may not leave even an empty undo
        // step.
        EXPECT_EQ(steps(), 0);
    }
}

// The reply is read as a tree: an id of this timeline or of any other project
// (in the form every object's id has) under a key the checks do not look up, at
// any depth, refuses the reply; so does anything but ids under a key they do.
TEST_F(ReplyKeysChecked, IdsAnywhereInTheReplyAreOnlyReadWhereTheSchemaChecksThem)
{
    struct Shape {
        const char* params; ///< "{ID}" stands for the id
        // A nested key is given as a dotted path without list positions: "from" in the first entry
        // of "pairs" is pairs.from.
        const char* why;
    };
    // One offending key is named per reply, and not the first one written: with "src" before "dst"
    // the reason names dst, the first in sorted order. In the "pairs" shape the reason is
    // pairs.from, which holds the real clip c1, so an id that exists is refused as well when its
    // key is not read.
    const Shape shapes[] = {
        {R"({"source":{"clip":{"id":"{ID}"}},"targets":["c1"]})", "its source holds something other than ids"},
        {R"({"source.clip.id":"{ID}","targets":["c1"]})",
         "its source.clip.id names project objects under a key no edit takes"},
        {R"({"reference":"c1","targets":["c2"],"from":"{ID}","to":["{ID}"]})",
         "its from names project objects under a key no edit takes"},
        {R"({"reference":"c1","targets":["c2"],"src":"{ID}","dst":["{ID}"]})",
         "its dst names project objects under a key no edit takes"},
        {R"({"reference":"c1","targets":["c2"],"match":{"to":"{ID}"}})",
         "its match.to names project objects under a key no edit takes"},
        {R"({"reference":"c1","targets":["c2"],"pairs":[{"from":"c1","onto":"{ID}"}]})",
         "its pairs.from names project objects under a key no edit takes"},
        {R"({"reference":"c1","targets":[{"id":"{ID}"}]})", "its targets holds something other than ids"},
        {R"({"reference":"c1","targets":["c2"],"extra":[[["{ID}"]]]})",
         "its extra names project objects under a key no edit takes"},
    };
    // An id of this timeline, then one UUID in upper and in lower case. The UUIDs belong to
    // nothing here and have to be recognised by their form alone, in either case.
    const char* const ids[] = {"c3", "9F1C2D3E-0000-4000-8000-00000000ABCD", "9f1c2d3e-0000-4000-8000-00000000abcd"};
    openProject();
    const Timeline before = timeline();
    for (const Shape& shape : shapes)
        for (const char* id : ids) {
            // A fresh copy for each id, because replace() edits in place and the "{ID}" marks
            // would be gone for the next one.
            QByteArray params(shape.params);
            // Fills every mark in the shape, so "from" and "to" receive the same id.
            params.replace("{ID}", id);
            SCOPED_TRACE(params.toStdString());
            reply(QByteArray(R"({"intent":"color_match","params":)") + params + R"(,"confidence":0.9})");
            const AIEditResult result = toastOf(typed);
            EXPECT_FALSE(result.success);
            const QString refusal = u"The language model's reading was refused: "_s + QString::fromUtf8(shape.why)
                + u". Nothing was changed."_s;
            EXPECT_EQ(result.message.toStdString(), refusal.toStdString());
            EXPECT_EQ(timeline(), before);
            EXPECT_EQ(steps(), 0);
        }
    // Nested past any edit's parameters.
    QByteArray deep = R"("c1")";
    // Each turn wraps the value once more: "c1", then {"a":"c1"}, then {"a":{"a":"c1"}}, up to 20
    // objects around a real clip id.
    for (int i = 0; i < 20; ++i)
        deep = R"({"a":)" + deep + "}";
    // The reference and targets are good, which leaves "nest" as the only ground for refusing.
    reply(R"({"intent":"color_match","params":{"reference":"c1","targets":["c2"],"nest":)" + deep
          + R"(},"confidence":0.9})");
    const AIEditResult result = toastOf(typed);
    EXPECT_FALSE(result.success);
    // Matches part of the text only, so the key path that the message puts before it is left open.
    EXPECT_TRUE(result.message.contains(u"is nested deeper than any edit reads"_s)) << result.message.toStdString();
    EXPECT_EQ(timeline(), before);
}

// The counterpart of the refusals: spellings that are refused with a ghost id must work with real
// ones, or a check that refused everything would pass this file.
TEST_F(ReplyKeysChecked, AColourMatchLandsOnTheClipsTheReplyNamesUnderAnySpelling)
{
    const struct {
        const char* params;
        // The clips expected to change, in the order the reply lists its targets; the comparison
        // with affectedClipIDs depends on that order.
        QList<QString> matched;
    } cases[] = {
        {R"({"sourceClipId":"c3","targetClipIds":["c1"]})", {u"c1"_s}},
        {R"({"reference":"c3","targets":["c1","c2"]})", {u"c1"_s, u"c2"_s}},
        {R"({"source-clip-id":"c4","target-clip-ids":["c2"]})", {u"c2"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        // Reopened for each case, unlike above, because a match that succeeds changes clips and
        // the next case would start from them.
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
