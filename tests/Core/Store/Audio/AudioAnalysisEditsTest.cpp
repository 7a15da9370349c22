/*
 * Checks that loudness normalization and gain staging write their gains into clip effects, each as
 * one named undo step. Both edits run on a timeline of two audio clips, and the tests read the
 * effects and the undo stack back from the store. The two edits use different effect types.
 */
#include "Core/Store/Audio/AudioAnalysisEdits.h"

#include "../StoreFixtures.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/Media/MediaAsset.h"

using namespace oryn;
using namespace oryn::test;

namespace {

class AudioAnalysisEditsTest : public StoreTest {
protected:
    // Runs before each test, so each starts with a new store. The base set-up comes first.
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("A"), 0, 30, NLEClipType::audio);
        a.assetId = QStringLiteral("asset-1");
        Clip b = clip(QStringLiteral("B"), 30, 30, NLEClipType::audio);
        b.assetId = QStringLiteral("asset-2");
        // With equal names only the asset id tells the clips apart, so an edit that matched by
        // name would also change B.
        b.name = a.name; // same name, other file
        store = makeStore(project({timeline(QStringLiteral("T1"), {a, b})}));
    }
    // Gives 0 when the clip, the effect or a numeric value is missing, so a 0 after undo covers
    // both a removed effect and a gain set back to zero.
    double gainOf(const QString& id, const QString& type, const QString& key)
    {
        const Timeline now = *store->currentTimeline();
        for (const Clip& c : now.primaryStoryline)
            if (c.id == id)
                for (const Effect& e : c.details().effects)
                    if (e.type.name() == type) {
                        const CodableValue value = e.parameters.value(key);
                        return value.asDouble() ? *value.asDouble() : 0.0;
                    }
        return 0;
    }
    QString lastStep() { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    std::unique_ptr<EditorStore> store;
};

TEST_F(AudioAnalysisEditsTest, NormalisationIsOneNamedUndoStepThatSetsTheGain)
{
    MediaAsset asset;
    asset.id = QStringLiteral("asset-1");
    asset.name = QStringLiteral("A");
    // The row belongs to asset-1, so just one clip is changed, and its figures lead to a gain of 6
    // dB.
    const QList<ClipLoudnessResult> rows{makeLoudnessRow(asset, {-20, 2, -9}, {})};

    EXPECT_EQ(executeNormalization(*store, rows), 1);
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(lastStep(), "Normalize Audio");
    EXPECT_DOUBLE_EQ(gainOf("A", "audio_gain", "gainDB"), 6.0);
    EXPECT_DOUBLE_EQ(gainOf("B", "audio_gain", "gainDB"), 0.0);

    // Applying the same rows again neither adds the gain nor records a step.
    executeNormalization(*store, rows);
    // The gain is set and not added: a second run that added would give 12. As nothing changes,
    // the undo stack keeps its single step.
    EXPECT_DOUBLE_EQ(gainOf("A", "audio_gain", "gainDB"), 6.0);
    EXPECT_EQ(store->undoStack().size(), 1);

    store->undo();
    EXPECT_DOUBLE_EQ(gainOf("A", "audio_gain", "gainDB"), 0.0);
}

TEST_F(AudioAnalysisEditsTest, GainStagingIsOneNamedUndoStep)
{
    EXPECT_TRUE(executeGainStaging(*store, {{QStringLiteral("A"), -4.0}, {QStringLiteral("B"), 2.5}}));
    EXPECT_EQ(store->undoStack().size(), 1);
    // The count in the name comes from the two clips passed in.
    EXPECT_EQ(lastStep(), "Gain Staging (2 clips)");
    EXPECT_DOUBLE_EQ(gainOf("A", "gain_staging", "gainAdjustDB"), -4.0);
    EXPECT_DOUBLE_EQ(gainOf("B", "gain_staging", "gainAdjustDB"), 2.5);
    // One undo takes back the whole step, since both clips were changed in it.
    store->undo();
    EXPECT_DOUBLE_EQ(gainOf("A", "gain_staging", "gainAdjustDB"), 0.0);
}

} // namespace
