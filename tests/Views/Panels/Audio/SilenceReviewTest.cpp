// The dialogue clean-up on speech made with espeak-ng and inserted pauses: the
// silences found from the clips' own sound within a frame of ffmpeg's
// silencedetect, the review strip's chips, counts and badge, and "Clean Up
// Dialogue" cutting the approved ranges out as one undo step without losing what
// is connected.

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Engine/Audio/SilenceScan.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Audio/SilenceReviewModel.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Audio/SilenceReview/ORYNSilenceReviewPanel.h"
#include "Views/Panels/Audio/SilenceReview/SilenceResultChip.h"
#include "support/MediaFixtures.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using namespace test;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(fixtureCacheDir());
    return instance;
}

/// Two spoken sentences with a 1.5 s pause between them and 0.8 s after, 48 kHz mono.
QString speechWithPauses()
{
    return fixtures().make("silence_speech_v1.wav", [](const QString& out) {
        const QString a = out + QStringLiteral(".a.wav");
        const QString b = out + QStringLiteral(".b.wav");
        const bool spoke = MediaFixtures::run(QStringLiteral("espeak-ng"),
                                              {"-w", a, "The harbour was quiet this morning, and the boats stayed in."})
            && MediaFixtures::run(QStringLiteral("espeak-ng"), {"-w", b, "Then the wind came up from the west."});
        const bool ok = spoke
            && MediaFixtures::ffmpeg({"-i", a, "-i", b, "-filter_complex",
                                      "[0]aresample=48000,apad=pad_dur=1.5[x];[1]aresample=48000,apad=pad_dur=0.8[y];"
                                      "[x][y]concat=n=2:v=0:a=1[out]",
                                      "-map", "[out]", "-c:a", "pcm_s16le", out});
        QFile::remove(a);
        QFile::remove(b);
        return ok;
    });
}

/// The same at another sample rate.
QString speechWithPausesAt(int rate)
{
    if (rate == 48000)
        return speechWithPauses();
    const QString source = speechWithPauses();
    return fixtures().make(QStringLiteral("silence_speech_%1_v1.wav").arg(rate), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-i", source, "-af", QStringLiteral("aresample=%1").arg(rate), "-c:a", "pcm_s16le", out});
    });
}

/// ffmpeg's silencedetect intervals (seconds) of `path`.
QList<std::pair<double, double>> ffmpegSilences(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-nostdin", "-hide_banner", "-i", path, "-af", "silencedetect=noise=-40dB:d=0.5", "-f", "null", "-"});
    p.waitForFinished(-1);
    const QString log = QString::fromUtf8(p.readAllStandardError());
    QList<std::pair<double, double>> spans;
    double start = -1;
    const QRegularExpression re(QStringLiteral("silence_(start|end): ([0-9.]+)"));
    for (auto it = re.globalMatch(log); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == QLatin1String("start"))
            start = m.captured(2).toDouble();
        else if (start >= 0)
            spans.append({start, m.captured(2).toDouble()});
    }
    return spans;
}

Timeline speechTimeline(const QString& assetID, qint64 frames)
{
    Clip c = clip(QStringLiteral("speech"), 0, frames, NLEClipType::audio);
    c.assetId = assetID;
    return timeline(QStringLiteral("T"), {c});
}

// At the common rates (scanned at their own) and at one whose 10 ms are no whole
// number of samples (scanned at 16 kHz).
TEST(SilenceReview, SilencesInSpeechAreFoundWithinAFrameOfSilencedetect)
{
    for (const int rate : {48000, 44100, 22050}) {
        SCOPED_TRACE(rate);
        const QString path = speechWithPausesAt(rate);
        ASSERT_FALSE(path.isEmpty());
        const QList<std::pair<double, double>> peer = ffmpegSilences(path);
        ASSERT_GE(peer.size(), 2);
        const double fps = 30;
        const Timeline t = speechTimeline(QStringLiteral("S"), qint64(peer.last().second * fps));
        const QList<SilenceDetectionResult> found = SilenceScan::scan(t, {{QStringLiteral("S"), path}}, -40, 15);
        QList<std::pair<double, double>> longEnough;
        for (const auto& s : peer)
            if (s.second - s.first >= 0.5 && std::floor(s.second * fps) - std::ceil(s.first * fps) >= 15)
                longEnough.append(s);
        ASSERT_EQ(found.size(), longEnough.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(double(found[i].startFrame), longEnough[i].first * fps, 1.0) << i;
            // The clip ends at its last whole frame, which may lie short of the file's end.
            const double end = std::min(longEnough[i].second * fps, double(t.primaryStoryline[0].durationFrames));
            EXPECT_NEAR(double(found[i].startFrame + found[i].durationFrames), end, 1.0) << i;
            EXPECT_TRUE(found[i].approved);
            EXPECT_EQ(found[i].clipID, QStringLiteral("speech"));
        }
        // The inserted 1.5 s pause is one of them.
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [](const SilenceDetectionResult& r) { return r.durationFrames >= 44; }));
        // A scan that is stopped returns what it found so far, at once.
        EXPECT_TRUE(
            SilenceScan::scan(t, {{QStringLiteral("S"), path}}, -40, 15, [](double) { return false; }).isEmpty());
    }
}

TEST(SilenceReview, LabelsFollowTheirRules)
{
    struct Case {
        qint64 frames;
        double rate;
        const char* label;
    } saved[] = {{90, 30, "0:03"}, {3900, 30, "2:10"}, {25, 30, "0:00"}, {40, 30, "0:01"}, {10, 0, "0:10"}};
    for (const Case& c : saved)
        EXPECT_EQ(SilenceReviewModel::savedLabel(c.frames, c.rate), QString::fromLatin1(c.label));
    SilenceDetectionResult r;
    r.startFrame = 1845;
    EXPECT_EQ(r.timecodeLabel(), QStringLiteral("0:01:01:15"));
    r.frameRate = 23.976; // 24 frames to the timecode second, as the toolbar counts
    r.startFrame = 24 * 61 + 5;
    EXPECT_EQ(r.timecodeLabel(), QStringLiteral("0:01:01:05"));
    r.durationFrames = 45;
    r.frameRate = 30;
    EXPECT_EQ(SilenceResultChip(r).durationText(), QStringLiteral("1.5s"));
    r.durationFrames = 2;
    EXPECT_EQ(SilenceResultChip(r).durationText(), QStringLiteral("0.1s"));
}

class SilenceReviewPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        MediaAsset speech;
        speech.id = QStringLiteral("S");
        speech.filePath = speechWithPauses();
        speech.type = NLEMediaAssetType::audio;
        Timeline t = speechTimeline(speech.id, 300);
        Clip music = connected(QStringLiteral("music"), 100, 200, QStringLiteral("speech"), -1);
        music.type = NLEClipType::audio;
        t.connectedClips = {music};
        Project p = project({t});
        p.mediaAssets = {speech};
        store = makeStore(p);
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        ASSERT_TRUE(registry.hasFactory(QStringLiteral("showSilencePanel")));
        const PanelContext context{*store,
                                   clock,
                                   jobs,
                                   QStringLiteral("showSilencePanel"),
                                   [this] { ++closed; },
                                   [this] {
                                       return PanelApplyContext{*store, {}, {}, {}};
                                   },
                                   nullptr};
        panel.reset(qobject_cast<ORYNSilenceReviewPanel*>(registry.build(context)));
        ASSERT_NE(panel, nullptr);
        panel->resize(720, 100);
        panel->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->model().isScanning(); }, 600'000));
        panel->syncNow();
    }

    FakeScheduler clock;
    JobRegistry jobs{1};
    int closed = 0;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNSilenceReviewPanel> panel;
};

TEST_F(SilenceReviewPanel, ChipsCountsAndCleanUpAsOneStep)
{
    const QList<SilenceDetectionResult> results = panel->model().results();
    ASSERT_GE(results.size(), 2);
    EXPECT_EQ(store->analysis().silenceRegions().size(), results.size());
    EXPECT_EQ(panel->titleText(), QStringLiteral("Dialogue Cleanup \u2014 %1 silences detected").arg(results.size()));
    EXPECT_TRUE(panel->applyButton()->isEnabled());
    EXPECT_TRUE(panel->savedBadge()->isVisibleTo(panel.get()));

    // Keep every silence: nothing to clean up, the title still counts them.
    for (SilenceResultChip* chip : panel->chips())
        chip->click();
    panel->syncNow();
    EXPECT_FALSE(panel->applyButton()->isEnabled());
    EXPECT_FALSE(panel->savedBadge()->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->chips().size(), results.size());
    EXPECT_EQ(panel->chips()[0]->toolTip(), QStringLiteral("Click to remove this silence"));

    // Remove only the longest (the inserted pause).
    const auto longest = std::max_element(results.begin(), results.end(), [](const auto& a, const auto& b) {
        return a.durationFrames < b.durationFrames;
    });
    for (SilenceResultChip* chip : panel->chips())
        if (chip->result().id == longest->id)
            chip->click();
    panel->syncNow();
    ASSERT_TRUE(panel->applyButton()->isEnabled());
    const Timeline start = *store->currentTimeline();
    const qint64 before =
        start.primaryStoryline.last().timelineStartFrame + start.primaryStoryline.last().durationFrames;
    panel->applyButton()->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Clean Up Dialogue"));
    const Timeline after = *store->currentTimeline();
    const qint64 end = after.primaryStoryline.last().timelineStartFrame + after.primaryStoryline.last().durationFrames;
    EXPECT_EQ(before - end, longest->durationFrames);
    EXPECT_EQ(after.primaryStoryline.size(), longest->startFrame + longest->durationFrames < 300 ? 2 : 1);
    EXPECT_EQ(after.connectedClips.size(), 1) << "the connected music is kept";
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(EditorOverlayStore::of(*store).silenceResults().isEmpty());
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), start);
}

TEST_F(SilenceReviewPanel, Renders)
{
    renderToGallery(panel.get(), QStringLiteral("silence-review-strip"));
}

} // namespace
} // namespace oryn
