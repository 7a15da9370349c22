// Words the transcript engine recognised are found by the universal search, from
// a real recognition of generated speech.

#include "App/HubFeatures/UniversalSearchIndex.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Captions/TranscriptStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QSet>

#include <QTest>
#include <algorithm>

#include <gtest/gtest.h>

using namespace oryn;
using namespace Qt::StringLiterals;

namespace {

Project speechProject(const QString& speech)
{
    MediaAsset asset;
    asset.id = u"speech"_s;
    asset.name = u"Voice memo"_s;
    asset.filePath = speech;
    asset.type = NLEMediaAssetType::audio;
    asset.durationFrames = 120;
    Clip clip;
    clip.id = u"c1"_s;
    clip.name = u"Voice"_s;
    clip.type = NLEClipType::audio;
    clip.assetId = asset.id;
    clip.timelineStartFrame = 30;
    clip.durationFrames = 120;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = 120;
    Timeline timeline;
    timeline.id = u"t1"_s;
    timeline.name = u"Main"_s;
    timeline.frameRate = 30;
    timeline.durationFrames = 150;
    timeline.primaryStoryline.append(clip);
    Project project;
    project.id = u"p1"_s;
    project.name = u"Search"_s;
    project.mediaAssets.append(asset);
    project.timelines.append(timeline);
    return project;
}

TEST(TranscriptSearch, EveryRecognisedWordIsFoundAndJumpsToWhereItIsSaid)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString speech = fixtures.make(u"transcript_store_speech_v1.wav"_s, [](const QString& out) {
        return test::MediaFixtures::run(
            u"flite"_s, {u"-voice"_s, u"slt"_s, u"-t"_s, u"the weather today is very nice and warm"_s, u"-o"_s, out});
    });
    ASSERT_FALSE(speech.isEmpty());
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(u"defaults.ini"_s));
    EditorStore store(speechProject(speech), &defaults);
    store.setSelectedTimelineID(u"t1"_s);
    UniversalSearchIndex index(store);
    ASSERT_TRUE(index.search(u"weather"_s).isEmpty());
    const int buildsBefore = index.buildCount();

    // The window's transcribe command (the inspector's button and the transcript
    // panel both run it); nothing is written into the document.
    const std::optional<Timeline> timeline = store.currentTimeline();
    TranscriptStore& transcript = TranscriptStore::of(store);
    transcript.transcribe(timeline->primaryStoryline.toList(), store.project()->mediaAssets, timeline->frameRate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !transcript.isTranscribing(); }, 600'000));
    ASSERT_FALSE(transcript.transcriptError()) << transcript.transcriptError()->toStdString();
    const QList<TranscriptWord> heard = store.analysis().transcriptWords();
    ASSERT_GE(heard.size(), 3);
    EXPECT_FALSE(store.currentTimeline()->transcript) << "recognising is no edit of the document";

    QSet<QString> distinct;
    for (const TranscriptWord& word : heard) {
        SCOPED_TRACE(word.word.toStdString());
        const QList<UniversalSearchHit> found = index.search(word.word);
        const auto hit = std::find_if(found.cbegin(), found.cend(), [&](const UniversalSearchHit& h) {
            return h.category == UniversalSearchHit::Category::transcript
                && h.title.compare(word.word, Qt::CaseInsensitive) == 0;
        });
        ASSERT_NE(hit, found.cend());
        const auto* jump = std::get_if<UniversalSearchHit::JumpToFrame>(&hit->payload);
        ASSERT_NE(jump, nullptr);
        // The first time the word is said, inside the clip on the timeline.
        EXPECT_GE(jump->frame, 30);
        EXPECT_LT(jump->frame, 150);
        distinct.insert(word.word.toLower());
    }
    EXPECT_GT(index.buildCount(), buildsBefore);
    qsizetype transcriptHits = 0;
    for (const UniversalSearchHit& hit : index.hits())
        transcriptHits += hit.category == UniversalSearchHit::Category::transcript;
    EXPECT_EQ(transcriptHits, distinct.size()) << "one hit per distinct word";

    // A new run that hears nothing takes the words out of the search again.
    store.analysis().setTranscriptWords({});
    for (const UniversalSearchHit& hit : index.hits())
        EXPECT_NE(hit.category, UniversalSearchHit::Category::transcript) << hit.title.toStdString();
}

} // namespace
