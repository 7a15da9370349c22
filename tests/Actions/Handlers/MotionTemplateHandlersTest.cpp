// "Apply to Timeline" of a motion template: real content, one undo step.
#include "Actions/Handlers/MotionTemplateHandlers.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Actions/HandlerTableFixture.h"
#include "Core/Models/Animation/MotionTemplate.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Titles/TitleAnimationPreset.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Core/Store/Compositing/MotionTemplatesStore.h"
#include "Core/Store/EditorStore.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using H = oryn::MotionTemplateHandlers;

// Works on two 300-frame clips that meet at frame 300, with the playhead at 30. That puts the
// playhead inside clip a, which is why a becomes the parent of what is placed there.
class MotionTemplateApply : public HandlerTableTest {
public:
    // Tests also call this in the middle of their body to get a fresh timeline, so it must be
    // repeatable. The seek comes after open because it is the opened timeline's playhead that has
    // to stand at 30.
    void SetUp() override
    {
        HandlerTableTest::SetUp();
        open(timeline(u"T"_s, {clip(u"a"_s, 0, 300), clip(u"b"_s, 300, 300)}));
        store->seek(30);
    }
    // A name missing from the catalogue yields a default-made template instead of a failure, so a
    // misspelt name shows only in the checks that follow the apply.
    static MotionTemplate named(const QString& name)
    {
        for (const MotionTemplate& t : MotionTemplatesStore::catalogue())
            if (t.name == name)
                return t;
        return {};
    }
    /// The connected clips the apply added.
    QList<Clip> placed() const { return now().connectedClips; }
    // Gives the first effect of that type, or null when there is none, so callers assert on the
    // pointer before they read through it.
    const Effect* effect(const Clip& c, const QString& type) const
    {
        for (const Effect& e : c.details().effects)
            if (e.type.name() == type)
                return &e;
        return nullptr;
    }
};

TEST_F(MotionTemplateApply, ATitleBecomesAConnectedTitleClipThatMovesIn)
{
    // Taken before the apply, because the round trip at the end needs the untouched timeline to
    // compare with.
    const Timeline before = now();
    H::applyTemplate(context(), named(u"Cinematic Title"_s));
    EXPECT_EQ(lastStep(), u"Apply Template: Cinematic Title"_s);
    ASSERT_EQ(placed().size(), 1);
    const Clip title = placed().first();
    EXPECT_EQ(title.type, NLEClipType::title);
    EXPECT_EQ(title.name, u"Cinematic Title"_s) << "the clip names its template";
    // The start is the playhead's frame, not the start of the parent clip.
    EXPECT_EQ(title.timelineStartFrame, 30);
    EXPECT_EQ(title.durationFrames, 150);
    EXPECT_EQ(title.parentClipId, u"a"_s);
    EXPECT_EQ(title.details().titleText, u"Your Title\nSubtitle"_s);
    EXPECT_EQ(TitleStyle::fromClip(&title).colorHex.toUpper(), u"#FFFFFF"_s);
    const Effect* motion = effect(title, u"title_animation"_s);
    ASSERT_NE(motion, nullptr);
    // value() hands back a copy, so it is kept in a local; the string that settings points to
    // would otherwise be gone after this statement.
    const CodableValue settingsValue = motion->parameters.value(u"settingsJSON"_s);
    const QString* settings = settingsValue.asString();
    ASSERT_NE(settings, nullptr);
    // The settings have to name the same preset that titleAnimation picks for this template, which
    // ties the lookup to what is actually stored on the clip.
    EXPECT_TRUE(settings->contains(H::titleAnimation(u"Cinematic Title"_s)->id));
    EXPECT_TRUE(store->selectedClipIDs().contains(title.id));
    EXPECT_EQ(lastStatus(), (Status{u"Applied Cinematic Title."_s, WorkspaceActionTone::success}));
    expectRoundTrip(before, "title");
}

TEST_F(MotionTemplateApply, EachCategoryPlacesItsContent)
{
    // One row per kind of content: the clip type, the effect that carries the content, and the
    // length in frames, which differs between templates.
    struct Case {
        const char* name;
        NLEClipType type;
        const char* effectType;
        qint64 frames;
    };
    const Case cases[] = {
        {"News Lower Third", NLEClipType::title, "title_style", 120},
        {"Bar Chart Reveal", NLEClipType::generated, "motion_graphic", 150},
        {"Bubble Callout", NLEClipType::generated, "motion_graphic", 90},
        {"Subscribe Prompt", NLEClipType::generated, "motion_graphic", 150},
    };
    for (const Case& c : cases) {
        // A fresh timeline for each row, so placed() holds only this row's clip and the size check
        // below stays at 1.
        SetUp();
        const qsizetype stepsBefore = steps();
        H::applyTemplate(context(), named(QString::fromLatin1(c.name)));
        EXPECT_EQ(steps(), stepsBefore + 1) << c.name;
        ASSERT_EQ(placed().size(), 1) << c.name;
        const Clip clip = placed().first();
        EXPECT_EQ(clip.type, c.type) << c.name;
        EXPECT_EQ(clip.durationFrames, c.frames) << c.name;
        const Effect* e = effect(clip, QString::fromLatin1(c.effectType));
        ASSERT_NE(e, nullptr) << c.name;
        // Generated clips name their template in a parameter of the effect; for titles this test
        // makes no such check.
        if (c.type == NLEClipType::generated) {
            EXPECT_EQ(e->parameters.value(u"template"_s), CodableValue(QString::fromLatin1(c.name)));
        }
    }
    // An infographic carries its value and accent colour.
    SetUp();
    H::applyTemplate(context(), named(u"Pie Chart Animated"_s));
    const Effect* pie = effect(placed().first(), u"motion_graphic"_s);
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->parameters.value(u"value"_s), CodableValue(75.0));
    EXPECT_EQ(pie->parameters.value(u"text"_s), CodableValue(u"Label"_s));
    // A lower third sits low on the left.
    SetUp();
    H::applyTemplate(context(), named(u"Social Handle"_s));
    const TitleStyle lower = TitleStyle::fromClip(&placed().first());
    EXPECT_EQ(lower.alignment, u"left"_s);
    // A lower bound and not an exact position, so the layout may be tuned as long as the text
    // stays in the bottom quarter.
    EXPECT_GT(lower.posY, 0.75);
}

TEST_F(MotionTemplateApply, ABackgroundIsAGeneratorClipInTheStoryline)
{
    H::applyTemplate(context(), named(u"Dark Grid"_s));
    EXPECT_EQ(lastStep(), u"Apply Template: Dark Grid"_s);
    const Timeline t = now();
    // Looked up by name, because the test does not fix where in the storyline the background
    // lands.
    const auto it = std::find_if(t.primaryStoryline.cbegin(), t.primaryStoryline.cend(),
                                 [](const Clip& c) { return c.name == u"Dark Grid"; });
    ASSERT_NE(it, t.primaryStoryline.cend());
    EXPECT_EQ(it->type, NLEClipType::generated);
    EXPECT_EQ(it->durationFrames, 300);
    // Must stop the test when the count is off, since the next line reads the first effect.
    ASSERT_EQ(it->details().effects.size(), 1);
    EXPECT_EQ(it->details().effects.first().type, EffectTypeName::genGrid);
}

TEST_F(MotionTemplateApply, ATransitionGoesOutOfTheSelectedClip)
{
    // With nothing selected and no inspector clip there is no clip to carry the transition, so the
    // apply has to refuse without a step.
    statuses.clear();
    const qsizetype stepsBefore = steps();
    H::applyTemplate(context(), named(u"Film Burn"_s));
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_EQ(lastStatus(), (Status{u"Select a clip first."_s, WorkspaceActionTone::blocked}));

    store->setSelectedClipIDs({u"b"_s});
    // The context names clip a while clip b is selected. The transition must land on b, so the
    // selection wins over the inspector clip.
    H::applyTemplate(context(u"a"_s), named(u"Film Burn"_s));
    EXPECT_EQ(lastStep(), u"Apply Template: Film Burn"_s);
    const std::optional<TransitionEffect> out = clipNow(u"b"_s).details().transitionOut;
    ASSERT_TRUE(out);
    EXPECT_EQ(out->type, u"film_burn"_s);
    EXPECT_EQ(out->durationFrames, 36);
    EXPECT_FALSE(clipNow(u"a"_s).details().transitionOut);
    // A transition is stored on the clip itself, so no connected clip may appear.
    EXPECT_TRUE(placed().isEmpty());
}

TEST_F(MotionTemplateApply, EveryTemplateOfTheCatalogueAppliesOnce)
{
    for (const MotionTemplate& t : MotionTemplatesStore::catalogue()) {
        SetUp();
        // Transitions are refused without a target, so a clip is selected for every template,
        // whether it needs one or not.
        store->setSelectedClipIDs({u"a"_s});
        const qsizetype stepsBefore = steps();
        H::applyTemplate(context(), t);
        EXPECT_EQ(steps(), stepsBefore + 1) << t.name.toStdString();
        EXPECT_EQ(lastStep(), u"Apply Template: "_s + t.name);
    }
    // The lookups are also asked directly, so a template name that lost its mapping is reported by
    // that name.
    for (const char* name : {"Light Leak", "Zoom Blur", "Spin Warp", "Film Burn"})
        EXPECT_FALSE(H::transitionID(QString::fromLatin1(name)).isEmpty()) << name;
    for (const char* name : {"Particle Field", "Gradient Loop", "Dark Grid", "Light Bokeh"})
        EXPECT_FALSE(H::backgroundGenerator(QString::fromLatin1(name)).isEmpty()) << name;
}

TEST_F(MotionTemplateApply, HostileTemplatesStayBounded)
{
    // Assumes the first parameter of this template is its text. Only the string and the duration
    // are spoilt; the rest stays as in the catalogue.
    MotionTemplate huge = named(u"Typewriter"_s);
    huge.parameters[0].stringValue = QString(100000, u'x');
    huge.duration = std::numeric_limits<double>::quiet_NaN();
    H::applyTemplate(context(), huge);
    ASSERT_EQ(placed().size(), 1);
    // 100000 characters go in and at most 2000 may come out. The NaN duration must still end as a
    // clip of at least one frame.
    EXPECT_LE(placed().first().details().titleText->size(), 2000);
    EXPECT_GE(placed().first().durationFrames, 1);

    // Without a timeline the handler stays silent: not even a blocked message is expected, unlike
    // the transition without a clip.
    openNothing();
    statuses.clear();
    H::applyTemplate(context(), named(u"Icon Pop"_s));
    EXPECT_TRUE(statuses.isEmpty()) << "without a timeline nothing happens";
}

} // namespace
} // namespace oryn::test
