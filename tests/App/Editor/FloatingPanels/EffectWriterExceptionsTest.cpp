#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Engine/Audio/Dynamics/GateSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/StoreFixtures.h"
#include "Views/Panels/Audio/Creative/CreativeAudioEffectWriter.h"
#include "Views/Panels/Color/AdvancedColor/AdvancedColorEffectWriter.h"
#include "Views/Panels/Color/ColorFingerprint/ColorFingerprintEffectWriter.h"
#include "Views/Panels/Effects/LayerCompositor/LayerCompositorEffectWriter.h"
#include "Views/Panels/Transitions/SceneTransition/SceneTransitionEffectWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using WriteOutcome = EffectWriterRows::WriteOutcome;

// The results that do not follow a row's plain path, one test each.
class EffectWriterExceptions : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30)})}));
    }
    PanelApplyContext context(const QString& selected = u"c2"_s)
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone t) {
                                     statuses.append({m, t});
                                 },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    QList<Effect> stackOf(const QString& id) const
    {
        return PanelApply::findClip(*store->currentTimeline(), id)->details().effects;
    }
    void expectRefused(const QString& message, qsizetype steps = 0)
    {
        EXPECT_EQ(store->undoStack().size(), steps) << "no step";
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.last().first, message);
        EXPECT_EQ(statuses.last().second, WorkspaceActionTone::blocked);
        EXPECT_TRUE(closed.isEmpty()) << "the panel stays open with its settings";
    }

    std::unique_ptr<EditorStore> store;
    QList<std::pair<QString, WorkspaceActionTone>> statuses;
    QStringList closed;
};

Json puck(const char* tonal)
{
    return {{"id", std::string("p-") + tonal}, {"tonal", tonal}, {"x", 0.1}, {"y", -0.2}, {"isActive", true}};
}

TEST_F(EffectWriterExceptions, ColourBoardPucksAreWrittenInTonalOrder)
{
    const Json board{{"pucks", Json::array({puck("Midtones"), puck("Highlights"), puck("Master"), puck("Shadows")})},
                     {"mode", "Exposure"}};
    ASSERT_EQ(EffectWriterRows::apply(context(), u"colorBoard"_s, board), WriteOutcome::committed);
    QStringList order;
    const CodableValue pucks = stackOf(u"c2"_s).first().parameters.value(u"pucks"_s);
    ASSERT_NE(pucks.asArray(), nullptr);
    for (const CodableValue& p : *pucks.asArray())
        order.append(*p.asObject()->value(u"tonal"_s).asString());
    EXPECT_EQ(order, (QStringList{u"Master"_s, u"Shadows"_s, u"Midtones"_s, u"Highlights"_s}));

    Json unknown = board;
    unknown["pucks"][0]["tonal"] = "Ultraviolet";
    EXPECT_EQ(EffectWriterRows::apply(context(), u"colorBoard"_s, unknown), WriteOutcome::refused);
    EXPECT_EQ(store->undoStack().size(), 1) << "a puck of no tonal range is refused, not dropped";
}

Json mask(const char* id, double feather)
{
    return {{"id", id}, {"type", "Shape Mask"}, {"shape", "Ellipse"}, {"isEnabled", true}, {"feather", feather}};
}

TEST_F(EffectWriterExceptions, MasksThatCannotBeStoredAreCountedApart)
{
    Timeline t = *store->currentTimeline();
    Effect grade;
    grade.id = u"g"_s;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {{u"lutID"_s, CodableValue(u"L"_s)}, {u"lutName"_s, CodableValue(u"Teal"_s)}};
    t.primaryStoryline[1].editDetails().effects.append(grade);
    store->replaceTimeline(t);
    const qsizetype steps = store->undoStack().size();

    const Json masks = Json::array({mask("a", 0.1), mask("b", std::nan("")), mask("c", 0.3)});
    ASSERT_EQ(EffectWriterRows::apply(context(), u"masks"_s, masks), WriteOutcome::committed);
    EXPECT_EQ(statuses.last().first, u"2 of 3 masks applied to clip."_s);
    const QList<Effect> stack = stackOf(u"c2"_s);
    ASSERT_EQ(stack.size(), 1) << "the masks join the grade effect";
    EXPECT_EQ(stack.first().parameters.value(u"lutName"_s), CodableValue(u"Teal"_s));
    EXPECT_EQ(stack.first().parameters.value(u"masks"_s).asArray()->size(), 2);

    statuses.clear();
    EXPECT_EQ(EffectWriterRows::apply(context(), u"masks"_s, Json::array()), WriteOutcome::refused);
    EXPECT_EQ(statuses.last().first, u"No enabled masks to apply."_s);
    EXPECT_EQ(store->undoStack().size(), steps + 1);
}

TEST_F(EffectWriterExceptions, ManyMasksAreStoredWholeAndAnOversizedListIsRefusedNotCut)
{
    Json masks = Json::array();
    for (int i = 0; i < 10'000; ++i)
        masks.push_back(mask("m", 0.5));
    ASSERT_EQ(EffectWriterRows::apply(context(), u"masks"_s, masks), WriteOutcome::committed);
    EXPECT_EQ(stackOf(u"c2"_s).first().parameters.value(u"masks"_s).asArray()->size(), 10'000);

    // 100,000 tracked points whose JSON passes the limit.
    const std::string note(160, 'n');
    Json paths = Json::array();
    for (int i = 0; i < 100'000; ++i)
        paths.push_back({{"frame", i}, {"box", {0.25, 0.25, 0.5, 0.5}}, {"confidence", 0.875}, {"note", note}});
    const Json targets = Json::array({{{"id", "t"}, {"label", "Car"}, {"paths", paths}}});
    ASSERT_GT(encodeJson(targets)->size(), EffectWriterParameters::kMaxJsonBytes);
    statuses.clear();
    EXPECT_EQ(EffectWriterRows::apply(context(), u"objectTracking"_s, targets), WriteOutcome::refused);
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(statuses.last().first, EffectWriterParameters::tooLarge());
    EXPECT_EQ(closed, QStringList{u"showEffectMaskPanel"_s}) << "the refused tracking leaves its panel open";
}

TEST_F(EffectWriterExceptions, CreativeEffectsAppendOneEffectPerEntry)
{
    const Json chain = Json::array({{{"effectType", "Pitch Ramp"}, {"intensity", 0.5}, {"enabled", true}},
                                    {{"effectType", "Telephone"}, {"intensity", 1.0}, {"rate", 2.0}}});
    oryn::CreativeAudioEffectWriter::write(context(), chain);
    oryn::CreativeAudioEffectWriter::write(context(), chain);
    QStringList types;
    for (const Effect& e : stackOf(u"c2"_s))
        types.append(e.type.name());
    EXPECT_EQ(types,
              (QStringList{u"audio_creative_Pitch Ramp"_s, u"audio_creative_Telephone"_s,
                           u"audio_creative_Pitch Ramp"_s, u"audio_creative_Telephone"_s}));
    // A copy: the stack is a temporary that ends with this statement.
    const Effect first = stackOf(u"c2"_s).first();
    EXPECT_EQ(first.parameters.value(u"effectType"_s), CodableValue(u"Pitch Ramp"_s));
    EXPECT_EQ(first.parameters.value(u"intensity"_s), CodableValue(0.5));
    const auto settings = parseJson(first.parameters.value(u"settingsJSON"_s).asString()->toUtf8());
    ASSERT_TRUE(settings);
    EXPECT_EQ(*settings, chain[0]);
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(store->undoStack().last()->name(), u"Creative Audio Effects"_s);
    EXPECT_EQ(statuses.last().first, u"2 creative effects applied."_s);
    EXPECT_EQ(closed.last(), u"showAudioCreativePanel"_s);

    closed.clear();
    oryn::CreativeAudioEffectWriter::write(context(),
                                           Json::array({chain[0], {{"effectType", "Kazoo"}, {"intensity", 1}}}));
    expectRefused(EffectWriterParameters::unreadable(), 2);
}

TEST_F(EffectWriterExceptions, RetimingAndTimelapseSetTheClipSpeedInTheSameStep)
{
    const Timeline before = *store->currentTimeline();
    ASSERT_EQ(EffectWriterRows::apply(context(), u"videoRetime"_s, Json{{"speed", 0.5}, {"reversed", true}}),
              WriteOutcome::committed);
    const Clip retimed = *PanelApply::findClip(*store->currentTimeline(), u"c2"_s);
    EXPECT_EQ(retimed.details().speed, 0.5);
    EXPECT_EQ(retimed.details().reversed, true);
    EXPECT_EQ(retimed.durationFrames, 60) << "half speed plays the source twice as long";
    EXPECT_EQ(retimed.details().effects.first().type, EffectTypeName::videoRetime);
    ASSERT_EQ(store->undoStack().size(), 1);
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), before);

    ASSERT_EQ(EffectWriterRows::apply(context(), u"timelapse"_s, Json{{"speedMultiplier", 3.0}, {"mode", "Standard"}}),
              WriteOutcome::committed);
    EXPECT_EQ(PanelApply::findClip(*store->currentTimeline(), u"c2"_s)->details().speed, 3.0);
    EXPECT_EQ(PanelApply::findClip(*store->currentTimeline(), u"c2"_s)->details().reversed.value_or(false), false);
    ASSERT_EQ(EffectWriterRows::apply(context(), u"timelapse"_s,
                                      Json{{"speedMultiplier", 8.0}, {"mode", "Reverse Timelapse"}}),
              WriteOutcome::committed);
    EXPECT_EQ(PanelApply::findClip(*store->currentTimeline(), u"c2"_s)->details().speed, 8.0);
    EXPECT_EQ(PanelApply::findClip(*store->currentTimeline(), u"c2"_s)->details().reversed, true)
        << "the reverse mode plays backwards, set in the same step";

    // A retime to speed 0 is the freeze preset: the clip holds its first frame over
    // its length. Below zero, or a timelapse at 0, is refused.
    const qint64 length = PanelApply::findClip(*store->currentTimeline(), u"c2"_s)->durationFrames;
    ASSERT_EQ(EffectWriterRows::apply(context(), u"videoRetime"_s, Json{{"speed", 0.0}, {"reversed", false}}),
              WriteOutcome::committed);
    EXPECT_EQ(PanelApply::findClip(*store->currentTimeline(), u"c2"_s)->details().speed, 0.0);
    EXPECT_EQ(PanelApply::findClip(*store->currentTimeline(), u"c2"_s)->durationFrames, length);
    for (const auto& [row, argument] :
         {std::pair{u"videoRetime"_s, Json{{"speed", -1.0}, {"reversed", false}}},
          std::pair{u"timelapse"_s, Json{{"speedMultiplier", 0.0}, {"mode", "Standard"}}}}) {
        SCOPED_TRACE(row.toStdString());
        statuses.clear();
        closed.clear();
        EXPECT_EQ(EffectWriterRows::apply(context(), row, argument), WriteOutcome::refused);
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.last().second, WorkspaceActionTone::blocked);
        EXPECT_TRUE(closed.isEmpty());
    }
}

// In constant mode the speed ramp's constant speed goes to the clip, in the same
// step as the effect; a variable ramp leaves the clip's speed alone.
TEST_F(EffectWriterExceptions, AConstantSpeedRampSetsTheClipSpeed)
{
    const Json flat = Json::array(
        {{{"id", "a"}, {"normalizedTime", 0.0}, {"speedFactor", 1.0}, {"easeIn", true}, {"easeOut", true}}});
    // A ramp at 100% all along plays the clip as it is: no step, and the reason.
    EXPECT_EQ(EffectWriterRows::apply(
                  context(), u"speedRamp"_s,
                  Json{{"points", flat}, {"mode", "Variable Speed"}, {"preservePitch", true}, {"constantSpeed", 3.0}}),
              WriteOutcome::refused);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last().first, u"Nothing was changed: every point of the ramp is at 100% speed."_s);
    EXPECT_TRUE(store->undoStack().isEmpty());
    const Json points = Json::array(
        {{{"id", "a"}, {"normalizedTime", 0.0}, {"speedFactor", 0.5}, {"easeIn", true}, {"easeOut", true}}});
    ASSERT_EQ(
        EffectWriterRows::apply(
            context(), u"speedRamp"_s,
            Json{{"points", points}, {"mode", "Variable Speed"}, {"preservePitch", true}, {"constantSpeed", 3.0}}),
        WriteOutcome::committed);
    EXPECT_FALSE(PanelApply::findClip(*store->currentTimeline(), u"c2"_s)->details().speed.has_value());
    ASSERT_EQ(
        EffectWriterRows::apply(
            context(), u"speedRamp"_s,
            Json{{"points", points}, {"mode", "Constant Speed"}, {"preservePitch", false}, {"constantSpeed", 2.0}}),
        WriteOutcome::committed);
    const Clip clip = *PanelApply::findClip(*store->currentTimeline(), u"c2"_s);
    EXPECT_EQ(clip.details().speed, 2.0);
    EXPECT_EQ(clip.details().effects.last().parameters.value(u"preservePitch"_s), CodableValue(false));
    EXPECT_EQ(store->undoStack().size(), 2);
}

// Straight curves change no picture: Apply records nothing and says why; a bent
// curve is one step.
TEST_F(EffectWriterExceptions, StraightColorCurvesAreNoStep)
{
    const auto curve = [](double midY) {
        return Json{
            {"Luma", Json::array({{{"x", 0.0}, {"y", 0.0}}, {{"x", 0.5}, {"y", midY}}, {{"x", 1.0}, {"y", 1.0}}})},
            {"R", Json::array({{{"x", 0.0}, {"y", 0.0}}, {{"x", 1.0}, {"y", 1.0}}})}};
    };
    EXPECT_EQ(EffectWriterRows::apply(context(), u"colorCurves"_s, curve(0.5)), WriteOutcome::refused);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last().first, u"Nothing was changed: every curve is a straight line."_s);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(EffectWriterRows::apply(context(), u"colorCurves"_s, curve(0.6)), WriteOutcome::committed);
    EXPECT_EQ(store->undoStack().size(), 1);
}

TEST_F(EffectWriterExceptions, MosaicTakesTheFirstStorylineClipAndSaysWhenThereIsNone)
{
    const Json cells = Json::array({{{"id", "a"}, {"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}}});
    EffectWriterRows::apply(context(u"c2"_s), u"mosaicLayout"_s, cells);
    EffectWriterRows::apply(context(u"c2"_s), u"mosaicLayout"_s, cells);
    EXPECT_EQ(stackOf(u"c1"_s).size(), 2) << "whichever clip is selected";
    EXPECT_TRUE(stackOf(u"c2"_s).isEmpty());

    store = makeStore(project({timeline(u"T1"_s, {})}));
    statuses.clear();
    closed.clear();
    EXPECT_EQ(EffectWriterRows::apply(context(), u"mosaicLayout"_s, cells), WriteOutcome::refused);
    expectRefused(u"The timeline has no clips."_s);
}

TEST_F(EffectWriterExceptions, AnUnknownRawTextIsRefusedByTheRecordReader)
{
    Json config = toJson(TimecodeOverlayConfig{});
    config["position"] = "Somewhere Else";
    EXPECT_EQ(EffectWriterRows::apply(context(), u"timecodeOverlay"_s, config), WriteOutcome::refused);
    expectRefused(statuses.isEmpty() ? QString() : statuses.last().first);
    EXPECT_TRUE(statuses.last().first.startsWith(u"These settings could not be read: "_s))
        << statuses.last().first.toStdString();
    EXPECT_TRUE(stackOf(u"c2"_s).isEmpty());
}

TEST_F(EffectWriterExceptions, JsonTextsDecodeBackToTheirRecords)
{
    GateSettings gate;
    gate.mode = GateMode::expander;
    gate.thresholdDB = -31.5;
    gate.enabled = false;
    ASSERT_EQ(EffectWriterRows::apply(context(), u"audioGate"_s, toJson(gate)), WriteOutcome::committed);
    const QString text = *stackOf(u"c2"_s).first().parameters.value(u"settingsJSON"_s).asString();
    EXPECT_FALSE(text.contains(u' ')) << "compact";
    const auto read = parseJson(text.toUtf8());
    ASSERT_TRUE(read);
    GateSettings back;
    ASSERT_TRUE(fromJson(*read, back));
    EXPECT_EQ(back, gate);
}

TEST_F(EffectWriterExceptions, AddingALutIsOneStepWithItsMirroredStack)
{
    const Json lut{{"id", "L1"}, {"name", "Teal Orange"}, {"intensity", 0.8}};
    const Json stack{{"id", "stack"}, {"entries", Json::array({{{"id", "e1"}, {"lut", lut}, {"enabled", true}}})}};
    for (int i = 0; i < 2; ++i)
        oryn::AdvancedColorEffectWriter::addLUT(context(), lut, stack, Json::array());
    ASSERT_EQ(store->undoStack().size(), 2) << "one step per LUT added";
    EXPECT_EQ(store->undoStack().last()->name(), u"Add LUT: Teal Orange"_s);
    QStringList types;
    for (const Effect& e : stackOf(u"c2"_s))
        types.append(e.type.name());
    EXPECT_EQ(types, (QStringList{u"lut_stack_entry"_s, u"lut_stack_entry"_s, u"advanced_color_grade"_s}))
        << "entries stay, the mirror is replaced and goes last";
    EXPECT_EQ(stackOf(u"c2"_s).first().parameters.value(u"intensity"_s), CodableValue(0.8));
    const auto mirrored = parseJson(stackOf(u"c2"_s).last().parameters.value(u"lutStack"_s).asString()->toUtf8());
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(nlohmann::json::parse(mirrored->dump()), nlohmann::json::parse(stack.dump()));
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(closed.isEmpty());

    oryn::AdvancedColorEffectWriter::addLUT(context({}), lut, stack, Json::array());
    EXPECT_EQ(store->undoStack().size(), 2) << "without a clip only the panel's stack changes";
}

TEST_F(EffectWriterExceptions, ColourMatchGroupsTargetTheirMeans)
{
    const auto print = [](const char* clip, double hue, const char* group) {
        Json f{{"id", clip}, {"clipName", clip}, {"avgHue", hue}, {"avgSaturation", 0.5}, {"avgLuminance", 0.25}};
        if (*group)
            f["similarGroupID"] = group;
        return f;
    };
    oryn::ColorFingerprintEffectWriter::write(
        context(), Json::array({print("c1", 10, "g"), print("c2", 30, "g"), print("nobody", 50, "g")}));
    for (const QString& id : {u"c1"_s, u"c2"_s}) {
        ASSERT_EQ(stackOf(id).size(), 1);
        const auto p = stackOf(id).first().parameters;
        EXPECT_EQ(p.value(u"targetHue"_s), CodableValue(30.0)) << "the mean of the group, the missing clip included";
        EXPECT_EQ(p.value(u"groupID"_s), CodableValue(u"g"_s));
    }
    oryn::ColorFingerprintEffectWriter::write(context(), Json::array({print("c1", 12, "")}));
    EXPECT_EQ(stackOf(u"c1"_s).last().parameters.value(u"targetHue"_s), CodableValue(12.0));
    EXPECT_EQ(stackOf(u"c1"_s).last().parameters.value(u"groupID"_s), CodableValue(QString()));
    EXPECT_EQ(store->undoStack().last()->name(), u"Color Match Group"_s);
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(EffectWriterExceptions, BlendModeSetsTheTransformAndRecordsIt)
{
    oryn::LayerCompositorEffectWriter::write(context(u"c1"_s), u"c2"_s, u"multiply"_s, 0.4);
    const Clip c2 = *PanelApply::findClip(*store->currentTimeline(), u"c2"_s);
    EXPECT_EQ(c2.details().transform.blendMode, u"multiply"_s) << "the clip of the id, not the inspector clip";
    EXPECT_EQ(c2.details().transform.opacity, 0.4);
    ASSERT_EQ(c2.details().effects.size(), 1);
    EXPECT_EQ(c2.details().effects.first().parameters.value(u"mode"_s), CodableValue(u"multiply"_s));
    EXPECT_EQ(store->undoStack().last()->name(), u"Blend Mode: multiply"_s);

    oryn::LayerCompositorEffectWriter::write(context(), u"gone"_s, u"screen"_s, 1.0);
    expectRefused(PanelApply::clipGone(), 1);
    oryn::LayerCompositorEffectWriter::write(context(), u"c2"_s, u"screen"_s, std::nan(""));
    expectRefused(EffectWriterParameters::notANumber(), 1);
}

TEST_F(EffectWriterExceptions, SceneTransitionsWriteTheCatalogueTypeOnTheirOwnClips)
{
    const Json one = Json::array(
        {{{"suggestedTransition", "Fade to Black"}, {"appliedTransition", "Cross Dissolve"}, {"durationFrames", 12}}});
    oryn::SceneTransitionEffectWriter::write(context(), one);
    const auto out = [&](const QString& id) {
        return PanelApply::findClip(*store->currentTimeline(), id)->details().transitionOut;
    };
    ASSERT_TRUE(out(u"c2"_s));
    EXPECT_EQ(out(u"c2"_s)->type, u"crossfade"_s) << "the type playback knows, the applied one";
    EXPECT_EQ(out(u"c2"_s)->durationFrames, 12);
    EXPECT_EQ(out(u"c2"_s)->parameters.value(u"label"_s), CodableValue(u"Cross Dissolve"_s));
    EXPECT_EQ(store->undoStack().last()->name(), u"Transition: Cross Dissolve"_s);
    EXPECT_EQ(statuses.last().first, u"Transition 'Cross Dissolve' applied."_s);

    const Json all = Json::array({{{"suggestedTransition", "Fade to Black"}, {"durationFrames", 8}, {"clipID", "c1"}},
                                  {{"suggestedTransition", "Fade to White"}, {"durationFrames", 6}, {"clipID", "c2"}}});
    oryn::SceneTransitionEffectWriter::write(context(), all);
    EXPECT_EQ(out(u"c1"_s)->type, u"fade_black"_s);
    EXPECT_EQ(out(u"c2"_s)->type, u"fade_white"_s);
    ASSERT_EQ(store->undoStack().size(), 2) << "Apply All is one step";

    closed.clear();
    oryn::SceneTransitionEffectWriter::write(
        context(), Json::array({{{"suggestedTransition", "Wormhole"}, {"durationFrames", 8}}}));
    expectRefused(EffectWriterParameters::unreadable(), 2);
}

TEST_F(EffectWriterExceptions, ACutSuggestionTakesTheTransitionAwayInTheSameStep)
{
    const auto out = [&](const QString& id) {
        return PanelApply::findClip(*store->currentTimeline(), id)->details().transitionOut;
    };
    oryn::SceneTransitionEffectWriter::write(
        context(),
        Json::array({{{"suggestedTransition", "Push Left"}, {"durationFrames", 9}, {"clipID", "c1"}},
                     {{"suggestedTransition", "Glitch"}, {"durationFrames", 6}, {"clipID", "c2"}}}));
    ASSERT_TRUE(out(u"c1"_s));
    EXPECT_EQ(out(u"c1"_s)->type, u"push_left"_s);
    EXPECT_EQ(out(u"c2"_s)->type, u"glitch"_s);

    oryn::SceneTransitionEffectWriter::write(
        context(),
        Json::array({{{"suggestedTransition", "Cut"}, {"durationFrames", 9}, {"clipID", "c1"}},
                     {{"suggestedTransition", "Cut"},
                      {"appliedTransition", "Flow"},
                      {"durationFrames", 6},
                      {"clipID", "c2"}}}));
    EXPECT_FALSE(out(u"c1"_s)) << "a cut leaves no transition";
    ASSERT_TRUE(out(u"c2"_s));
    EXPECT_EQ(out(u"c2"_s)->type, u"flow"_s) << "the applied type wins over the suggested cut";
    ASSERT_EQ(store->undoStack().size(), 2);
    store->undo();
    EXPECT_EQ(out(u"c1"_s)->type, u"push_left"_s) << "one undo brings every boundary back";
    EXPECT_EQ(out(u"c2"_s)->type, u"glitch"_s);
}

} // namespace
} // namespace oryn::test
