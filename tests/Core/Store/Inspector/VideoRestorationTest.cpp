// TAPE / VHS RESTORATION and AI UPSCALE & MODERNIZE through their model on the fake
// clock: when the buttons can act, the texts they send, and the upscale button's
// queued state.

#include "Core/Store/Inspector/VideoRestorationModel.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(VideoInspectorTreatments, TapeAndUpscaleButtonsSendTheirOptions)
{
    FakeScheduler clock;
    QStringList sent;
    VideoInspectorCallbacks callbacks;
    callbacks.onAICommand = [&](const QString& c) { sent.append(c); };
    VideoRestorationModel model(true, callbacks, clock);
    EXPECT_FALSE(model.canApplyTape()) << "nothing to restore yet";
    model.setTapeDenoise(0.4);
    EXPECT_TRUE(model.canApplyTape());
    model.applyTape();
    model.setTapeDenoise(37.6);
    model.setTrackingFix(true);
    model.setTapeSharpen(99.9);
    model.applyTape();
    EXPECT_EQ(sent,
              (QStringList{"tape restore denoise:0 tracking:false chroma:false sharpen:0",
                           "tape restore denoise:37 tracking:true chroma:false sharpen:99"}));
    sent.clear();

    model.upscale();
    EXPECT_TRUE(model.upscaleRunning());
    model.upscale(); // still queued: nothing more is sent
    clock.advance(VideoRestorationModel::kQueuedMs - 1);
    EXPECT_TRUE(model.upscaleRunning());
    clock.advance(1);
    EXPECT_FALSE(model.upscaleRunning());
    model.setAspectRatioTarget(QStringLiteral("original"));
    model.setUpscaleTarget(QStringLiteral("4K"));
    model.setUpscaleTarget(QStringLiteral("8K")); // not a choice
    model.upscale();
    EXPECT_EQ(sent, (QStringList{"upscale resolution:1080p aspect:16:9", "upscale resolution:4K aspect:original"}));

    VideoRestorationModel noClip(false, callbacks, clock);
    noClip.setTrackingFix(true);
    EXPECT_FALSE(noClip.canApplyTape());
    EXPECT_FALSE(noClip.canUpscale());
}

} // namespace
} // namespace oryn
