/*
 * Checks how transitions between neighbouring scenes are suggested, from the catalogue of
 * transition types to the JSON handed on. The choose function maps two moods and two summaries to
 * a type, a confidence and a reason. The suggest function forms the neighbouring pairs, from the
 * graph's scenes or, without scenes, from the storyline's clips, and attaches the clip that is to
 * carry the transition. The helpers below build small scenes and graphs, so each expectation can
 * be followed by hand.
 */
#include "Core/Engine/Analysis/SceneTransitionSuggester.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace oryn::test {
namespace {

using Suggester = oryn::SceneTransitionSuggester::RuleChoice;
using T = TransitionType;

// The id is made from the start frame, so scenes of one graph need different starts to have
// different ids. A mood left out is nullopt, which is not the same input as an empty string.
PerceptionScene scene(qint64 start, qint64 end, const QString& summary, std::optional<QString> mood = {})
{
    PerceptionScene s;
    s.id = u"s"_s + QString::number(start);
    s.startFrame = start;
    s.endFrame = end;
    s.summary = summary;
    s.mood = std::move(mood);
    return s;
}

PerceptionGraph graphOf(QList<PerceptionScene> scenes)
{
    PerceptionGraph g;
    g.scenes = std::move(scenes);
    return g;
}

TEST(TransitionCatalogue, KindsKeepTheirNamesIconsAndCategoriesInOrder)
{
    const QList<TransitionType>& all = TransitionTypes::all();
    ASSERT_EQ(all.size(), 46);
    QStringList counts;
    // The first category is skipped. The other six counts add up to 5 + 6 + 8 + 9 + 4 + 14 = 46,
    // the size of the whole list, so no type belongs to the skipped one.
    for (const QString& category : TransitionTypes::categories().mid(1)) {
        int n = 0;
        for (const TransitionType t : all)
            n += TransitionTypes::category(t) == category;
        counts << category + u"="_s + QString::number(n);
    }
    EXPECT_EQ(counts.join(u' '), u"Basic=5 Dissolve=6 Motion=8 Wipe=9 Zoom=4 Stylized=14"_s);
    // Going to the name and back must give the same type, which also rules out two types sharing a
    // name.
    for (const TransitionType t : all)
        EXPECT_EQ(TransitionTypes::fromRawValue(TransitionTypes::rawValue(t)), t) << int(t);

    const struct {
        const char* name;
        // Names can differ from the enumerators (glitchReveal is "Glitch") and are matched
        // exactly: another case, a trailing space or an empty string finds nothing.
        std::optional<T> type;
    } lookups[] = {{"Glitch", T::glitchReveal},
                   {"Dip to Color", T::dip},
                   {"cross dissolve", std::nullopt},
                   {"Cross Dissolve ", std::nullopt},
                   {"", std::nullopt}};
    for (const auto& l : lookups)
        EXPECT_EQ(TransitionTypes::fromRawValue(QString::fromUtf8(l.name)), l.type) << l.name;
    EXPECT_EQ(TransitionTypes::icon(T::glitchReveal), u"bolt.trianglebadge.exclamationmark"_s);
    EXPECT_EQ(TransitionTypes::icon(T::cut), u"scissors"_s);
    EXPECT_EQ(TransitionTypes::category(T::starIris), u"Wipe"_s);
    EXPECT_EQ(TransitionTypes::category(T::zoomIn), u"Zoom"_s);
}

TEST(SceneTransitionSuggester, TheFirstRuleThatHoldsDecides)
{
    const std::optional<QString> none;
    const struct {
        std::optional<QString> from, to;
        const char* fromSummary;
        const char* toSummary;
        T type;
        // The confidence tells which rule fired where the type cannot: crossDissolve is expected
        // with 0.88, 0.80, 0.79 and 0.5. Melancholy to intense gets 0.79, the same as the talking
        // heads pair, so there the summaries decide and not the moods. Two empty moods do not
        // count as equal, or that pair would get 0.88. Beach and BEACH differ only in case and so
        // end at the 0.5 fallback instead of pushLeft.
        double confidence;
    } cases[] = {
        {u"Calm"_s, u"calm"_s, "", "", T::crossDissolve, 0.88},
        {u"tense"_s, u"sad"_s, "", "", T::fadeToBlack, 0.84},
        {u"sad"_s, u"action"_s, "", "", T::cut, 0.81},
        {u"calm"_s, u"excited"_s, "", "", T::flow, 0.76},
        {u"quiet"_s, u"serene"_s, "", "", T::crossDissolve, 0.80},
        {u"melancholy"_s, u"intense"_s, "Interview in the studio", "Outdoor b-roll", T::crossDissolve, 0.79},
        {none, none, "Sports highlights", "Interview", T::cut, 0.74},
        {none, none, "Kitchen", "Garden", T::pushLeft, 0.65},
        {none, none, "Beach", "BEACH", T::crossDissolve, 0.5},
        {none, none, "", "", T::crossDissolve, 0.5},
        {u""_s, u""_s, "Talking heads", "Cutaway", T::crossDissolve, 0.79},
        {u"melanchol"_s, u"dramatic"_s, "", "", T::cut, 0.81},
    };
    for (const auto& c : cases) {
        const Suggester got = SceneTransitionSuggester::choose(c.from, c.to, QString::fromUtf8(c.fromSummary),
                                                               QString::fromUtf8(c.toSummary));
        EXPECT_EQ(got.type, c.type) << c.fromSummary << " / " << c.from.value_or(u"-"_s).toStdString();
        EXPECT_DOUBLE_EQ(got.confidence, c.confidence) << c.fromSummary;
        EXPECT_TRUE(got.reason.contains(u" \u2014 "_s)) << got.reason.toStdString();
    }
}

TEST(SceneTransitionSuggester, ScenePairsNameTheirSidesAndRememberTheOutgoingClip)
{
    // The clips cover frames 0–99, 100–199 and 200–299, so the scene borders at 150 and 300 do not
    // all coincide with clip borders.
    const Timeline t = timeline(u"t"_s, {clip(u"a"_s, 0, 100), clip(u"b"_s, 100, 100), clip(u"c"_s, 200, 100)});
    const QString longSummary = u"A very long summary of forty-five characters."_s.left(45);
    const auto found = SceneTransitionSuggester::suggest(
        t,
        graphOf({scene(0, 150, longSummary, u"tense"_s), scene(150, 300, u""_s, u"sad"_s), scene(300, 310, u"End"_s)}),
        21);
    // Three scenes make two neighbouring pairs.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].fromSceneName, longSummary.left(30));
    EXPECT_EQ(found[0].toSceneName, u"Scene"_s);
    EXPECT_EQ(found[0].suggestedTransition, T::fadeToBlack);
    // End frames are exclusive: the first scene ends at 150, so its last frame is 149, inside b.
    // The second ends at 300, and its last frame 299 is still in c, while frame 300 would find no
    // clip.
    EXPECT_EQ(found[0].outgoingClipID, u"b"_s) << "the clip under the earlier scene's last frame";
    EXPECT_EQ(found[1].outgoingClipID, u"c"_s);
    EXPECT_EQ(found[0].durationFrames, 21);
    EXPECT_FALSE(found[0].appliedTransition);
    // 36 characters is the length of a UUID written with hyphens and without braces.
    EXPECT_EQ(found[0].id.size(), 36);
    EXPECT_NE(found[0].id, found[1].id);

    // A scene past the storyline's end has no clip to carry the transition.
    const auto past =
        SceneTransitionSuggester::suggest(t, graphOf({scene(300, 400, u"x"_s), scene(400, 500, u"y"_s)}), 15);
    // The pair is still suggested; just its clip id stays empty, and toJson then leaves the clipID
    // key out.
    ASSERT_EQ(past.size(), 1);
    EXPECT_TRUE(past[0].outgoingClipID.isEmpty());
}

TEST(SceneTransitionSuggester, WithoutScenesTheStorylineClipsArePaired)
{
    // Clip roles take the place of moods here. Those of a and b differ only in case and match,
    // while c gets none, so the pair b and c has to be decided by the names.
    Clip a = clip(u"a"_s, 0, 50), b = clip(u"b"_s, 80, 50), c = clip(u"c"_s, 130, 50);
    a.editDetails().semanticRole = u"dialogue"_s;
    b.editDetails().semanticRole = u"Dialogue"_s;
    a.name = u"Interview take 3, the long one"_s;
    // The gap between a and b must not become half of a pair: a is expected to be followed
    // directly by b.
    const Timeline t = timeline(u"t"_s, {a, clip(u"gap"_s, 50, 30, NLEClipType::gap), b, c});
    // A missing graph and a graph with an empty scene list must both fall back to the clips.
    for (const std::optional<PerceptionGraph>& graph : {std::optional<PerceptionGraph>(), std::optional(graphOf({}))}) {
        const auto found = SceneTransitionSuggester::suggest(t, graph, 15);
        ASSERT_EQ(found.size(), 2);
        EXPECT_EQ(found[0].fromSceneName, a.name) << "clip names whole";
        EXPECT_EQ(found[0].toSceneName, u"b"_s);
        EXPECT_EQ(found[0].outgoingClipID, u"a"_s);
        EXPECT_DOUBLE_EQ(found[0].confidence, 0.88) << "same role";
        EXPECT_EQ(found[1].outgoingClipID, u"b"_s);
        EXPECT_EQ(found[1].suggestedTransition, T::pushLeft) << "no shared role: names differ";
    }
    // One scene makes no pair, and the clips are not consulted then.
    EXPECT_TRUE(SceneTransitionSuggester::suggest(t, graphOf({scene(0, 200, u"All"_s)}), 15).isEmpty());
    // No timeline, or a timeline with one clip, leaves nothing to pair.
    EXPECT_TRUE(SceneTransitionSuggester::suggest(std::nullopt, std::nullopt, 15).isEmpty());
    EXPECT_TRUE(SceneTransitionSuggester::suggest(timeline(u"t"_s, {a}), std::nullopt, 15).isEmpty());
}

TEST(SceneTransitionSuggester, SuggestionsGoToTheWriterWithTheirOwnClip)
{
    TransitionSuggestion s;
    s.suggestedTransition = T::fadeToBlack;
    s.durationFrames = 12;
    s.outgoingClipID = u"c7"_s;
    Json j = toJson(s);
    // The type is written under its catalogue name, so changing a name there changes this output
    // too.
    EXPECT_EQ(j.at("suggestedTransition"), "Fade to Black");
    EXPECT_EQ(j.at("durationFrames"), 12);
    EXPECT_EQ(j.at("clipID"), "c7");
    // Optional values are left out of the object, not written as null or as an empty string.
    EXPECT_FALSE(j.contains("appliedTransition"));
    s.appliedTransition = T::glitchReveal;
    s.outgoingClipID.clear();
    j = toJson(s);
    EXPECT_EQ(j.at("appliedTransition"), "Glitch");
    EXPECT_FALSE(j.contains("clipID"));
}

} // namespace
} // namespace oryn::test
