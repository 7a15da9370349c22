/*
 * Covers subtitle styling from the stored model to its effect on a timeline. The first group
 * checks SubtitleStyleStore, the colour conversions and the JSON form of a style. The second group
 * runs SubtitleStyleHandler against a real EditorStore and then reads the result back through
 * SubtitleClips, the undo stack and the status messages. A clip's style is held as a single
 * effect, so applying a style again has to update that effect and not add another.
 */
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/SubtitleStyleHandler.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Captions/SubtitleStyle.h"
#include "Core/Store/Captions/SubtitleStyleStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QSet>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class SubtitleStyleModel : public StoreTest {
protected:
    UserDefaults& defaults() { return *m_defaults; }
};

TEST_F(SubtitleStyleModel, StoresStartWithFiveBuiltInPresetsOfFreshIds)
{
    // Both stores share the same defaults, yet their built-in presets must not share ids. Five
    // from each gives ten distinct entries in the set, and a repeated id would make it smaller.
    SubtitleStyleStore a(defaults());
    SubtitleStyleStore b(defaults());
    QStringList names;
    QSet<QString> ids;
    for (const SubtitlePreset& p : a.presets()) {
        names.append(p.name);
        ids.insert(p.id);
        EXPECT_EQ(p.id.size(), 36);
        EXPECT_NE(p.style, SubtitleStyle{}) << "no built-in preset is the new style";
    }
    EXPECT_EQ(
        names,
        (QStringList{u"YouTube Standard"_s, u"Minimal White"_s, u"TikTok Bold"_s, u"Broadcast"_s, u"Cinematic"_s}));
    for (const SubtitlePreset& p : b.presets())
        ids.insert(p.id);
    EXPECT_EQ(ids.size(), 10);
    EXPECT_EQ(a.currentStyle(), SubtitleStyle{});
    EXPECT_EQ(a.presets()[3].style.fontColor, u"#FFFF00"_s);
    EXPECT_EQ(a.presets()[3].style.animation, SubtitleStyle::SubtitleAnimation::none);
}

TEST_F(SubtitleStyleModel, SavedPresetsOutliveThePanelAndKeepTheirCopy)
{
    {
        // The inner scope destroys this store before the next one opens, so the later checks rely
        // on what was written to the defaults.
        SubtitleStyleStore store(defaults());
        SubtitleStyle s;
        s.fontSize = 40;
        store.setCurrentStyle(s);
        store.saveAsPreset(u"Mine"_s);
        // Neither a repeated name nor an empty one is refused. Three saves after the five
        // built-ins give eight presets, with the saved ones at indexes 5 to 7, and the two called
        // "Mine" are told apart by id.
        store.saveAsPreset(u"Mine"_s);
        store.saveAsPreset(QString());
        // Changing the current style after saving must not reach into the preset, which keeps its
        // size of 40.
        s.fontSize = 50;
        store.setCurrentStyle(s);
        ASSERT_EQ(store.presets().size(), 8);
        EXPECT_EQ(store.presets()[5].style.fontSize, 40);
        EXPECT_NE(store.presets()[5].id, store.presets()[6].id);
    }
    SubtitleStyleStore reopened(defaults());
    const QList<SubtitlePreset> presets = reopened.presets();
    ASSERT_EQ(presets.size(), 8) << "saved presets are kept in user defaults";
    EXPECT_EQ(presets[5].name, u"Mine"_s);
    EXPECT_EQ(presets[7].name, QString());
    EXPECT_TRUE(reopened.choosePreset(presets[5].id));
    EXPECT_EQ(reopened.currentStyle().fontSize, 40);
    // An unknown id is reported by the return value.
    EXPECT_FALSE(reopened.choosePreset(u"unknown"_s));
}

TEST_F(SubtitleStyleModel, ColoursReadAndWriteAsHexText)
{
    EXPECT_EQ(SubtitleStyle::toHex(QColor(255, 0, 0)), u"#FF0000"_s);
    // Half intensity rounds to 128, which is 80 in hex. The next two lines show that alpha is
    // dropped and that an invalid QColor is written as white.
    EXPECT_EQ(SubtitleStyle::toHex(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), u"#808080"_s);
    EXPECT_EQ(SubtitleStyle::toHex(QColor(255, 255, 255, 77)), u"#FFFFFF"_s);
    EXPECT_EQ(SubtitleStyle::toHex(QColor()), u"#FFFFFF"_s);
    struct Case {
        QString text;
        QColor color;
    };
    const QColor orange(0xFF, 0x88, 0x00);
    // Space around the text and a leading "#" or "0x" are accepted. The value is read as one
    // number whose low 24 bits are the colour, so "FFF" is 0x000FFF, giving (0, 15, 255), and the
    // leading 80 of "80FF8800" has no effect. Reading stops at the first character that isn't hex:
    // "#FF88zz" becomes 0x00FF88. Text without a usable number, or with one too large to hold,
    // gives black.
    const Case cases[] = {
        {u"#ff8800"_s, orange},
        {u"ff8800"_s, orange},
        {u"  #FF8800 \n"_s, orange},
        {u"0xFF8800"_s, orange},
        {u"none"_s, Qt::black},
        {u"FFF"_s, QColor(0, 15, 255)},
        {u"80FF8800"_s, orange},
        {u"#FF88zz"_s, QColor(0, 0xFF, 0x88)},
        {u"FFFFFFFFFFFFFFFFFFFF"_s, Qt::black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubtitleStyle::colorFromHex(c.text), c.color) << c.text.toStdString();
}

TEST_F(SubtitleStyleModel, JsonHasSixteenKeysAndReadsStrictly)
{
    const SubtitleStyle s;
    const Json j = toJson(s);
    EXPECT_EQ(j.size(), 16u);
    EXPECT_EQ(j["alignment"], "Center");
    EXPECT_EQ(j["animation"], "Fade");
    SubtitleStyle back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, s);
    // Each change spoils one thing in a fresh copy of valid JSON: the case of an enum name, an
    // unknown enum name, and a missing key. No default is filled in for any of them.
    for (const auto& change : std::initializer_list<std::function<void(Json&)>>{
             [](Json& x) { x["alignment"] = "center"; }, [](Json& x) { x["animation"] = "Spin"; },
             [](Json& x) { x.erase("maxLines"); }}) {
        Json bad = j;
        change(bad);
        EXPECT_FALSE(fromJson(bad, back));
    }
    // The id is built from font, size and colour, with the size written to one decimal even when
    // it is whole.
    EXPECT_EQ(s.id(), u"Inter-28.0-#FFFFFF"_s);
    SubtitleStyle half;
    half.fontSize = 30.5;
    EXPECT_EQ(half.id(), u"Inter-30.5-#FFFFFF"_s);
}

// Sets up two title clips over a video clip, of which only "cap" has the caption role. This lets
// the tests tell subtitles from plain titles of the same clip type.
class SubtitleStyleApply : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip caption = clip(u"cap"_s, 0, 30);
        caption.type = NLEClipType::title;
        caption.layerIndex = 3;
        caption.editDetails().semanticRole = u"caption"_s;
        Clip title = clip(u"title"_s, 0, 30);
        title.type = NLEClipType::title;
        title.layerIndex = 2;
        store = makeStore(project({timeline(u"T1"_s, {clip(u"v"_s, 0, 60)}, {caption, title})}));
    }
    // An empty id stands for no selected clip. Status messages are collected in the fixture, so a
    // context must not be used after the fixture is gone.
    PanelApplyContext context(const QString& selected = {})
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [](const QString&) {}};
    }
    std::unique_ptr<EditorStore> store;
    QStringList statuses;
};

TEST_F(SubtitleStyleApply, GlobalRestylesEverySubtitleClipAsOneStep)
{
    SubtitleStyle style;
    style.fontColor = u"#FFFF00"_s;
    // The count is taken relative to the starting size, so the test doesn't assume an empty undo
    // stack.
    const qsizetype steps = store->undoStack().size();
    ASSERT_TRUE(SubtitleStyleHandler::applyGlobal(context(), style));
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Apply Subtitle Style (Global)"_s);
    EXPECT_EQ(statuses.last(), u"Subtitle style applied to all subtitle clips."_s);
    const QList<SubtitleCue> cues = SubtitleClips::cues(*store->currentTimeline());
    ASSERT_EQ(cues.size(), 1) << "the plain title stays a title";
    EXPECT_EQ(cues[0].look.textColor, QColor(255, 255, 0));
    // Applied twice, the clip still holds one style effect.
    ASSERT_TRUE(SubtitleStyleHandler::applyGlobal(context(), style));
    // The copy keeps the clips alive during the loop. The bound is at most one, not exactly one,
    // because the plain title has no style effect.
    const Timeline after = *store->currentTimeline();
    for (const Clip& c : after.connectedClips)
        EXPECT_LE(c.details().effects.size(), 1);
}

TEST_F(SubtitleStyleApply, SelectedClipGetsTheStyleAndNothingWithoutSelection)
{
    // With no selection the handler returns false and leaves no undo step behind.
    const qsizetype steps = store->undoStack().size();
    EXPECT_FALSE(SubtitleStyleHandler::applyToSelected(context(), SubtitleStyle{}));
    EXPECT_EQ(store->undoStack().size(), steps);
    // The title has no caption role, so it is the applied style that makes it count as a cue,
    // raising the number from one to two.
    ASSERT_TRUE(SubtitleStyleHandler::applyToSelected(context(u"title"_s), SubtitleStyle{}));
    EXPECT_EQ(store->undoStack().last()->name(), u"Apply Subtitle Style"_s);
    EXPECT_EQ(statuses.last(), u"Subtitle style applied."_s);
    EXPECT_EQ(SubtitleClips::cues(*store->currentTimeline()).size(), 2) << "the styled title is now a subtitle";
}

TEST_F(SubtitleStyleApply, APickedFontGoesIntoTheSelectedClipsStyle)
{
    EXPECT_FALSE(SubtitleStyleHandler::applyFont(context(), u"DejaVu Serif"_s));
    ASSERT_TRUE(SubtitleStyleHandler::applyFont(context(u"cap"_s), u"DejaVu Serif"_s));
    EXPECT_EQ(store->undoStack().last()->name(), u"Set Font: DejaVu Serif"_s);
    EXPECT_EQ(statuses.last(), u"Font 'DejaVu Serif' applied."_s);
    ASSERT_TRUE(SubtitleStyleHandler::applyFont(context(u"cap"_s), u"Inter"_s));
    // The pointer found below points into this copy, so the copy has to outlive it.
    const Timeline t = *store->currentTimeline();
    const Clip* cap = nullptr;
    for (const Clip& c : t.connectedClips)
        if (c.id == u"cap"_s)
            cap = &c;
    ASSERT_NE(cap, nullptr);
    ASSERT_EQ(cap->details().effects.size(), 1) << "the second pick updates the same effect";
    EXPECT_EQ(SubtitleClips::look(*cap).fontFamily, u"Inter"_s);
}

} // namespace
} // namespace oryn::test
