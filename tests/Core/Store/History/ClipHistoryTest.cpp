/*
 * Runs a scripted editing session on two clips, then asks a history store for the steps that
 * changed one of them. edit() turns each change into an undo step built from the timeline before
 * and after, and load() has the history store derive its entries from the editor and waits until
 * they are ready. Filters, milestones and jumps act on the loaded entries, whereas revert() acts
 * on the editor and adds an undo step of its own. Entries are loaded for one clip at a time, so
 * moving to the other clip takes another load().
 */
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/History/ClipHistoryStore.h"
#include "Core/Store/History/UndoStepTimes.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QEventLoop>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class ClipHistory : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        package = m_dir->path() + QStringLiteral("/Film.orynproj");
        store = makeStore(test::project({test::timeline(
            QStringLiteral("T1"), {test::clip(QStringLiteral("a"), 0, 60), test::clip(QStringLiteral("b"), 60, 60)})}));
        // Called for its effect before the first edit, so that it is in place while the steps are
        // made. The entries are later expected to have valid timestamps.
        UndoStepTimes::of(*store);
    }
    /// One undo step that changes clip `id` with `change`.
    void edit(const QString& name, const QString& id, const std::function<void(Clip&)>& change, bool ai = false)
    {
        const Timeline before = *store->currentTimeline();
        Timeline after = before;
        // Clips are looked up in the primary storyline. An id that is not found leaves both
        // timelines equal, yet the step is still executed.
        for (Clip& c : after.primaryStoryline)
            if (c.id == id)
                change(c);
        store->execute(test::snapshot(name, before, after, ai));
    }
    // Keeps a single grade with a fixed id on the clip: the first call adds it and later calls
    // replace it. A second grade therefore differs from the first in its exposure value alone, not
    // in the number of effects.
    static void grade(Clip& c, double exposure)
    {
        Effect effect;
        effect.id = QStringLiteral("grade");
        effect.type = EffectTypeName::colorGrade;
        effect.parameters.insert(QStringLiteral("exposure"), CodableValue(exposure));
        QList<Effect>& effects = c.editDetails().effects;
        if (effects.isEmpty())
            effects.append(effect);
        else
            effects[0] = effect;
    }
    void load(ClipHistoryStore& history, const QString& clip)
    {
        history.load(*store, clip);
        // Loading may finish later, so the state is checked again after each changed signal. The
        // entries are complete once isLoading() is false.
        while (history.isLoading()) {
            QEventLoop loop;
            QObject::connect(&history, &ClipHistoryStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    /// The scripted session: two grades and a scale of "a", a slip and a volume change of "b", an AI step on "a".
    void script()
    {
        edit(QStringLiteral("Apply Grade"), QStringLiteral("a"), [](Clip& c) { grade(c, 0.2); });
        edit(QStringLiteral("Slip Clip"), QStringLiteral("b"), [](Clip& c) { c.sourceInFrame = 10; });
        edit(QStringLiteral("Scale"), QStringLiteral("a"), [](Clip& c) { c.editDetails().transform.scale = 1.5; });
        edit(QStringLiteral("Volume"), QStringLiteral("b"), [](Clip& c) { c.editDetails().audio.volume = 0.5; });
        // The final argument marks the step as made by AI. It changes just the name, as "Rename"
        // does for "b", so the differing categories, ai and meta, come from this mark.
        edit(
            QStringLiteral("Enhance"), QStringLiteral("a"), [](Clip& c) { c.name = QStringLiteral("a (enhanced)"); },
            true);
        edit(QStringLiteral("Adjust Grade"), QStringLiteral("a"), [](Clip& c) { grade(c, 0.5); });
        edit(QStringLiteral("Rename"), QStringLiteral("b"), [](Clip& c) { c.name = QStringLiteral("Interview"); });
    }

    QString package;
    JobRegistry jobs{1};
    std::unique_ptr<EditorStore> store;
};

TEST_F(ClipHistory, EachStepThatChangedTheClipGivesOneEntryWithItsCategoryAndValues)
{
    script();
    ClipHistoryStore history(package, &jobs);
    load(history, QStringLiteral("a"));
    // Entries run from oldest to newest, and b's steps in between leave no trace. The first grade
    // changes the length of the effects list, so the key stops at "effects" and the values are
    // counts. The second keeps the length at 1, so the key goes down to effects[0] and its
    // exposure, from 0.2 to 0.5.
    const struct {
        const char* description;
        HistoryCategory category;
        const char* key;
        const char* previous;
        const char* next;
    } expectedA[] = {
        {"Apply Grade", HistoryCategory::color, "effects", "0 items", "1 item"},
        {"Scale", HistoryCategory::transform, "transform.scale", "1", "1.5"},
        {"Enhance", HistoryCategory::ai, "name", "a", "a (enhanced)"},
        {"Adjust Grade", HistoryCategory::color, "effects[0].parameters.exposure", "0.2", "0.5"},
    };
    ASSERT_EQ(history.entries().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const HistoryEntry& e = history.entries()[i];
        EXPECT_EQ(e.description, expectedA[i].description);
        EXPECT_EQ(e.category, expectedA[i].category) << e.description.toStdString();
        EXPECT_EQ(e.parameterKey, expectedA[i].key);
        EXPECT_EQ(e.previousValue, expectedA[i].previous);
        EXPECT_EQ(e.newValue, expectedA[i].next);
        // After a load the newest entry, index 3 of 4, is the one that matches the clip as it
        // stands.
        EXPECT_EQ(e.isCurrentState, i == 3);
        EXPECT_TRUE(e.timestamp.isValid());
    }
    // Loading another clip into the same store replaces the entries of "a".
    load(history, QStringLiteral("b"));
    QStringList b;
    QList<HistoryCategory> categories;
    for (const HistoryEntry& e : history.entries()) {
        b << e.description;
        categories << e.category;
    }
    EXPECT_EQ(b, (QStringList{"Slip Clip", "Volume", "Rename"}));
    EXPECT_EQ(categories, (QList{HistoryCategory::timing, HistoryCategory::audio, HistoryCategory::meta}));

    history.setFilterCategory(HistoryCategory::audio);
    EXPECT_EQ(history.filteredEntries().size(), 1);
    // The category filter is cleared before the search is tried, as "Rename" has the category meta
    // and would be hidden by the audio filter. The search ignores case: "REN" finds "Rename".
    history.setFilterCategory(std::nullopt);
    history.setSearchText(QStringLiteral("REN"));
    EXPECT_EQ(history.filteredEntries().size(), 1);
    history.setSearchText(QString());
    // The mark goes on "Slip Clip". No save is called, so the toggle itself has to get the mark
    // into the package for the second store to find it.
    history.toggleMilestone(history.entries()[0].id);
    history.setMilestonesOnly(true);
    ASSERT_EQ(history.filteredEntries().size(), 1);
    EXPECT_EQ(history.filteredEntries()[0].description, "Slip Clip");

    // Milestones come back with a new store over the same project.
    ClipHistoryStore again(package, &jobs);
    load(again, QStringLiteral("b"));
    EXPECT_TRUE(again.entries()[0].isMilestone);
    EXPECT_FALSE(again.entries()[1].isMilestone);
}

TEST_F(ClipHistory, RevertingOneClipsGradeKeepsTheOtherClipsLaterEditsAndUndoes)
{
    script();
    ClipHistoryStore history(package, &jobs);
    load(history, QStringLiteral("a"));
    // Copied before the jump, because jumpTo() changes which entry is flagged as current.
    const HistoryEntry firstGrade = history.entries()[0];
    const Clip bNow = store->currentTimeline()->primaryStoryline[1];
    // Counted before jumpTo(), so the single extra step found after the revert also shows that a
    // jump moves the marker without adding an undo step.
    const qsizetype steps = store->undoStack().size();
    history.jumpTo(firstGrade.id);
    EXPECT_TRUE(history.entries()[0].isCurrentState);
    EXPECT_FALSE(history.entries()[3].isCurrentState);
    EXPECT_EQ(history.currentIndex(), 0);

    // A false result means success; a refusal gives its reason as text instead.
    EXPECT_FALSE(ClipHistoryStore::revert(*store, firstGrade));
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), "Revert Clip");
    const Timeline after = *store->currentTimeline();
    // The whole clip returns to the state after the first grade. The later scale of 1.5 and the
    // name "a (enhanced)" go too, not just the exposure.
    EXPECT_EQ(after.primaryStoryline[0], firstGrade.clip);
    EXPECT_EQ(after.primaryStoryline[0].details().effects[0].parameters.value(QStringLiteral("exposure")),
              CodableValue(0.2));
    EXPECT_EQ(after.primaryStoryline[1], bNow); // the other clip keeps its later edits

    store->undo();
    EXPECT_EQ(
        store->currentTimeline()->primaryStoryline[0].details().effects[0].parameters.value(QStringLiteral("exposure")),
        CodableValue(0.5));
    // A state of a clip that is gone, or of another timeline, is refused with a reason.
    HistoryEntry gone = firstGrade;
    gone.clip.id = QStringLiteral("zzz");
    EXPECT_EQ(ClipHistoryStore::revert(*store, gone), "The clip is no longer on the timeline.");
    // This entry now has both an unknown clip and a foreign timeline. The answer names the
    // timeline, so that test comes before the search for the clip.
    gone.timelineID = QStringLiteral("other");
    EXPECT_EQ(ClipHistoryStore::revert(*store, gone), "That state belongs to another timeline.");
}

TEST_F(ClipHistory, RelativeTimesAndJumpsFollowTheRules)
{
    const QDateTime now(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    // Ages are cut down to whole units, so 3599 seconds is 59 minutes. Hours are the largest unit,
    // which makes two days "48h ago", and a time in the future falls in the seconds range with its
    // minus sign kept.
    const std::pair<qint64, const char*> ages[] = {{59, "59s ago"},  {60, "1m ago"},      {3599, "59m ago"},
                                                   {3600, "1h ago"}, {172800, "48h ago"}, {-5, "-5s ago"}};
    for (const auto& [seconds, text] : ages)
        EXPECT_EQ(ClipHistoryStore::timeAgo(now.addSecs(-seconds), now), text) << seconds;

    ClipHistoryStore history(QString(), &jobs);
    // With no entries loaded, a jump to an unknown id leaves the index at 0 and does not fail.
    history.jumpTo(QStringLiteral("none"));
    EXPECT_EQ(history.currentIndex(), 0);
    script();
    load(history, QStringLiteral("a"));
    const QList<HistoryEntry> before = history.entries();
    history.jumpTo(QStringLiteral("none"));
    EXPECT_EQ(history.entries(), before);
    // Toggling twice must give back equal entries, with no trace of the mark.
    history.toggleMilestone(before[1].id);
    history.toggleMilestone(before[1].id);
    EXPECT_EQ(history.entries(), before);
}

} // namespace
} // namespace oryn
