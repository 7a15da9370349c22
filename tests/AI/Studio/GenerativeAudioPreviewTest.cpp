#include "AI/Studio/GenerativeAudioPreview.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Media/AudioFileWriter.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn {
namespace {

TEST(GenerativeAudioPreview, LastsAsLongAsTheFileNotTheRequest)
{
    auto dir = test::makeTempDir();
    InterleavedAudio tone;
    tone.sampleRate = 48000;
    tone.channels = 1;
    tone.samples.resize(72000); // 1.5 s
    for (qsizetype i = 0; i < tone.samples.size(); ++i)
        tone.samples[i] = float(0.3 * std::sin(2 * std::numbers::pi * 440 * double(i) / 48000));
    const QString path = dir->filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(AudioFileWriter::write(tone, path, AudioFileWriter::Kind::wav).has_value());

    FakeScheduler clock;
    GenerativeAudioPreview preview(clock);
    preview.play(QStringLiteral("row"), path, 30);
    EXPECT_EQ(preview.playingRowID(), u"row");
    // The file is decoded off the GUI thread; then it plays, or without a sound
    // device a highlight runs for its own length.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.isAudible() || clock.pendingCount() > 0; }, 600'000));
    if (preview.isAudible()) {
        preview.stop();
        EXPECT_TRUE(preview.playingRowID().isEmpty());
        return;
    }
    clock.advance(1499);
    EXPECT_EQ(preview.playingRowID(), u"row");
    clock.advance(1);
    EXPECT_TRUE(preview.playingRowID().isEmpty());

    // Another row's preview replaces the first; a stopped one never ends a later one.
    preview.play(QStringLiteral("a"), QString(), 2);
    preview.play(QStringLiteral("b"), QString(), 5);
    clock.advance(2000);
    EXPECT_EQ(preview.playingRowID(), u"b");
    clock.advance(3000);
    EXPECT_TRUE(preview.playingRowID().isEmpty());
}

} // namespace
} // namespace oryn
