/*
 * Tests PanelApply from the inside out: the writes to one clip's effect stack, the ids for new
 * effects, the conversion of JSON into parameters and text, and editClips, which applies a change
 * through the store. editClips resolves the target rule to clips, changes them in one undo step,
 * then reports and asks for the panel to close; when no clip is found it commits nothing and the
 * panel stays open. Expected stacks are written as the text that describe produces, so the tables
 * of cases read and compare as strings.
 */
#include "Actions/Apply/PanelApply.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"
#include "support/StoredEffectType.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn::test {

using namespace Qt::StringLiterals;
namespace {

using Params = PanelApply::Parameters;
using T = WorkspaceActionTone;

// The type name goes through storedEffectType, the same conversion the cases use, so that effects
// built here match the types those writes look for.
Effect fx(const QString& id, const QString& type, Params params = {}, bool enabled = true)
{
    Effect e;
    e.id = id;
    e.type = test::storedEffectType(type);
    e.parameters = std::move(params);
    e.enabled = enabled;
    return e;
}

// A readable picture of a stack: "id:type[k=v,...]" with "(off)" for disabled effects.
QString describe(const QList<Effect>& stack)
{
    QStringList out;
    for (const Effect& e : stack) {
        QStringList params;
        // Writes the parameters in the order the container yields them; the expected texts list
        // exposure before lut and rely on it.
        for (auto it = e.parameters.cbegin(); it != e.parameters.cend(); ++it) {
            // Text is tried first, then a number, and "?" marks other kinds. Both tests ask
            // whether there is a value, so a number 0 still prints as 0. Numbers go through
            // QString::number, so 1.0 reads as 1.
            const CodableValue& v = it.value();
            params.append(it.key() + u'='
                          + (v.asString()       ? *v.asString()
                                 : v.asDouble() ? QString::number(*v.asDouble())
                                                : u"?"_s));
        }
        out.append(e.id + u':' + e.type.name() + u'[' + params.join(u',') + u']' + (e.enabled ? u""_s : u"(off)"_s));
    }
    // An empty stack gives an empty string, which is why "" in the tables means a clip without
    // effects.
    return out.join(u' ');
}

TEST(PanelApplyEffectWrites, EachWriteLeavesTheStackItsRuleSays)
{
    const Params lut{{u"lut"_s, CodableValue(u"Warm"_s)}};
    // Two grades with a disabled blur between them tell "first of the type" from "every one of the
    // type", and show whether position and enabled flag survive a write.
    const QList<Effect> start = {
        fx(u"g1"_s, u"color_grade"_s, {{u"exposure"_s, CodableValue(0.5)}}),
        fx(u"b"_s, u"blur"_s, {}, false),
        fx(u"g2"_s, u"color_grade"_s, {{u"exposure"_s, CodableValue(1.0)}}),
    };
    struct Case {
        const char* name;
        // A write may carry expectations of its own on return values, as the by-id cases do; the
        // stack is compared afterwards.
        std::function<void(Clip&)> write;
        QString after;
    };
    const Case cases[] = {
        {"upsert sets its keys on the first of the type and keeps the others",
         [&](Clip& c) { PanelApply::upsert(c, EffectTypeName::colorGrade, lut, u"new"_s); },
         u"g1:color_grade[exposure=0.5,lut=Warm] b:blur[](off) g2:color_grade[exposure=1]"_s},
        {"upsert appends when the type is missing",
         [&](Clip& c) { PanelApply::upsert(c, EffectTypeName::lut, lut, u"lut_c1"_s); },
         u"g1:color_grade[exposure=0.5] b:blur[](off) g2:color_grade[exposure=1] lut_c1:lut[lut=Warm]"_s},
        {"upsert with whole parameters drops the keys it does not write, keeps id and enabled flag",
         [&](Clip& c) {
             // The id x goes unused because a blur exists already: the result keeps b, its place
             // and its off state, and only the parameters are exchanged.
             PanelApply::upsertWhole(c, test::storedEffectType(u"blur"_s), {{u"radius"_s, CodableValue(3.0)}}, u"x"_s);
         },
         u"g1:color_grade[exposure=0.5] b:blur[radius=3](off) g2:color_grade[exposure=1]"_s},
        {"type replacement removes every one of the type and appends the new one last",
         [&](Clip& c) { PanelApply::replaceType(c, {EffectTypeName::colorGrade}, lut, u"cg_c1"_s); },
         u"b:blur[](off) cg_c1:color_grade[lut=Warm]"_s},
        {"type replacement with the setting off only removes",
         [&](Clip& c) {
             // Several types may be given at once. With the grades and the blur both named, and no
             // new parameters, the stack ends up empty.
             PanelApply::replaceType(c, {EffectTypeName::colorGrade, test::storedEffectType(u"blur"_s)}, std::nullopt,
                                     u"x"_s);
         },
         u""_s},
        {"append adds whatever the stack holds",
         [&](Clip& c) { PanelApply::append(c, test::storedEffectType(u"blur"_s), {}, u"b2"_s); },
         u"g1:color_grade[exposure=0.5] b:blur[](off) g2:color_grade[exposure=1] b2:blur[]"_s},
        {"by id: enable", [&](Clip& c) { EXPECT_TRUE(PanelApply::setEnabledByID(c, u"b"_s, true)); },
         u"g1:color_grade[exposure=0.5] b:blur[] g2:color_grade[exposure=1]"_s},
        {"by id: remove", [&](Clip& c) { EXPECT_TRUE(PanelApply::removeByID(c, u"g1"_s)); },
         u"b:blur[](off) g2:color_grade[exposure=1]"_s},
        {"by id: replace", [&](Clip& c) { EXPECT_TRUE(PanelApply::replaceByID(c, fx(u"g2"_s, u"lut"_s, lut))); },
         u"g1:color_grade[exposure=0.5] b:blur[](off) g2:lut[lut=Warm]"_s},
        {"by id: an unknown id changes nothing",
         [&](Clip& c) {
             EXPECT_FALSE(PanelApply::removeByID(c, u"nope"_s));
             EXPECT_FALSE(PanelApply::setEnabledByID(c, u"nope"_s, false));
             // The false result is how a caller learns that nothing matched; replaceByID does not
             // append the effect it was given.
             EXPECT_FALSE(PanelApply::replaceByID(c, fx(u"nope"_s, u"x"_s)));
         },
         u"g1:color_grade[exposure=0.5] b:blur[](off) g2:color_grade[exposure=1]"_s},
    };
    for (const Case& c : cases) {
        Clip clip = test::clip(u"c1"_s, 0, 30);
        // Each case gets its own copy of the starting stack, so a write cannot affect the next
        // case.
        clip.editDetails().effects = start;
        c.write(clip);
        EXPECT_EQ(describe(clip.details().effects), c.after) << c.name;
    }
}

TEST(PanelApplyEffectWrites, NewIdsAreAPrefixAndTheClipOrAnUpperCaseUuid)
{
    // With a prefix the id is just prefix plus clip id, so it can be worked out again later. The
    // cases without a prefix below give a different id on a second call with the same arguments.
    EXPECT_EQ(PanelApply::effectID(u"eq_"_s, u"c1"_s), u"eq_c1"_s);
    const QString fresh = PanelApply::effectID({}, u"c1"_s);
    // That is 32 hex digits and 4 hyphens: the id is written without braces, which would make 38.
    EXPECT_EQ(fresh.size(), 36);
    EXPECT_EQ(fresh, fresh.toUpper());
    EXPECT_NE(fresh, PanelApply::effectID({}, u"c1"_s));
}

TEST(PanelApplyParameterForms, PlainValuesKeepTextNumbersAndFlagsOnly)
{
    // Has an entry for each kind of JSON value to show which survive: count 3 becomes 3.0 and the
    // flags become 1.0 and 0.0, while the object, the list and null are left out without failing
    // the record.
    const Json record = {{"name", "Warm"}, {"amount", 0.25},       {"count", 3},     {"on", true},
                         {"off", false},   {"nested", {{"a", 1}}}, {"list", {1, 2}}, {"none", nullptr}};
    const std::optional<Params> params = PanelApply::plainValue(record);
    ASSERT_TRUE(params);
    EXPECT_EQ(*params,
              (Params{{u"name"_s, CodableValue(u"Warm"_s)},
                      {u"amount"_s, CodableValue(0.25)},
                      {u"count"_s, CodableValue(3.0)},
                      {u"on"_s, CodableValue(1.0)},
                      {u"off"_s, CodableValue(0.0)}}));
    // Not an object, or a value that cannot be encoded: the form fails and the handler stops.
    EXPECT_FALSE(PanelApply::plainValue(Json::array({1, 2})));
    // Neither NaN nor infinity has a JSON form. One such value fails the whole record instead of
    // being left out like the nested ones above, so a handler does not go on with an incomplete
    // set of parameters.
    EXPECT_FALSE(PanelApply::plainValue(Json{{"gain", std::nan("")}}));
    EXPECT_FALSE(PanelApply::plainValue(Json{{"gain", INFINITY}}));

    // A list of objects becomes one array value, with numbers converted as above: 250 in the
    // second band becomes 250.0.
    const std::optional<CodableValue> bands = PanelApply::plainValueList(Json::array({{{"f", 80}}, {{"f", 250}}}));
    ASSERT_TRUE(bands && bands->asArray());
    ASSERT_EQ(bands->asArray()->size(), 2);
    EXPECT_EQ(*bands->asArray()->at(1).asObject(), (CodableValue::Object{{u"f"_s, CodableValue(250.0)}}));

    // The keys keep the order they were written in, b before a, and the slash comes out escaped;
    // the text is compared character by character.
    EXPECT_EQ(PanelApply::jsonText(Json{{"b", 1}, {"a", "x/y"}}), uR"({"b":1,"a":"x\/y"})"_s);
    // Here a value that cannot be encoded does not give an empty result but a fallback text, "{}"
    // unless the caller passes another, as the next line does for a list.
    EXPECT_EQ(PanelApply::jsonText(Json{{"gain", std::nan("")}}), u"{}"_s);
    EXPECT_EQ(PanelApply::jsonText(Json::array({INFINITY}), u"[]"_s), u"[]"_s);
}

class PanelApplyPathTest : public StoreTest {
protected:
    // Called again for each row of the table test below, since a new store also means a new
    // timeline and undo stack.
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project(
            {timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30)}, {connected(u"k1"_s, 10, 20, u"c1"_s)})}));
    }
    // The argument is the inspector's clip. The selection of the timeline is a separate input, set
    // on the store, and the target rules differ in which of the two they read.
    PanelApplyContext context(const QString& selected)
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, T tone) {
                                     statuses.append({m, tone});
                                 },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    QString stackOf(const QString& id) const
    {
        const Timeline t = *store->currentTimeline();
        const Clip* c = PanelApply::findClip(t, id);
        return c ? describe(c->details().effects) : u"<none>"_s;
    }

    std::unique_ptr<EditorStore> store;
    QList<std::pair<QString, T>> statuses;
    QStringList closed;
};

TEST_F(PanelApplyPathTest, TargetRulesDecideTheClipsAndTheWordsOfTheStep)
{
    using R = PanelApply::Target;
    // Inputs come first, then results: selection goes into the store and inspector into the
    // context.
    struct Case {
        const char* name;
        R rule;
        QSet<QString> selection;
        QString inspector;
        bool isAI;
        QString c1, c2, k1; // stacks after
        QString undoName; // "" for no step
        // An empty message means that no status may be shown at all; the tone is then not looked
        // at.
        QString message;
        T tone;
        QStringList closed;
    };
    // What the change below leaves on a clip that had no effects: one sharpen effect with id m and
    // v set to 1.
    const QString on = u"m:sharpen[v=1]"_s;
    const QString undo = u"Apply Mark"_s;
    const QString done = u"Mark applied."_s;
    const QString first = u"Select a clip first."_s;
    const QStringList closes{u"showMarkPanel"_s};
    // In "selection first", for example, c2 is selected and c1 is in the inspector, and c2 alone
    // gets the mark. In the batch of "gone" and c2 the missing id is skipped and c2 is still
    // marked, but with "gone" alone there is nothing left to edit and the rule refuses.
    const Case cases[] = {
        {"inspector clip",
         R::inspectorClip,
         {u"c2"_s},
         u"c1"_s,
         false,
         on,
         u""_s,
         u""_s,
         undo,
         done,
         T::success,
         closes},
        {"inspector clip in the connected clips",
         R::inspectorClip,
         {},
         u"k1"_s,
         false,
         u""_s,
         u""_s,
         on,
         undo,
         done,
         T::success,
         closes},
        {"no inspector clip stops silently and keeps the panel open",
         R::inspectorClip,
         {u"c2"_s},
         u""_s,
         false,
         u""_s,
         u""_s,
         u""_s,
         u""_s,
         u""_s,
         T::info,
         {}},
        {"a clip id the timeline lacks is refused aloud, with no step, and the panel stays open",
         R::inspectorClip,
         {},
         u"gone"_s,
         false,
         u""_s,
         u""_s,
         u""_s,
         u""_s,
         u"That clip is no longer in the timeline."_s,
         T::blocked,
         {}},
        {"selected clips the timeline lacks are left out of the batch",
         R::everySelected,
         {u"gone"_s, u"c2"_s},
         u""_s,
         false,
         u""_s,
         on,
         u""_s,
         undo,
         done,
         T::success,
         closes},
        {"a selection that is all gone is refused aloud",
         R::everySelected,
         {u"gone"_s},
         u""_s,
         false,
         u""_s,
         u""_s,
         u""_s,
         u""_s,
         u"That clip is no longer in the timeline."_s,
         T::blocked,
         {}},
        {"selection first",
         R::selectionElseInspector,
         {u"c2"_s},
         u"c1"_s,
         true,
         u""_s,
         on,
         u""_s,
         undo,
         done,
         T::success,
         closes},
        {"inspector clip when nothing is selected",
         R::selectionElseInspector,
         {},
         u"c1"_s,
         false,
         on,
         u""_s,
         u""_s,
         undo,
         done,
         T::success,
         closes},
        {"neither: refused aloud",
         R::selectionElseInspector,
         {},
         u""_s,
         false,
         u""_s,
         u""_s,
         u""_s,
         u""_s,
         first,
         T::blocked,
         {}},
        {"selection only ignores the inspector clip",
         R::selectionOnly,
         {},
         u"c1"_s,
         false,
         u""_s,
         u""_s,
         u""_s,
         u""_s,
         first,
         T::blocked,
         {}},
        {"every selected clip in one step",
         R::everySelected,
         {u"c1"_s, u"c2"_s},
         u""_s,
         false,
         on,
         on,
         u""_s,
         undo,
         done,
         T::success,
         closes},
        {"every selected clip with none selected stops silently",
         R::everySelected,
         {},
         u"c1"_s,
         false,
         u""_s,
         u""_s,
         u""_s,
         u""_s,
         u""_s,
         T::info,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        statuses.clear();
        closed.clear();
        // The selection belongs to the store, so it has to be set after SetUp has made a new one.
        store->setSelectedClipIDs(c.selection);
        // Counted after the selection is set, so that the comparison covers what editClips adds
        // and nothing else.
        const qsizetype steps = store->undoStack().size();
        PanelApply::ClipEdit edit;
        edit.target = c.rule;
        edit.undoName = undo;
        edit.isAIGenerated = c.isAI;
        // Receives a clip that the rule has already picked, so the change has no lookup of its own
        // and is the same for one clip and for a batch.
        edit.change = [](Clip& clip) {
            PanelApply::upsert(clip, test::storedEffectType(u"sharpen"_s), {{u"v"_s, CodableValue(1.0)}}, u"m"_s);
        };
        edit.message = done;
        edit.closeFlag = u"showMarkPanel"_s;
        const auto outcome = PanelApply::editClips(context(c.inspector), edit);

        EXPECT_EQ(stackOf(u"c1"_s), c.c1);
        EXPECT_EQ(stackOf(u"c2"_s), c.c2);
        EXPECT_EQ(stackOf(u"k1"_s), c.k1);
        if (c.undoName.isEmpty()) {
            EXPECT_EQ(store->undoStack().size(), steps);
            // Only rules out committed; which other outcome comes back stays open here, since the
            // cases stop for different reasons.
            EXPECT_NE(outcome, PanelApply::EditOutcome::committed);
        } else {
            // One step whatever the number of clips: with c1 and c2 both marked, the stack still
            // grows by one.
            ASSERT_EQ(store->undoStack().size(), steps + 1);
            EXPECT_EQ(store->undoStack().last()->name(), c.undoName);
            EXPECT_EQ(store->undoStack().last()->isAIGenerated(), c.isAI);
            EXPECT_EQ(outcome, PanelApply::EditOutcome::committed);
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(statuses.isEmpty());
        } else {
            ASSERT_EQ(statuses.size(), 1);
            EXPECT_EQ(statuses.first().first, c.message);
            EXPECT_EQ(statuses.first().second, c.tone);
        }
        EXPECT_EQ(closed, c.closed);
        if (!c.undoName.isEmpty()) {
            store->undo();
            // Joined, the three texts are empty only if each of the stacks is empty again.
            EXPECT_EQ(stackOf(u"c1"_s) + stackOf(u"c2"_s) + stackOf(u"k1"_s), QString()) << "one undo restores all";
        }
    }
}

TEST_F(PanelApplyPathTest, WithoutATimelineOnlyTheSelectionRulesSaySelectAClipFirst)
{
    store = makeStore(std::nullopt);
    for (const auto rule : {PanelApply::Target::inspectorClip, PanelApply::Target::selectionElseInspector,
                            PanelApply::Target::selectionOnly, PanelApply::Target::everySelected}) {
        statuses.clear();
        // No change is given: editClips has to return noTimeline before it would need one.
        PanelApply::ClipEdit edit;
        edit.target = rule;
        edit.undoName = u"X"_s;
        edit.closeFlag = u"showX"_s;
        EXPECT_EQ(PanelApply::editClips(context(u"c1"_s), edit), PanelApply::EditOutcome::noTimeline);
        // The inspector's clip c1 is passed in but cannot be found without a timeline. The two
        // rules that ask for a selection say so, and the other two return without a word.
        const bool aloud =
            rule == PanelApply::Target::selectionElseInspector || rule == PanelApply::Target::selectionOnly;
        EXPECT_EQ(statuses.size(), aloud ? 1 : 0);
    }
    // The list is not cleared between the rules, so this one check covers all four.
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(PanelApplyPathTest, AForwardingCallbackClosesAfterItsHandlerWhateverItDid)
{
    QStringList order;
    auto ctx = context({});
    ctx.closePanel = [&](const QString& flag) { order.append(u"close "_s + flag); };
    // The handler passed here returns nothing, so there is no result that could hold the closing
    // back. Closing comes second, so the handler runs before the panel is asked to go.
    PanelApply::forwardThenClose(ctx, u"showLUTBrowserPanel"_s, [&] { order.append(u"handler"_s); });
    EXPECT_EQ(order, (QStringList{u"handler"_s, u"close showLUTBrowserPanel"_s}));
}

} // namespace
} // namespace oryn::test
