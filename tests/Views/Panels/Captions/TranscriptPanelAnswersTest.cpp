// "Transcribe" answers where the words would be: a run that cannot start says why,
// and a run that hears nothing says so, instead of the prompt to run one.

#include "Core/Store/StoreFixtures.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Captions/TranscriptStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Panels/Captions/Transcript/ORYNTranscriptPanel.h"
#include "support/MediaFixtures.h"
#include "support/PanelShots.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class TranscriptPanelAnswers : public StoreTest {
protected:
    /// The panel's empty page after one run on a timeline of `clip` (with `asset` when given).
    QString emptyTextAfterRun(const Clip& clip, const std::optional<MediaAsset>& asset, const QString& shot)
    {
        OrynSymbols::installTheme();
        Project p = project({timeline(QStringLiteral("T"), {clip})});
        if (asset)
            p.mediaAssets = {*asset};
        auto store = makeStore(p);
        ORYNTranscriptPanel panel(*store, {}, {}, {});
        auto* empty = panel.findChild<QWidget*>(QStringLiteral("panelEmptyState"));
        EXPECT_TRUE(empty);
        if (!empty)
            return {};
        const QString prompt = empty->findChild<QLabel*>()->text();
        panel.transcribe();
        EXPECT_TRUE(settlePanel([&] { return !panel.transcriptStore().isTranscribing(); }));
        panel.syncNow();
        EXPECT_TRUE(panel.transcriptStore().segments().isEmpty());
        const QString text = empty->findChild<QLabel*>()->text();
        EXPECT_NE(text, prompt) << "the run's end reads like no run at all";
        panel.resize(420, 360);
        savePanelShots(&panel, shot);
        return text;
    }
};

TEST_F(TranscriptPanelAnswers, ARunWithNoFileToReadSaysWhy)
{
    Clip placeholder = clip(QStringLiteral("v1"), 0, 90);
    placeholder.assetId = QStringLiteral("gone");
    EXPECT_EQ(emptyTextAfterRun(placeholder, std::nullopt, QStringLiteral("transcript-no-file")),
              QStringLiteral("No file-backed audio/video clips to transcribe."));
}

TEST_F(TranscriptPanelAnswers, ARunThatHearsNothingSaysSo)
{
    static MediaFixtures fixtures(fixtureCacheDir());
    MediaAsset picture;
    picture.id = QStringLiteral("asset-v");
    picture.filePath = fixtures.silentH264Mp4(2);
    picture.durationFrames = 60;
    Clip card = clip(QStringLiteral("v1"), 0, 60);
    card.assetId = picture.id;
    EXPECT_EQ(emptyTextAfterRun(card, picture, QStringLiteral("transcript-nothing-heard")),
              QStringLiteral("No speech was recognised in the timeline's clips."));
}

} // namespace
} // namespace oryn::test
