// The detached audio list's edits through the store: re-attach, enable and volume
// are each one named undo step on the current timeline.

#include "Core/Engine/Audio/DetachedAudioEdits.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Store/Audio/AudioMixEdits.h"
#include "Core/Store/StoreFixtures.h"

#include <cmath>

namespace oryn {
namespace {

using namespace test;

// The audio of "v" is detached on the plain timeline before the store exists, so the detach is not
// on the undo stack and the step counts below start from zero.
class DetachedAudioStore : public StoreTest {
public:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip picture = clip(QStringLiteral("v"), 0, 60);
        picture.assetId = QStringLiteral("a");
        Timeline t = timeline(QStringLiteral("T"), {picture});
        auto [after, audio] = TimelineEngine::detachAudio(QStringLiteral("v"), t);
        // A fatal failure in SetUp keeps the test body from running, so an empty result is not
        // dereferenced on the next line.
        ASSERT_TRUE(audio.has_value());
        audioID = audio->id;
        store = makeStore(project({after}));
    }
    // Recomputed from the current timeline on every call, so a check after an edit or an undo sees
    // the new state.
    QList<DetachedTrack> tracks() const { return DetachedAudioEdits::tracks(*store->currentTimeline()); }

    std::unique_ptr<EditorStore> store;
    QString audioID;
};

TEST_F(DetachedAudioStore, EachEditIsOneNamedUndoStep)
{
    ASSERT_EQ(tracks().size(), 1);
    ASSERT_TRUE(AudioMixEdits::setDetachedAudioEnabled(*store, audioID, false));
    EXPECT_FALSE(tracks().first().enabled);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Disable Detached Audio"));
    // Already disabled, so the call returns false; the count of 2 further down shows that it added
    // no step.
    EXPECT_FALSE(AudioMixEdits::setDetachedAudioEnabled(*store, audioID, false));

    store->beginGesture();
    for (int db = -1; db >= -12; --db)
        AudioMixEdits::setDetachedAudioVolume(*store, audioID, db, QStringLiteral("detached/volume"));
    store->endGesture();
    // Detached volume is in decibels. The twelve writes share a key inside one gesture, so they
    // add one step to the disable step.
    EXPECT_NEAR(tracks().first().volume, -12, 1e-9);
    EXPECT_EQ(store->undoStack().size(), 2);

    ASSERT_TRUE(AudioMixEdits::reattachDetachedAudio(*store, audioID));
    EXPECT_TRUE(tracks().isEmpty());
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Re-attach Audio"));
    const Timeline reattached = *store->currentTimeline();
    const Clip* picture = findClip(reattached, QStringLiteral("v"));
    ASSERT_NE(picture, nullptr);
    // The clip's own volume is a linear gain, so -12 dB comes back as 10^(-12/20), about 0.251.
    EXPECT_NEAR(picture->details().audio.volume, std::pow(10.0, -12 / 20.0), 1e-9);

    // The three undos walk back in reverse order: the re-attach, the whole volume drag to 0 dB,
    // then the disable.
    store->undo();
    ASSERT_EQ(tracks().size(), 1);
    store->undo();
    EXPECT_NEAR(tracks().first().volume, 0, 1e-9);
    store->undo();
    EXPECT_TRUE(tracks().first().enabled);
    EXPECT_FALSE(AudioMixEdits::reattachDetachedAudio(*store, QStringLiteral("v"))); // not detached audio
}

} // namespace
} // namespace oryn
