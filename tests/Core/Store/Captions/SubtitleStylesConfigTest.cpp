/*
 * Tests the configuration-based subtitle styles: the presets and defaults of SubtitleStylesStore,
 * their strict JSON form, the stylesheet text made from them, and writing a configuration onto the
 * subtitle clips of a timeline. The first tests need no project, while the last one uses a fixture
 * that builds an EditorStore with one subtitle clip. The news preset is used for applying because
 * its left alignment and square box can be told from the look the clip had before.
 */
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/SubtitleStyleHandler.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Store/Captions/SubtitleStylesStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

TEST(SubtitleStylesConfig, ANewStoreStartsFromTheStandardLook)
{
    SubtitleStylesStore store;
    EXPECT_EQ(store.selectedPreset(), SubtitlePresetStyle::standard);
    EXPECT_EQ(store.style(), SubtitleStyleConfig{});
    EXPECT_EQ(SubtitleStylesStore::availableFonts().size(), 10);
    EXPECT_EQ(store.previewText(), u"The quick brown fox jumps over the lazy dog"_s);
}

TEST(SubtitleStylesConfig, PresetsReplaceTheWholeConfiguration)
{
    SubtitleStylesStore store;
    // The edited font must vanish when the standard preset is applied, even though a new store
    // already has that preset selected. Nothing from the earlier configuration is merged in.
    SubtitleStyleConfig edited;
    edited.fontName = u"Verdana"_s;
    store.setStyle(edited);
    store.applyPreset(SubtitlePresetStyle::standard);
    EXPECT_EQ(store.style(), SubtitleStyleConfig{});
    // Each comparison adds 0 or 1, so these count the presets with a given trait over the whole
    // enum. A new preset that is left-aligned, square or centred changes the expected totals.
    int left = 0, square = 0, centred = 0;
    for (const auto& c : EnumTraits<SubtitlePresetStyle>::cases) {
        const SubtitleStyleConfig p = SubtitleStyleConfig::preset(c.value);
        left += p.alignment == SubtitleAlignment::left;
        square += p.bgCornerRadius == 0;
        centred += p.verticalPosition == SubtitleVerticalPosition::center;
        EXPECT_EQ(p.wordsPerLine, 7);
        EXPECT_FALSE(p.allCaps);
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(square, 1);
    EXPECT_EQ(centred, 1);
    const SubtitleStyleConfig podcast = SubtitleStyleConfig::preset(SubtitlePresetStyle::podcast);
    EXPECT_TRUE(podcast.highlightSpeaker && podcast.speakerNameEnabled);
    EXPECT_EQ(podcast.bgPaddingV, 8);
    const SubtitleStyleConfig access = SubtitleStyleConfig::preset(SubtitlePresetStyle::accessibility);
    EXPECT_EQ(access.maxCharsPerLine, 32);
    EXPECT_EQ(access.lineSpacing, 1.4);
    const SubtitleStyleConfig social = SubtitleStyleConfig::preset(SubtitlePresetStyle::social);
    EXPECT_FALSE(social.bgEnabled);
    EXPECT_EQ(social.fontColor.b, 0);
    EXPECT_EQ(label(SubtitlePresetStyle::accessibility), u"Accessibility"_s);
}

TEST(SubtitleStylesConfig, JsonReadsStrictly)
{
    const SubtitleStyleConfig c = SubtitleStyleConfig::preset(SubtitlePresetStyle::news);
    SubtitleStyleConfig back;
    ASSERT_TRUE(fromJson(toJson(c), back));
    EXPECT_EQ(back, c);
    EXPECT_EQ(toJson(c).size(), 23u);
    // The second change removes a key inside a nested colour, so strictness reaches below the top
    // level. Capitalised "Center" is refused here although SubtitleStyle writes that very
    // spelling, so the two JSON forms are not interchangeable.
    for (const auto& change : std::initializer_list<std::function<void(Json&)>>{
             [](Json& x) { x["alignment"] = "Center"; }, [](Json& x) { x["bgColor"].erase("a"); },
             [](Json& x) { x.erase("wordsPerLine"); }}) {
        Json bad = toJson(c);
        change(bad);
        EXPECT_FALSE(fromJson(bad, back));
    }
}

TEST(SubtitleStylesConfig, TheStylesheetHoldsScriptInfoAndOneStylePerLook)
{
    SubtitleStylesStore store;
    store.applyPreset(SubtitlePresetStyle::bold);
    const QString sheet = store.stylesheet();
    EXPECT_TRUE(sheet.startsWith(u"[Script Info]\n"_s));
    EXPECT_TRUE(sheet.contains(u"PlayResY: 1080\n"_s));
    EXPECT_TRUE(sheet.contains(u"[V4+ Styles]\nFormat: Name, Fontname, Fontsize,"_s));
    // The leading newline ties the match to the start of a line. One preset yields two styles, the
    // text look and a second one named with "Box", and the sheet holds no events section.
    EXPECT_TRUE(sheet.contains(u"\nStyle: Bold,Impact,42,"_s)) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(u"\nStyle: Bold Box,"_s));
    EXPECT_FALSE(sheet.contains(u"[Events]"_s));
}

// The clip's role here is "subtitle", where the SubtitleStyleApply fixture uses "caption". Both
// roles make a title clip count as a subtitle cue.
class SubtitleStylesApply : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip caption = clip(u"cap"_s, 0, 30);
        caption.type = NLEClipType::title;
        caption.layerIndex = 3;
        caption.editDetails().semanticRole = u"subtitle"_s;
        store = makeStore(project({timeline(u"T1"_s, {clip(u"v"_s, 0, 60)}, {caption})}));
    }
    std::unique_ptr<EditorStore> store;
};

TEST_F(SubtitleStylesApply, ApplyToAllWritesTheConfigurationOntoEverySubtitleClip)
{
    const qsizetype steps = store->undoStack().size();
    // Selection and callbacks are left empty: applying to all clips needs no selected clip and
    // must work with nobody listening for messages.
    PanelApplyContext context{*store, {}, {}, {}};
    ASSERT_TRUE(
        SubtitleStyleHandler::applyConfigToAll(context, SubtitleStyleConfig::preset(SubtitlePresetStyle::news)));
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    const QList<SubtitleCue> cues = SubtitleClips::cues(*store->currentTimeline());
    ASSERT_EQ(cues.size(), 1);
    EXPECT_EQ(cues[0].look.align, SubtitleLook::Align::left);
    EXPECT_EQ(cues[0].look.boxCornerRadius, 0);
    // One undo brings back the centred look, which shows that the style went in through the undo
    // stack.
    store->undo();
    EXPECT_EQ(SubtitleClips::cues(*store->currentTimeline())[0].look.align, SubtitleLook::Align::center);
}

} // namespace
} // namespace oryn::test
