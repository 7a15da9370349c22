/*
 * Applies the repair panels' results to a store holding clips c1 and c2, then reads back what was
 * recorded. A test builds a context for the selected clip and passes it to a callback; the
 * callback edits the store and reports through the context's two functions, which append to
 * statuses and closed. The checks compare the stored effect, the undo stack and those two lists.
 */
#include "Panels/RepairPanelCallbacks.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Engine/Audio/Repair/BreathDetectionResult.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/NoiseReductionSettings.h"
#include "Core/Store/Audio/StemSepAudioStem.h"
#include "Core/Store/StoreFixtures.h"
#include "Panels/PanelApply.h"

#include <QFile>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class RepairPanelCallbacksTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30)})}));
    }
    // The context refers to the fixture's store and lists, so it must not outlive the test.
    PanelApplyContext context(const QString& selected)
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    // The timeline is copied into m_kept so that the returned pointer stays valid after the call.
    // The next call overwrites that copy, so use one result before asking for another. The clip
    // must exist, as it is not checked; a missing effect gives null.
    const Effect* effectOf(const QString& clipID, const QString& type)
    {
        m_kept = *store->currentTimeline();
        const Clip* c = PanelApply::findClip(std::as_const(m_kept), clipID);
        for (const Effect& e : c->details().effects)
            if (e.type == type)
                return &e;
        return nullptr;
    }
    // An empty stack gives an empty name, because last() must not be called on an empty list.
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    std::unique_ptr<EditorStore> store;
    QStringList statuses;
    QStringList closed;
    Timeline m_kept;
};

TEST_F(RepairPanelCallbacksTest, NoiseReductionRecordsTheWholeRecordAsOneStep)
{
    NoiseReductionSettings s;
    s.enabled = true;
    s.reduction = 20;
    // A false flag shows that switches are stored as numbers too: it reads back as 0.0.
    s.highBandEnabled = false;
    RepairPanelCallbacks::applyNoiseReduction(context(u"c2"_s), s);
    const Effect* e = effectOf(u"c2"_s, u"noise_reduction"_s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parameters.size(), 11);
    EXPECT_EQ(CodableNumber::of(e->parameters.value(u"reduction"_s)), 20.0);
    EXPECT_EQ(CodableNumber::of(e->parameters.value(u"highBandEnabled"_s)), 0.0);
    EXPECT_EQ(lastStep(), u"Noise Reduction"_s);
    EXPECT_EQ(closed, QStringList{u"showNoiseReductionPanel"_s});
    store->undo();
    // The effect was absent before the call, so a single undo must remove it completely, not just
    // reset its values.
    EXPECT_EQ(effectOf(u"c2"_s, u"noise_reduction"_s), nullptr);

    // The count is taken after the undo, so it is the baseline for the call with no clip selected.
    const qsizetype steps = store->undoStack().size();
    RepairPanelCallbacks::applyNoiseReduction(context({}), s);
    EXPECT_EQ(store->undoStack().size(), steps);
}

TEST_F(RepairPanelCallbacksTest, DeBreathRecordsCountAttenuationAndFade)
{
    // Default results are enough here, as the checks depend on how many there are: three give a
    // breathCount of 3.0 and the plural message.
    QList<BreathDetectionResult> breaths(3);
    RepairPanelCallbacks::applyDeBreath(context(u"c1"_s), breaths, -18.0, 4, false);
    const Effect* e = effectOf(u"c1"_s, u"audio_debreath"_s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(CodableNumber::of(e->parameters.value(u"breathCount"_s)), 3.0);
    EXPECT_EQ(CodableNumber::of(e->parameters.value(u"threshold"_s)), -18.0);
    EXPECT_EQ(CodableNumber::of(e->parameters.value(u"windowMs"_s)), 4.0);
    EXPECT_EQ(lastStep(), u"Audio De-Breath"_s);
    EXPECT_EQ(statuses.last(), u"3 breaths suppressed."_s);
    EXPECT_EQ(closed, QStringList{u"showAudioDeBreathPanel"_s});

    // The list is emptied first, otherwise the close recorded by the first call would hide whether
    // this one closed the panel.
    closed.clear();
    RepairPanelCallbacks::applyDeBreath(context(u"c1"_s), breaths.mid(0, 1), -12.0, 2, true);
    EXPECT_EQ(statuses.last(), u"1 breath suppressed."_s);
    EXPECT_TRUE(closed.isEmpty()); // room tone fill keeps the panel open
}

TEST_F(RepairPanelCallbacksTest, StemsWhoseFilesAreMissingPlaceNothing)
{
    const auto dir = makeTempDir();
    const QString written = dir->path() + u"/vocals.caf"_s;
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("caff");
    file.close();
    StemSepAudioStem vocals;
    vocals.type = StemSepType::vocals;
    vocals.filePath = written;
    StemSepAudioStem drums;
    drums.type = StemSepType::drums;
    // Three ways to have no file: no path, a path where nothing was written, and a path that is a
    // directory. The vocals file exists each time, yet it is not placed either, so one missing
    // stem stops the whole export before anything changes.
    for (const QString& missing : QStringList{QString(), dir->path() + u"/never-written.caf"_s, dir->path()}) {
        drums.filePath = missing;
        statuses.clear();
        RepairPanelCallbacks::exportStems(context(u"c1"_s), {vocals, drums});
        EXPECT_TRUE(store->currentTimeline()->connectedClips.isEmpty()) << missing.toStdString();
        EXPECT_TRUE(store->mediaAssets().isEmpty());
        EXPECT_TRUE(store->undoStack().isEmpty());
        EXPECT_EQ(statuses, QStringList{u"No audio was produced for 'Drums / Percussion Stem'."_s});
    }
    // The same vocals stem is placed when exported alone, so the refusals above came from the
    // drums. Its file holds four bytes, so placing it doesn't depend on playable audio.
    RepairPanelCallbacks::exportStems(context(u"c1"_s), {vocals});
    EXPECT_EQ(store->currentTimeline()->connectedClips.size(), 1) << "a stem that was written is placed";
}

} // namespace
} // namespace oryn::test
