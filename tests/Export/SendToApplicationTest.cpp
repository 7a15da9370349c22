/*
 * Sends a small timeline to the different targets through SendToApplicationStore and reads the
 * written files back with the XML importer, a JSON parser and ffprobe. SetUp makes the queue and
 * the send store, open() builds the project, and sendAndWait() picks a target, starts the send and
 * runs the event loop until it has ended. An ended send may have failed, so tests then look at
 * lastSentPath() or errorMessage(). Opening and revealing files go to lambdas that note the path,
 * so no application is started. Some tests call HandoffBundle directly, where the time or a
 * cancellation has to be controlled.
 */
#include "Export/SendToApplicationStore.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/HandoffBundle.h"
#include "Export/TimelineXMLImporter.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/Json.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

using test::MediaFixtures;

// Sends of a real timeline: a storyline camera clip (1–2 s of a 4 s file with
// sound), a storyline audio clip (the first second of a 3 s WAV), a title, and a
// connected audio clip (2–3 s of the same WAV).
class SendToApplication : public test::StoreTest {
protected:
    void SetUp() override
    {
        // Comes first because the paths below are taken from m_dir.
        StoreTest::SetUp();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(u"queue"_s), registry);
        folder = m_dir->filePath(u"ORYN Handoffs"_s);
        makeSend();
    }
    void TearDown() override
    {
        // The send store was given the queue and the registry by reference, so it goes first; then
        // the queue, then the wait for jobs still running.
        send.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    void makeSend()
    {
        send = std::make_unique<SendToApplicationStore>(
            *queue, registry,
            [this](const QString& file) {
                opened << file;
                // Read when a send finishes, not when the store is made, so a test can change the
                // answer between two sends.
                return opens;
            },
            [this](const QString& file) { revealed << file; }, folder);
    }
    // Builds the project on media files made by the caller and replaces the store's project.
    // Positions are fixed in frames, so they match whole seconds at 30 fps alone: 30 frames at 25
    // fps last 1.2 s.
    void open(const QString& camera, const QString& wav, QSize frame = QSize(320, 180), double rate = 30)
    {
        Clip a = test::clip(u"A"_s, 0, 30);
        a.assetId = u"camera"_s;
        a.sourceInFrame = 30;
        a.sourceOutFrame = 60;
        Clip b = test::clip(u"B"_s, 30, 30, NLEClipType::audio);
        b.assetId = u"wav"_s;
        // Gives this clip a role of its own, so the manifest test can tell a role taken from the
        // clip from the "dialogue" that A and C get without one.
        b.editDetails().semanticRole = u"music"_s;
        Clip t = test::clip(u"T"_s, 60, 30, NLEClipType::title);
        // Starts at frame 10 and runs past the end of A at 30, so it overlaps A and B and a range
        // can cut it apart from them.
        Clip c = test::connected(u"C"_s, 10, 30, u"A"_s, -1);
        c.type = NLEClipType::audio;
        c.assetId = u"wav"_s;
        c.sourceInFrame = 60;
        c.sourceOutFrame = 90;
        Project p = test::project({test::timeline(u"T1"_s, {a, b, t}, {c})});
        // The space and the slash make the name unfit for a file as it stands, so the safe form of
        // it shows in the paths.
        p.name = u"My Show/Ep 1"_s;
        p.width = frame.width();
        p.height = frame.height();
        p.frameRate = rate;
        // The rate is held by the project and by the timeline, and the two are kept equal here.
        p.timelines.first().frameRate = rate;
        MediaAsset cam;
        cam.id = u"camera"_s;
        cam.name = u"camera"_s;
        cam.filePath = camera;
        MediaAsset sound;
        sound.id = u"wav"_s;
        sound.name = u"wav"_s;
        sound.type = NLEMediaAssetType::audio;
        sound.filePath = wav;
        p.mediaAssets = {cam, sound};
        store = makeStore(p);
    }
    // True means that the send is over, not that it worked. A send refused at once also returns
    // true, so callers check the path or the error as well.
    bool sendAndWait(SendToApp target)
    {
        send->setSelectedApp(target);
        // Notes the target's raw value and the file, so a test sees whether completion was
        // reported and with what.
        send->send(*store, [this](SendToApp app, const QString& file) { completed << rawValue(app) + u' ' + file; });
        return QTest::qWaitFor([&] { return !send->isSending(); }, 600'000);
    }
    // A file that cannot be opened or parsed gives an empty Json, so the failure shows in the
    // caller's checks.
    static Json readJson(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        auto parsed = parseJson(file.readAll());
        return parsed ? *parsed : Json();
    }
    // Looks at the first audio stream unless told otherwise; a movie's picture needs "v:0".
    // Several requested entries come back one to a line.
    static QString probe(const QString& file, const char* entries, const char* stream = "a:0")
    {
        return MediaFixtures::ffprobe(file, QString::fromLatin1(entries),
                                      {u"-select_streams"_s, QString::fromLatin1(stream)});
    }

    // Declared before the queue and the send store that refer to it, so it is destroyed after
    // them.
    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<SendToApplicationStore> send;
    QString folder;
    // What the fake opener answers; false stands for no application taking the file.
    bool opens = true;
    QStringList opened;
    QStringList revealed;
    QStringList completed;
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(SendToApplication, SendsThatCannotStartSayWhyAndWriteNothing)
{
    // A project with no timeline at all, a different refusal from the empty timeline further down.
    store = makeStore(test::project({}));
    ASSERT_TRUE(sendAndWait(SendToApp::vfxCompositor));
    EXPECT_EQ(send->errorMessage(), u"No timeline available — open a project first."_s);

    // Its parent id belongs to no clip, and the storyline is empty.
    Clip lone = test::connected(u"C"_s, 0, 30, u"X"_s);
    store = makeStore(test::project({test::timeline(u"T1"_s, {}, {lone})}));
    ASSERT_TRUE(sendAndWait(SendToApp::vfxCompositor));
    EXPECT_EQ(send->errorMessage(), u"Timeline is empty — add clips before sending."_s)
        << "connected clips alone do not count";
    EXPECT_EQ(send->sendProgress(), 0);
    EXPECT_FALSE(send->lastSentPath());
    EXPECT_TRUE(completed.isEmpty());
    // Even the parent folder is missing, so the refusal came before anything was written.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(SendToApplication, AnAudioTargetGetsTheDocumentTheManifestAndEveryClipsSoundWithHandles)
{
    // Four seconds of picture with a tone, and below it a WAV of three seconds at 48 kHz. These
    // lengths decide where the handles are clamped.
    const QString camera = fixtures.colourToneMp4(u"blue"_s, 440, 4);
    const QString wav = fixtures.sineWav(48000 * 3);
    // An empty path means that the media could not be made, and the checks further down would then
    // fail for the wrong reason.
    ASSERT_FALSE(camera.isEmpty());
    ASSERT_FALSE(wav.isEmpty());
    open(camera, wav);
    ASSERT_TRUE(sendAndWait(SendToApp::audioDAW));
    ASSERT_TRUE(send->lastSentPath()) << send->errorMessage().value_or(QString()).toStdString();
    const QString main = *send->lastSentPath();
    const QFileInfo mainInfo(main);
    // Spaces become underscores and the slash a dash; the time stamp follows the last underscore.
    EXPECT_TRUE(mainInfo.fileName().startsWith(u"My_Show-Ep_1_"_s)) << main.toStdString();
    EXPECT_TRUE(main.endsWith(u".orynxml"_s));
    // Going up twice shows that the document lies in a folder of its own directly inside the
    // hand-off folder.
    EXPECT_EQ(QFileInfo(mainInfo.absolutePath()).absolutePath(), QDir(folder).absolutePath());
    EXPECT_EQ(send->sendProgress(), 1.0);
    EXPECT_EQ(opened, QStringList{main});
    // The fake opener took the file, so it need not be shown in its folder as well.
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_EQ(completed, QStringList{u"Pro Audio DAW (Mix) "_s + main});

    // The document reads back with the storyline's clips and times.
    QFile xml(main);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const auto imported = TimelineXMLImporter::importXML(xml.readAll());
    ASSERT_TRUE(imported);
    QList<std::pair<qint64, qint64>> spans;
    for (const Clip& clip : imported->timeline.primaryStoryline)
        spans.append({clip.timelineStartFrame, clip.durationFrames});
    // The title is in the document too, at 60. The connected clip is not in this list, which
    // covers the storyline.
    EXPECT_EQ(spans, (QList<std::pair<qint64, qint64>>{{0, 30}, {30, 30}, {60, 30}}));

    // The manifest has the document's base name with another ending and lies beside it.
    const Json manifest = readJson(mainInfo.absolutePath() + u'/' + mainInfo.completeBaseName() + u".orynomf.json"_s);
    ASSERT_TRUE(manifest.is_object());
    EXPECT_EQ(manifest.value("type", std::string()), "oryn.audio.manifest.v1");
    ASSERT_EQ(manifest["clips"].size(), 3u) << "the camera clip's sound, the audio clip and the connected one";
    // Handles add one second on either side where the file has it. A uses 1–2 s of 4 s and gets
    // 0–3 s. B uses 0–1 s of 3 s and has no room before, so 0–2 s. C uses 2–3 s of the same file
    // and has none after, so 1–3 s.
    struct Expected {
        const char* id;
        const char* role;
        double seconds; // range with handles, clamped at the file's ends
    } expected[] = {{"A", "dialogue", 3.0}, {"B", "music", 2.0}, {"C", "dialogue", 2.0}};
    for (size_t i = 0; i < 3; ++i) {
        const Json& clip = manifest["clips"][i];
        EXPECT_EQ(clip.value("id", std::string()), expected[i].id);
        EXPECT_EQ(clip.value("role", std::string()), expected[i].role);
        // The manifest names its sound files relative to the folder it is in.
        const QString wavFile = mainInfo.absolutePath() + u'/' + QString::fromStdString(clip.value("audioFile", ""));
        // 24-bit PCM at 48 kHz, also for the sound taken out of the camera's MP4.
        EXPECT_EQ(probe(wavFile, "stream=codec_name,sample_rate"), u"pcm_s24le\n48000"_s) << wavFile.toStdString();
        EXPECT_NEAR(probe(wavFile, "format=duration").toDouble(), expected[i].seconds, 0.01) << expected[i].id;
    }
    // The fallback of -1 makes a missing key fail; a fallback of 0 would let it pass as clamped.
    EXPECT_NEAR(manifest["clips"][1].value("handleBeforeSeconds", -1.0), 0.0, 1e-9) << "clamped at the file's start";
    EXPECT_NEAR(manifest["clips"][2].value("handleAfterSeconds", -1.0), 0.0, 1e-9) << "clamped at the file's end";
}

TEST_F(SendToApplication, TheMotionProjectHasTheProjectsFrameSizeAndRate)
{
    const QString camera = fixtures.colourToneMp4(u"blue"_s, 440, 4);
    const QString wav = fixtures.sineWav(48000 * 3);
    struct Case {
        QSize frame;
        double rate;
        // What the motion file must state, which differs from the frame where the project has no
        // size.
        QSize written;
    } cases[] = {
        {QSize(1080, 1920), 25, QSize(1080, 1920)},
        {QSize(3840, 2160), 23.976, QSize(3840, 2160)},
        // A project without a size of its own gets the sequence default.
        {QSize(0, 0), 30, QSize(1920, 1080)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width());
        // Replaces the project but not the send store, so the same store serves the sends one
        // after another.
        open(camera, wav, c.frame, c.rate);
        ASSERT_TRUE(sendAndWait(SendToApp::motionGraphics));
        ASSERT_TRUE(send->lastSentPath()) << send->errorMessage().value_or(QString()).toStdString();
        const Json motion = readJson(*send->lastSentPath());
        EXPECT_EQ(motion["resolution"].value("w", 0), c.written.width());
        EXPECT_EQ(motion["resolution"].value("h", 0), c.written.height());
        // The rate is written as the project's decimal number, 23.976, while the timeline document
        // states it as a fraction.
        EXPECT_DOUBLE_EQ(motion.value("frameRate", 0.0), c.rate);
    }
}

// The frame size and rate every file of a hand-off states, from the project.
class HandoffSize : public SendToApplication {
protected:
    // Gives the attributes of the first "format" element, or none if there is no such element or
    // the file cannot be opened.
    static QXmlStreamAttributes formatOf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QXmlStreamReader xml(&file);
        // readNextStartElement() returns false at an end tag, so the second condition keeps the
        // loop going into later siblings until the document ends. Stopping at the first false
        // would miss a format that follows a closed element.
        while (xml.readNextStartElement() || !xml.atEnd())
            if (xml.isStartElement() && xml.name() == u"format")
                return xml.attributes();
        return {};
    }
};

TEST_F(HandoffSize, TheTimelineDocumentStatesTheProjectsSizeAndRate)
{
    const QString camera = fixtures.colourToneMp4(u"blue"_s, 440, 4);
    const QString wav = fixtures.sineWav(48000 * 3);
    struct Case {
        QSize frame;
        double rate;
        SendToApp target;
        /// The format's name; empty for a size no named format has.
        QString name;
        // The length of one frame as a fraction of a second. 29.97 stands for 30000/1001, so a
        // frame lasts 1001/30000 s, which no rounded decimal gives exactly.
        QString frameDuration;
    } cases[] = {
        {QSize(1280, 720), 25, SendToApp::colorAndGrading, u"FFVideoFormat720p25"_s, u"1/25s"_s},
        {QSize(2560, 1440), 29.97, SendToApp::vfxCompositor, QString(), u"1001/30000s"_s},
        {QSize(320, 180), 50, SendToApp::audioDAW, QString(), u"1/50s"_s},
        {QSize(3840, 2160), 23.976, SendToApp::postProductionDAW, u"FFVideoFormat4Kp2398"_s, u"1001/24000s"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width());
        open(camera, wav, c.frame, c.rate);
        // The four cases use four different targets, so the format is checked in the document of
        // each of them.
        ASSERT_TRUE(sendAndWait(c.target));
        ASSERT_TRUE(send->lastSentPath()) << send->errorMessage().value_or(QString()).toStdString();
        const QXmlStreamAttributes format = formatOf(*send->lastSentPath());
        EXPECT_EQ(format.value(u"width"_s).toString(), QString::number(c.frame.width()));
        EXPECT_EQ(format.value(u"height"_s).toString(), QString::number(c.frame.height()));
        EXPECT_EQ(format.value(u"frameDuration"_s).toString(), c.frameDuration);
        // A missing attribute also reads as an empty string, so the next check alone could not
        // tell a missing name from an empty one.
        EXPECT_EQ(format.hasAttribute(u"name"_s), !c.name.isEmpty());
        EXPECT_EQ(format.value(u"name"_s).toString(), c.name);

        // Read back, the document's sequence has the project's rate.
        QFile file(*send->lastSentPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto imported = TimelineXMLImporter::importXML(file.readAll());
        ASSERT_TRUE(imported.has_value());
        // The rate comes back from the fraction: 30000/1001 is 29.97003, not 29.97, hence the
        // tolerance.
        EXPECT_NEAR(imported->timeline.frameRate, c.rate, 1e-3);
    }
}

TEST_F(SendToApplication, EachTargetWritesWhatItsCardSays)
{
    open(fixtures.colourToneMp4(u"blue"_s, 440, 4), fixtures.sineWav(48000 * 3));
    ASSERT_TRUE(sendAndWait(SendToApp::motionGraphics));
    const Json motion = readJson(*send->lastSentPath());
    EXPECT_EQ(motion.value("type", std::string()), "oryn.motion.project.v1");
    // The name inside the file is the project's own; the changed form is for file and folder
    // names.
    EXPECT_EQ(motion.value("projectName", std::string()), "My Show/Ep 1");
    // A, B and the title make three tracks, and the connected clip C is left out.
    ASSERT_EQ(motion["tracks"].size(), 3u) << "storyline clips only";
    EXPECT_EQ(motion["tracks"][2].value("type", std::string()), "title");

    send->setRenderBeforeSend(true);
    send->setRenderQuality(u"ProRes 4444"_s);
    // From here on no application takes the file, so the next send has to reveal it.
    opens = false;
    ASSERT_TRUE(sendAndWait(SendToApp::encoderWorkflow));
    ASSERT_TRUE(send->lastSentPath()) << send->errorMessage().value_or(QString()).toStdString();
    const Json job = readJson(*send->lastSentPath());
    EXPECT_EQ(job.value("renderQuality", std::string()), "ProRes 4444");
    EXPECT_TRUE(job.value("renderBeforeSend", false));
    EXPECT_EQ(job.value("clipCount", 0), 3);
    // The job names its movie relative to its own folder.
    const QString movie = QFileInfo(*send->lastSentPath()).absolutePath() + u'/'
        + QString::fromStdString(job.value("sourceMovie", std::string()));
    // Checks that the chosen quality reached the encoder and was not just copied into the job
    // file.
    EXPECT_EQ(probe(movie, "stream=codec_name,profile", "v:0"), u"prores\n4444"_s);
    EXPECT_EQ(revealed, QStringList{*send->lastSentPath()}) << "no application opened it: it is shown instead";
    EXPECT_TRUE(queue->jobs().isEmpty()) << "the render's job is gone once its file is in the hand-off";

    // Rendering before the send is still switched on, yet this target gets no movie.
    ASSERT_TRUE(sendAndWait(SendToApp::vfxCompositor));
    const QStringList files = QDir(QFileInfo(*send->lastSentPath()).absolutePath()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 1) << "the compositor gets the document alone";
    // One per send, including those whose file was revealed instead of opened.
    EXPECT_EQ(completed.size(), 3);
}

TEST_F(SendToApplication, TheScopeNarrowsWhatTheHandOffHolds)
{
    open(fixtures.colourToneMp4(u"blue"_s, 440, 4), fixtures.sineWav(48000 * 3));
    // Reads the last document back. It uses EXPECT because ASSERT returns without a value and
    // cannot be used in a lambda that returns a Timeline; a failed import gives an empty one.
    const auto document = [&] {
        QFile xml(*send->lastSentPath());
        EXPECT_TRUE(xml.open(QIODevice::ReadOnly));
        auto imported = TimelineXMLImporter::importXML(xml.readAll());
        EXPECT_TRUE(imported);
        return imported ? imported->timeline : Timeline{};
    };
    using Spans = QList<std::pair<qint64, qint64>>;
    // Reduces clips to their start and length, in frames, for the comparisons below.
    const auto spansOf = [](const ClipList& clips) {
        Spans out;
        for (const Clip& c : clips)
            out.append({c.timelineStartFrame, c.durationFrames});
        return out;
    };

    // Between the marks: the camera clip's second half and the audio clip's first.
    store->seek(15);
    store->setInPoint();
    store->seek(45);
    store->setOutPoint();
    send->setScope(SendScope::selection);
    ASSERT_TRUE(sendAndWait(SendToApp::audioDAW));
    ASSERT_TRUE(send->lastSentPath()) << send->errorMessage().value_or(QString()).toStdString();
    // The range is frames 15 to 45. A keeps 15 to 30 and B keeps 30 to 45, and both move back by
    // 15.
    EXPECT_EQ(spansOf(document().primaryStoryline), (Spans{{0, 15}, {15, 15}}));
    const QFileInfo main(*send->lastSentPath());
    const Json manifest = readJson(main.absolutePath() + u'/' + main.completeBaseName() + u".orynomf.json"_s);
    // The title starts at 60, outside the range. C runs from 10 to 40 and keeps 15 to 40.
    ASSERT_EQ(manifest["clips"].size(), 3u) << "camera, audio and the connected clip, each cut";
    // A's source starts at 30 and the cut takes off 15 frames.
    EXPECT_EQ(manifest["clips"][0].value("sourceInFrame", -1), 45) << "the camera clip from its frame 45";
    // Its render shows the range alone.
    send->setRenderBeforeSend(true);
    ASSERT_TRUE(sendAndWait(SendToApp::encoderWorkflow));
    ASSERT_TRUE(send->lastSentPath()) << send->errorMessage().value_or(QString()).toStdString();
    const QString movie = QFileInfo(*send->lastSentPath()).absolutePath() + u'/'
        + QString::fromStdString(readJson(*send->lastSentPath()).value("sourceMovie", std::string()));
    // 30 frames at the timeline's 30 fps last 1 s, where the whole timeline would last 3 s. The
    // tolerance is a little over one frame, 0.033 s.
    EXPECT_NEAR(probe(movie, "format=duration", "v:0").toDouble(), 30.0 / store->currentTimeline()->frameRate, 0.04);
    // Switched off again so that the next sends do not render.
    send->setRenderBeforeSend(false);

    // The selected clip alone, from frame 0; no marks needed.
    store->clearInPoint();
    store->clearOutPoint();
    store->setSelectedClipIDs({u"B"_s});
    send->setScope(SendScope::selectedClip);
    ASSERT_TRUE(sendAndWait(SendToApp::audioDAW));
    // B moves from frame 30 to 0 and keeps its full length.
    EXPECT_EQ(spansOf(document().primaryStoryline), (Spans{{0, 30}}));

    // Sound only: the title goes, the camera clip is sent as its sound; no render.
    send->setScope(SendScope::audioOnly);
    // Asks for a render on purpose, to show that a sound-only send does without one.
    send->setRenderBeforeSend(true);
    ASSERT_TRUE(sendAndWait(SendToApp::encoderWorkflow));
    ASSERT_TRUE(send->lastSentPath()) << send->errorMessage().value_or(QString()).toStdString();
    const Json job = readJson(*send->lastSentPath());
    // A and B are counted. The title has no sound, and the connected clip is not part of the
    // count, as in the full send, where it is 3.
    EXPECT_EQ(job.value("clipCount", 0), 2);
    // The fallback is true, so a missing key fails the check.
    EXPECT_FALSE(job.value("renderBeforeSend", true));
    EXPECT_TRUE(queue->jobs().isEmpty());

    // Nothing to send says why.
    store->setSelectedClipIDs({});
    send->setScope(SendScope::selectedClip);
    ASSERT_TRUE(sendAndWait(SendToApp::audioDAW));
    EXPECT_EQ(send->errorMessage(), u"Select a clip to send."_s);
}

TEST_F(SendToApplication, SendsInOneSecondGetTheirOwnFoldersAndAStoppedSendLeavesNothing)
{
    open(fixtures.colourToneMp4(u"blue"_s, 440, 4), fixtures.sineWav(48000 * 3));
    // Written without the send store, so the time is fixed and the context can be cancelled from
    // the test.
    HandoffBundleRequest request;
    request.target = SendToApp::vfxCompositor;
    request.xml = u"<fcpxml/>"_s;
    request.projectName = u"Trip"_s;
    request.timeline = *store->currentTimeline();
    request.folder = folder;
    // The same moment for both writes, so both ask for the same folder name and the second has to
    // take another.
    request.now = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5), Qt::UTC);
    const auto first = HandoffBundle::write(request);
    const auto second = HandoffBundle::write(request);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(QFileInfo(*first).absolutePath(), QDir(folder).filePath(u"Trip_2026-03-01T09-30-05Z"_s));
    // The second write adds a number after a space and leaves the first hand-off as it was.
    EXPECT_EQ(QFileInfo(*second).absolutePath(), QDir(folder).filePath(u"Trip_2026-03-01T09-30-05Z 2"_s));

    // Stopped after its first sound file: no bundle, no temporary folder.
    request.target = SendToApp::postProductionDAW;
    // This target extracts sound, so it needs the assets to find the files behind the clips.
    for (const MediaAsset& asset : store->mediaAssets())
        request.assets.insert(asset.id, asset);
    auto context = std::make_shared<JobContext>();
    // The listener holds a plain pointer. A shared one stored inside the context would keep the
    // context alive for good.
    context->setProgressListener([context = context.get()] {
        // Cancels at the first progress above zero, when part of the work is already on disk and
        // has to be removed.
        if (context->progress() > 0)
            context->cancel();
    });
    const auto stopped = HandoffBundle::write(request, context.get());
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), u"Cancelled"_s);
    // The two folders of the earlier writes are still the only entries. Hidden ones are listed
    // too, so a leftover temporary folder with a leading dot would be counted.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);

    // A folder that cannot be made fails the send with the reason.
    QFile blocker(m_dir->filePath(u"blocked"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a plain file, so the folder cannot be created whatever the user's
    // rights are.
    request.folder = blocker.fileName() + u"/ORYN Handoffs"_s;
    const auto refused = HandoffBundle::write(request);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains(u"cannot be made"_s)) << refused.error().toStdString();
}

TEST_F(SendToApplication, RendersOfSendsFromAnEarlierRunAreCancelledAtLaunch)
{
    RenderQueueJob render;
    render.kind = RenderJobKind::handoffRender;
    render.name = u"Hand-off Render — Trip"_s;
    // The fixture does not start the queue, so both jobs are still waiting when the clean-up runs.
    const QString orphan = queue->add(render);
    RenderQueueJob cut;
    cut.name = u"Cut"_s;
    const QString other = queue->add(cut);
    // A static call on the queue alone: jobs are picked by their kind, so no send store has to
    // know them.
    SendToApplicationStore::cancelOrphanedRenders(*queue);
    EXPECT_EQ(queue->job(orphan)->state, RenderJobState::cancelled);
    EXPECT_EQ(queue->job(other)->state, RenderJobState::queued) << "other jobs are left alone";
}

// In the second row the slashes become dashes and the leading dots go, so "../../etc" cannot climb
// out of the folder. Control characters are dropped, and a name with nothing left becomes
// "Untitled".
TEST_F(SendToApplication, NamesTable)
{
    const std::pair<QString, QString> names[] = {
        {u"My Show/Ep 1"_s, u"My_Show-Ep_1"_s},
        {u"../../etc"_s, u"-..-etc"_s},
        {u"a\tb\nc"_s, u"abc"_s},
        {u""_s, u"Untitled"_s},
        {u"..."_s, u"Untitled"_s},
    };
    for (const auto& [name, safe] : names)
        EXPECT_EQ(HandoffBundle::safeProjectName(name), safe) << name.toStdString();
    // The time of day is written with dashes, since a colon is not allowed in file names on some
    // systems.
    EXPECT_EQ(HandoffBundle::timeStamp(QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5), Qt::UTC)),
              u"2026-03-01T09-30-05Z"_s);
}

} // namespace
} // namespace oryn
