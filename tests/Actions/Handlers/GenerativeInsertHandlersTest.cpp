#include "Actions/Handlers/GenerativeInsertHandlers.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Generative/AudioGenerationResult.h"
#include "Core/Models/Generative/GenerativeBRollResult.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

std::unique_ptr<EditorStore> storeAt(double rate)
{
    Timeline t = test::timeline(QStringLiteral("T"), {test::clip(QStringLiteral("c"), 0, 300)});
    t.frameRate = rate;
    return std::make_unique<EditorStore>(test::project({t}));
}

TEST(GenerativeInsertHandlers, PlacesEachKindAsOneAIStep)
{
    struct Case {
        double seconds;
        double rate;
        qint64 frames;
    };
    for (const Case& c : {Case{0.5, 30, 30}, Case{10, 30, 300}, Case{2.5, 24, 60}, Case{std::nan(""), 30, 30}})
        EXPECT_EQ(GenerativeInsertHandlers::lengthFrames(c.seconds, c.rate), c.frames) << c.seconds;

    auto store = storeAt(24);
    const PanelApplyContext context{*store, {}, {}, {}};
    AudioGenerationResult audio;
    audio.id = QStringLiteral("row-1");
    audio.durationSeconds = 30;
    audio.probedDurationSeconds = 2.5;
    // Without an imported file nothing silent is placed.
    GenerativeInsertHandlers::insertGenerativeAudio(context, audio);
    EXPECT_TRUE(store->currentTimeline()->connectedClips.isEmpty());
    EXPECT_FALSE(store->canUndo());

    audio.assetID = QStringLiteral("asset-1");
    GenerativeInsertHandlers::insertGenerativeAudio(context, audio);
    ASSERT_EQ(store->currentTimeline()->connectedClips.size(), 1);
    const Clip placed = store->currentTimeline()->connectedClips.first();
    EXPECT_EQ(placed.name, u"AI Audio");
    EXPECT_EQ(placed.durationFrames, 60); // the file's length, not the requested 30 s
    EXPECT_EQ(placed.layerIndex, 3);
    EXPECT_EQ(placed.details().semanticRole.value_or(QString()), u"ai-audio");
    EXPECT_EQ(store->undoStack().size(), 1);

    GenerativeInsertHandlers::insertGenerativeTitle(context, QStringLiteral("Hello"), TitleMotionTemplate::wordByWord,
                                                    Qt::white);
    const Clip title = store->currentTimeline()->connectedClips.last();
    EXPECT_EQ(title.durationFrames, 90);
    EXPECT_EQ(title.type, NLEClipType::title);
    ASSERT_EQ(title.details().effects.size(), 1);
    EXPECT_EQ(title.details().effects.first().type, EffectTypeName::titleMotion);
    EXPECT_EQ(title.details().effects.first().parameters.value(QStringLiteral("template")),
              CodableValue(QStringLiteral("Word by Word")));

    GenerativeBRollResult broll;
    broll.id = QStringLiteral("b");
    broll.request.durationSeconds = 10;
    GenerativeInsertHandlers::insertGenerativeBRoll(context, broll);
    const Clip video = store->currentTimeline()->connectedClips.last();
    EXPECT_EQ(video.name, u"AI B-Roll");
    EXPECT_EQ(video.durationFrames, 240);
    EXPECT_FALSE(video.assetId.has_value());
    EXPECT_EQ(store->undoStack().size(), 3);
}

} // namespace
} // namespace oryn
