// A language model's reply is walked as a tree before anything is applied: a
// value anywhere in it that refers to an object (an id of this project or of
// another, in any form, or a clip's name) must sit under a key the schema reads
// and name something on this timeline, or the whole reply is refused. A reply
// whose targets resolve to nothing is refused too: nothing falls back onto the
// selection or every clip.

#include "AITruthFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class ReplyTreeChecked : public test::AITruthTest {
protected:
    const QString typed = u"make it look consistent"_s;

    /// Sends a reply of `intent` with `params` and checks it was refused with
    /// nothing changed: no clip, no selection, no playhead, no undo step.
    void expectRefused(const QByteArray& intent, const QByteArray& params)
    {
        SCOPED_TRACE(QByteArray(intent + " " + params).toStdString());
        const Timeline before = timeline();
        const QSet<QString> selected = store().selectedClipIDs();
        const qint64 playhead = store().playheadFrame();
        reply(R"({"intent":")" + intent + R"(","params":)" + params + R"(,"confidence":0.9})");
        const AIEditResult result = toastOf(typed);
        EXPECT_FALSE(result.success) << result.message.toStdString();
        EXPECT_TRUE(result.message.startsWith(u"The language model's reading was refused: "_s))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.endsWith(u". Nothing was changed."_s)) << result.message.toStdString();
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_EQ(timeline(), before);
        EXPECT_EQ(store().selectedClipIDs(), selected);
        EXPECT_EQ(store().playheadFrame(), playhead);
        EXPECT_EQ(steps(), 0);
    }
};

// The shapes hostile replies took, each with every id form: another project's,
// this project's, a UUID, a clip's name, a bare index.
TEST_F(ReplyTreeChecked, NoValueThatRefersToAClipSlipsPastTheSchemaAtAnyDepth)
{
    const char* const shapes[] = {
        R"({"source.clip.id":{ID},"targets":["c1"]})",
        R"({"source":{"clip":{"id":{ID}}},"targets":["c1"]})",
        R"({"from":{ID},"to":[{ID}]})",
        R"({"src":{ID},"dst":[{ID}]})",
        R"({"selection":{"clip_ids":[{ID}]}})",
        R"({"selection.clip_ids":[{ID}]})",
        R"({"target":{"clip":{"id":{ID}}}})",
        R"({"target.clip.id":{ID}})",
        R"({"targetClip":{ID}})",
        R"({"note":{ID}})",
        R"({"meta":{"x":[{ID}]}})",
        R"({"reference":"c1","targets":["c2"],"pairs":[{"with":{ID}}]})",
    };
    const char* const ids[] = {
        R"("p2-clip-7")", R"("clip_7")", R"("c3")", R"("9f1c2d3e-0000-4000-8000-00000000abcd")",
        R"("Interview")", R"(" interview ")",
    };
    openProject();
    for (const char* intent : {"color_match", "subject_reframe"})
        for (const char* shape : shapes)
            for (const char* id : ids) {
                QByteArray params(shape);
                params.replace("{ID}", id);
                expectRefused(intent, params);
            }
    // A bare number refers to a clip by its key alone.
    for (const char* params : {R"({"from":3})", R"({"source":{"clip":{"index":2}}})", R"({"selection":[1,2]})"})
        expectRefused("color_match", params);
}

// Generated nestings: the reference at every depth under plain and list wrappers.
TEST_F(ReplyTreeChecked, AReferenceIsFoundAtEveryDepthOfEveryWrapper)
{
    openProject();
    for (const char* id : {R"("p2-clip-7")", R"("Beach")", R"("c4")"})
        for (int depth = 1; depth <= 6; ++depth)
            for (const char* wrapper : {R"({"layer%1":#})", R"([#])", R"({"opts":{"k%1":[#]}})"}) {
                QByteArray inner(id);
                for (int d = 0; d < depth; ++d) {
                    QByteArray outer = QString::fromLatin1(wrapper).arg(d).toLatin1();
                    outer.replace("#", inner);
                    inner = outer;
                }
                expectRefused("color_match", R"({"reference":"c1","targets":["c2"],"extra":)" + inner + "}");
            }
}

// Targets that resolve to nothing, or sit under keys the edit does not read,
// refuse: the selection and the whole timeline are never what a reply meant.
TEST_F(ReplyTreeChecked, TargetsThatResolveToNothingAreRefused)
{
    struct Case {
        const char* intent;
        const char* params;
        const char* why;
    };
    const Case cases[] = {
        {"color_match", R"({"clip_ids":[]})", "its clip_ids names no clip"},
        {"subject_reframe", R"({"clip_ids":[]})", "its clip_ids names no clip"},
        {"color_match", R"({"reference":"c1","targets":[]})", "its target_clip_ids names no clip"},
        {"subject_reframe", R"({"overlay_clip_id":"c2"})", "its overlay_clip_id is not a key Smart Reframe reads"},
        {"subject_reframe", R"({"marker_id":"nowhere"})", "it names a marker not in this project (\"nowhere\")"},
        {"j_cut", R"({"clip_ids":["c2"]})", "its clip_ids is not a key J-Cut reads"},
        {"color_match", R"({"asset_id":"a1"})", "it names a media asset not in this project (\"a1\")"},
    };
    openProject();
    for (const Case& c : cases) {
        expectRefused(c.intent, c.params);
        const QString refusal =
            u"The language model's reading was refused: "_s + QString::fromUtf8(c.why) + u". Nothing was changed."_s;
        EXPECT_EQ(store().analysis().lastAIResult().value_or(AIEditResult{}).message.toStdString(),
                  refusal.toStdString());
    }
}

} // namespace
} // namespace oryn
