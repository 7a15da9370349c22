/*
 * Follows a script from text to timeline markers. ScriptBreakdownRules turns each non-blank line
 * into a shot by keywords and estimates its length, AIScriptBreakerStore holds the shots with
 * their total, and ScriptShotMarkers places them on the timeline as one undoable edit. The tests
 * take these stages in that order, with the strict JSON form of a shot in between.
 */
#include "Core/Store/StoreFixtures.h"
#include "Creator/AIScriptBreakerStore.h"
#include "Creator/ScriptBreakdownRules.h"
#include "Creator/ScriptShotMarkers.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using ShotType = ShotBreakdownItem::ShotType;

// Many rows pin the order in which the rules are tried. A cut beats a close-up, a nod beats a wide
// shot, and for a pan "left" wins over "right" wherever the words stand. Keywords match inside
// words too, so "company" counts as a pan. B-roll as a shot type needs the line to begin with it,
// and the leading spaces of the first row are enough to prevent that.
TEST(ScriptBreaker, KeywordRulesTable)
{
    const struct {
        const char* line;
        ShotType type;
        const char* movement;
        const char* bRoll;
        const char* audio;
    } cases[] = {
        {"  B-roll of the traffic", ShotType::medium, "Static", "None — stay on speaker", "Keep natural audio"},
        {"B-roll: traffic at night", ShotType::bRoll, "Handheld", "Relevant footage cutaway", "Keep natural audio"},
        {"Broll of the office", ShotType::bRoll, "Handheld", "Relevant footage cutaway", "Keep natural audio"},
        {"CLOSE-UP ON THE LOGO", ShotType::closeUp, "Push In", "None — stay on speaker", "Keep natural audio"},
        {"Cut to a close-up of her hands", ShotType::cutaway, "Static", "None — stay on speaker", "Keep natural audio"},
        {"Wide shot: she nods", ShotType::reaction, "Static", "None — stay on speaker", "Keep natural audio"},
        {"Graphic over shoulder", ShotType::graphicInsert, "Static", "Graphic / text overlay", "Keep natural audio"},
        {"Our company ships in two weeks", ShotType::medium, "Pan Right", "None — stay on speaker",
         "Keep natural audio"},
        {"Three shots of the crowd", ShotType::overShoulder, "Static", "None — stay on speaker", "Keep natural audio"},
        {"We will talk about that next.", ShotType::wide, "Slow Pan Right", "None — stay on speaker",
         "Keep natural audio"},
        {"Pan left across the skyline", ShotType::medium, "Pan Left", "None — stay on speaker", "Keep natural audio"},
        {"Pan to the right, then left", ShotType::medium, "Pan Left", "None — stay on speaker", "Keep natural audio"},
        {"Tilt the camera up", ShotType::medium, "Static", "None — stay on speaker", "Keep natural audio"},
        {"Follow the track runner", ShotType::medium, "Dolly Forward", "None — stay on speaker", "Mix with BG music"},
        {"B-roll: product demo on screen", ShotType::bRoll, "Handheld", "Product close-up", "Keep natural audio"},
        {"B-roll: city street", ShotType::bRoll, "Handheld", "Environment establishing", "Keep natural audio"},
        {"B-roll: screen capture", ShotType::bRoll, "Handheld", "Screen recording insert", "Keep natural audio"},
        {"She mentions the launch", ShotType::medium, "Static", "Relevant footage cutaway", "Keep natural audio"},
        {"Silence before the drop", ShotType::medium, "Static", "None — stay on speaker", "Silence then hit"},
        {"Ambient room tone", ShotType::medium, "Static", "None — stay on speaker", "Add subtle ambience"},
        {"He explains the plan", ShotType::medium, "Static", "None — stay on speaker", "Duck music during speech"},
        {"ECU on the ring, zoom slowly", ShotType::extremeCloseUp, "Zoom In", "None — stay on speaker",
         "Keep natural audio"},
        {"Handheld walk", ShotType::medium, "Handheld", "None — stay on speaker", "Keep natural audio"},
        {"Aerial, pull back", ShotType::wide, "Pull Back", "None — stay on speaker", "Keep natural audio"},
        {"Tilt down to the shoes", ShotType::medium, "Tilt Down", "None — stay on speaker", "Keep natural audio"},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        const auto shots = ScriptBreakdownRules::breakDown(line);
        ASSERT_EQ(shots.size(), 1) << c.line;
        EXPECT_EQ(shots[0].shotType, c.type) << c.line;
        EXPECT_EQ(shots[0].cameraMovement, QString::fromUtf8(c.movement)) << c.line;
        EXPECT_EQ(shots[0].bRollDescription, QString::fromUtf8(c.bRoll)) << c.line;
        EXPECT_EQ(shots[0].audioNote, QString::fromUtf8(c.audio)) << c.line;
        // The line is kept as written, including its leading spaces.
        EXPECT_EQ(shots[0].scriptLine, line) << c.line;
    }
}

TEST(ScriptBreaker, DurationByWordsAndType)
{
    // Twelve words and a lone dash, which makes thirteen pieces between spaces. The trailing space
    // adds none.
    const QString thirteen = QStringLiteral("one two three four five six seven eight nine ten eleven twelve - ");
    const struct {
        QString line;
        ShotType type;
        double seconds;
    } cases[] = {
        {thirteen, ShotType::medium, 6},
        {thirteen, ShotType::wide, 7.2},
        {thirteen, ShotType::bRoll, 6},
        {thirteen, ShotType::graphicInsert, 2.6},
        {thirteen, ShotType::reaction, 4},
        {QStringLiteral("two\twords"), ShotType::reaction, 1.5},
        {QStringLiteral("two words"), ShotType::medium, 3},
        {QStringLiteral("two words"), ShotType::bRoll, 2},
    };
    // The long line takes 6 s as a medium shot, and a wide shot gets 1.2 times that, 7.2. A
    // reaction stops at 4 however long the line is. At the same pace two words would last under a
    // second, so the 3, 2 and 1.5 seconds are the lower limits for medium, B-roll and reaction.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScriptBreakdownRules::estimateDuration(c.line, c.type), c.seconds) << c.line.toStdString();
}

TEST(ScriptBreaker, LinesAreBoundedAndNumberedWithoutGaps)
{
    // Writes 25 lines with CRLF ends and blank or whitespace-only lines between them. The blank
    // ones must neither become shots nor use up a number.
    QString script;
    for (int i = 1; i <= 25; ++i)
        script += QStringLiteral("Line %1 says hello\r\n \t\n\n").arg(i);
    const auto shots = ScriptBreakdownRules::breakDown(script);
    // Twenty is the upper limit, and the last five lines are dropped.
    ASSERT_EQ(shots.size(), 20);
    for (qsizetype i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].shotNumber, i + 1);
        // The carriage return must not remain at the end of the stored line.
        EXPECT_EQ(shots[i].scriptLine, QStringLiteral("Line %1 says hello").arg(i + 1));
        EXPECT_TRUE(shots[i].accepted);
        EXPECT_FALSE(shots[i].isEdited);
    }

    // A long line keeps 80 user-perceived characters, but all of it decides.
    const QString flag = QString::fromUtf8("🇮🇳");
    QString longLine;
    for (int i = 0; i < 90; ++i)
        longLine += flag;
    // Placed after 90 flags, so the keyword lies beyond the part that is kept and can only be
    // found in the full line.
    longLine += QStringLiteral(" close-up");
    const auto longShot = ScriptBreakdownRules::breakDown(longLine);
    ASSERT_EQ(longShot.size(), 1);
    EXPECT_EQ(longShot[0].scriptLine, flag.repeated(80));
    EXPECT_EQ(longShot[0].shotType, ShotType::closeUp);

    // Ten megabytes of text with control characters still gives 20 shots.
    QString huge = QStringLiteral("a\x01\x07 line\n").repeated(1024 * 1024);
    EXPECT_EQ(ScriptBreakdownRules::breakDown(huge).size(), 20);
}

TEST(ScriptBreaker, StoreBreaksAndKeepsItsTotal)
{
    AIScriptBreakerStore store;
    QSignalSpy changed(&store, &AIScriptBreakerStore::changed);
    // Without any text the call does nothing and sends no signal.
    store.breakScript();
    EXPECT_EQ(changed.count(), 0);

    store.setScriptText(QStringLiteral(" \t\n\n  "));
    store.breakScript();
    EXPECT_TRUE(store.shots().isEmpty());
    EXPECT_EQ(store.totalEstimatedDuration(), 0);
    // A script of whitespace alone must not leave the store in its breaking state.
    EXPECT_FALSE(store.isBreaking());

    store.setScriptText(QStringLiteral("Wide shot of the city\nShe smiles\nGraphic: sales chart"));
    store.breakScript();
    ASSERT_EQ(store.shots().size(), 3);
    const double total = store.totalEstimatedDuration();
    // All three lines are short, so each shot gets the lower limit of its type: 3 for wide, 1.5
    // for the reaction, 2 for the graphic.
    EXPECT_DOUBLE_EQ(total, 3 + 1.5 + 2);
    EXPECT_EQ(store.acceptedCount(), 3);
    store.setAccepted(store.shots()[1].id, false);
    store.setShotType(store.shots()[0].id, ShotType::reaction);
    EXPECT_EQ(store.acceptedCount(), 2);
    // The total belongs to the last breakdown. Rejecting a shot, changing its type or even
    // replacing the list, as below, doesn't compute it again.
    EXPECT_EQ(store.totalEstimatedDuration(), total);
    // Choosing another type doesn't mark the shot as edited.
    EXPECT_FALSE(store.shots()[0].isEdited);
    store.setShots({});
    EXPECT_EQ(store.totalEstimatedDuration(), total);
}

TEST(ScriptBreaker, ShotCodecIsStrict)
{
    // Should the breakdown be empty, value(0) gives a default item instead of reading past the
    // end, and the type check below would then fail.
    ShotBreakdownItem shot = ScriptBreakdownRules::breakDown(u"Cut to the crowd").value(0);
    const Json j = toJson(shot);
    EXPECT_EQ(j["shotType"], "Cutaway");
    ShotBreakdownItem back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, shot);
    for (const char* key : {"id", "duration", "isEdited"}) {
        // Works on a new copy each time, so exactly one key is missing per attempt.
        Json missing = j;
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }
    Json wrong = j;
    // The raw value is "Cutaway", and a different letter case is refused.
    wrong["shotType"] = "cutaway";
    EXPECT_FALSE(fromJson(wrong, back));
}

class ScriptBreakerMarkers : public test::StoreTest { };

TEST_F(ScriptBreakerMarkers, AcceptedShotsBecomeMarkersInOneUndoStep)
{
    Timeline t = test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("a"), 0, 3000)});
    // Set explicitly because marker frames are the shot lengths multiplied by this rate.
    t.frameRate = 25;
    auto store = makeStore(test::project({t}));
    // The playhead decides where the first marker goes.
    store->seek(100);
    const auto shots = ScriptBreakdownRules::breakDown(u"Wide shot of the hills\nShe smiles\nGraphic: chart");
    ASSERT_EQ(shots.size(), 3);
    ASSERT_TRUE(ScriptShotMarkers::accept(*store, shots));
    const auto markers = store->currentTimeline()->markers;
    ASSERT_EQ(markers.size(), 3);
    // 3 s, then 1.5 s at 25 frames a second.
    const qint64 frames[] = {100, 175, 213};
    const char* names[] = {"Shot 1: Wide", "Shot 2: Reaction", "Shot 3: Graphic/Text"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(markers[i].frame, frames[i]) << i;
        EXPECT_EQ(markers[i].name, QString::fromLatin1(names[i])) << i;
        EXPECT_EQ(markers[i].color, QStringLiteral("#ff9500"));
        EXPECT_EQ(markers[i].note, shots[i].scriptLine);
    }
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Accept Script Shots"));

    // Accepting the same shots again adds three more markers and merges nothing. Each undo() then
    // removes three at once, which shows that a whole batch is a single step.
    ASSERT_TRUE(ScriptShotMarkers::accept(*store, shots));
    EXPECT_EQ(store->currentTimeline()->markers.size(), 6);
    store->undo();
    EXPECT_EQ(store->currentTimeline()->markers.size(), 3);
    store->undo();
    EXPECT_TRUE(store->currentTimeline()->markers.isEmpty());
    // With no shots there is nothing to place, and accept() reports that by returning false.
    EXPECT_FALSE(ScriptShotMarkers::accept(*store, {}));
}

} // namespace
} // namespace oryn
