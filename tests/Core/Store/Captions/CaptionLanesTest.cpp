/*
 * Checks caption lanes from saved JSON to the exported picture. A layer with caption-role clips
 * shows up as a lane, and its settings are kept in the timeline's captionLanes. The lanes model
 * acts on the selected lane, writes its edits to the store as named undo steps, and its counts
 * follow undo and redo. File imports finish later with importFinished, which a test must wait for
 * before it reads the status or the timeline. Burn-in settings are followed into subtitle cues and
 * export overlays, and cues without an end into CaptionClipLayout.
 */
#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Core/Store/Captions/CaptionLanesModel.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QFile>
#include <QSignalSpy>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

// Builds a title clip whose caption role makes its layer count as a lane. The text falls back to
// the id, so tests can tell a drawn cue by its clip id. Start and duration are in frames, and the
// clip is connected at its own start.
Clip caption(const QString& id, qint64 start, qint64 duration, qint64 layer, const QString& text = {})
{
    Clip c = clip(id, start, duration, NLEClipType::title);
    c.layerIndex = layer;
    c.connectionFrame = start;
    c.editDetails().semanticRole = u"caption"_s;
    c.editDetails().titleText = text.isEmpty() ? id : text;
    return c;
}

// Layer 3 holds a at 0–30 and b at 60–90, layer 5 holds es1 at 10–50, and broll on layer 4 has no
// caption role. Only layer 5 has stored settings, so layer 3 shows what a lane gets by default.
// The storyline is 300 frames long, 10 seconds at 30 fps.
Timeline lanesTimeline()
{
    Timeline t = timeline(u"T"_s, {clip(u"V"_s, 0, 300)},
                          {caption(u"a"_s, 0, 30, 3), caption(u"b"_s, 60, 30, 3), caption(u"es1"_s, 10, 40, 5),
                           connected(u"broll"_s, 0, 90, u"V"_s, 4)});
    CaptionLane spanish;
    spanish.layerIndex = 5;
    spanish.role = u"Spanish"_s;
    spanish.language = u"es"_s;
    spanish.format = CaptionFormat::vtt;
    spanish.burnIn = false;
    t.captionLanes = QList<CaptionLane>{spanish};
    return t;
}

class CaptionLanes : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({lanesTimeline()}));
        model = std::make_unique<CaptionLanesModel>(*store, jobs);
    }
    // Returns a copy, so a test can hold one state and compare it with a later one.
    Timeline now() const { return *store->currentTimeline(); }
    // The emptiness check comes first because last() must not be called on an empty list.
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    // Members are destroyed in reverse order, so the model goes before the store and the job
    // registry it was built on. Keep it declared last.
    JobRegistry jobs;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<CaptionLanesModel> model;
};

TEST(CaptionLanesCodec, OldTimelinesLoadAndWriteBackUnchangedAndLanesRoundTrip)
{
    Timeline old = timeline(u"T"_s, {clip(u"V"_s, 0, 30)});
    const Json oldJson = toJson(old);
    // Without lanes the key is absent, not null or an empty list. That is what lets a timeline
    // saved before it had lanes write back the same JSON.
    EXPECT_FALSE(oldJson.contains("captionLanes"));
    Timeline read;
    ASSERT_TRUE(fromJson(oldJson, read));
    EXPECT_FALSE(read.captionLanes.has_value());
    EXPECT_EQ(toJson(read), oldJson);

    const Timeline withLanes = lanesTimeline();
    Timeline back;
    ASSERT_TRUE(fromJson(toJson(withLanes), back));
    EXPECT_EQ(back, withLanes);

    // Read tolerantly: a lane list that is not one is none; a lane with an unknown
    // format keeps its other settings and the default format.
    const struct {
        const char* name;
        Json value;
        std::optional<QList<CaptionLane>> expected;
    } cases[] = {
        {"not a list", Json("lanes"), std::nullopt},
        {"lane without a layer", Json::array({Json::object({{"role", "x"}})}), std::nullopt},
        {"unknown format",
         Json::array({Json::object({{"layerIndex", 4}, {"role", "CC"}, {"format", "srt"}, {"burnIn", false}})}),
         QList<CaptionLane>{CaptionLane{4, u"CC"_s, {}, CaptionFormat::srt, true, false}}},
    };
    for (const auto& c : cases) {
        // Only the captionLanes value varies. The rest is a valid timeline, so it has to load
        // whatever the lane list holds.
        Json j = oldJson;
        j["captionLanes"] = c.value;
        Timeline t;
        ASSERT_TRUE(fromJson(j, t)) << c.name;
        // A lane without a layerIndex is dropped, and a list left with no lane reads as nullopt,
        // not as an empty list.
        EXPECT_EQ(t.captionLanes, c.expected) << c.name;
        EXPECT_EQ(t.primaryStoryline.size(), 1) << c.name;
    }
}

TEST_F(CaptionLanes, LanesAreTheTimelinesCaptionLayersWithCountsFromTheirClips)
{
    const QList<CaptionLane> lanes = model->lanes();
    ASSERT_EQ(lanes.size(), 2) << "the b-roll layer holds no caption";
    EXPECT_EQ(lanes[0].layerIndex, 3);
    // Lane 3 has no stored settings, so the role Captions and burn-in switched on are defaults.
    EXPECT_EQ(lanes[0].role, u"Captions"_s);
    EXPECT_TRUE(lanes[0].burnIn);
    EXPECT_EQ(lanes[1].role, u"Spanish"_s);
    EXPECT_EQ(lanes[1].format, CaptionFormat::vtt);
    EXPECT_EQ(model->count(3), 2);
    EXPECT_EQ(model->count(5), 1);
    EXPECT_EQ(model->selectedLane(), 3) << "the first lane is picked when the panel opens";
    QStringList shown;
    // Entries are those of the selected lane, so es1 on lane 5 is not among them.
    for (const CaptionEntry& e : model->visibleEntries())
        shown.append(e.id);
    EXPECT_EQ(shown, (QStringList{u"a"_s, u"b"_s}));
}

TEST_F(CaptionLanes, AddNudgeAndDeleteAreNamedUndoableStepsAndCountsFollow)
{
    const Timeline initial = now();
    model->addEntry();
    EXPECT_EQ(lastStep(), u"Add Caption"_s);
    EXPECT_EQ(model->status(), u"Caption added"_s);
    ASSERT_EQ(model->count(3), 3);
    const CaptionEntry added = model->visibleEntries().last();
    EXPECT_EQ(added.startFrame, 90 + 15) << "half a second after the lane's last end at 30 fps";
    // A new caption lasts 90 frames, three seconds at 30 fps, so it runs from 105 to 195.
    EXPECT_EQ(added.endFrame, 105 + 90);
    EXPECT_EQ(added.text, u"New caption"_s);
    EXPECT_EQ(model->selectedEntry(), added.id);

    model->nudge(added.id, 1);
    EXPECT_EQ(lastStep(), u"Nudge Caption"_s);
    EXPECT_EQ(model->status(), u"Nudged +1 fr"_s);
    EXPECT_EQ(model->visibleEntries().last().startFrame, 106);

    // Refused moves change nothing: before frame 0, into a neighbour, an unknown id.
    const qsizetype steps = store->undoStack().size();
    const Timeline before = now();
    model->nudge(u"a"_s, -1);
    // A shift of 31 is the smallest that collides: a would run 31–61, one frame into b, which
    // starts at 60. After a shift of 30 it would end just where b begins.
    model->nudge(u"a"_s, 31);
    model->deleteEntry(u"no-such-caption"_s);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(store->undoStack().size(), steps);
    EXPECT_EQ(model->count(3), 3) << "deleting an unknown id leaves the count alone";
    // The status comes from the last of the three refused calls, the delete.
    EXPECT_EQ(model->status(), u"That caption is no longer in the timeline."_s);

    model->deleteEntry(added.id);
    EXPECT_EQ(lastStep(), u"Delete Caption"_s);
    EXPECT_FALSE(model->selectedEntry().has_value());
    EXPECT_EQ(model->count(3), 2);

    // Undo walks back through the delete, the nudge and the add. The count alone would not show
    // the nudge being undone, so the whole timeline is compared with the copy taken at the start.
    store->undo();
    EXPECT_EQ(model->count(3), 3);
    store->undo();
    store->undo();
    EXPECT_EQ(model->count(3), 2);
    EXPECT_EQ(now(), initial);
    store->redo();
    EXPECT_EQ(model->count(3), 3);
}

TEST_F(CaptionLanes, BurnInPerLaneSteersWhatIsDrawnOverThePicture)
{
    // Reads the cues afresh from the store on each call, so it shows the effect of the edit just
    // made.
    const auto drawn = [&] {
        QStringList texts;
        for (const SubtitleCue& cue : SubtitleClips::cues(now()))
            texts.append(cue.text);
        return texts;
    };
    EXPECT_EQ(drawn(), (QStringList{u"a"_s, u"b"_s})) << "the Spanish lane is set not to burn";
    // This acts on the selected lane, which is 3. With Spanish already off, nothing is left to
    // draw.
    model->setBurnIn(false);
    EXPECT_EQ(lastStep(), u"Caption Lane Settings"_s);
    EXPECT_TRUE(drawn().isEmpty());
    model->selectLane(5);
    model->setBurnIn(true);
    EXPECT_EQ(drawn(), QStringList{u"es1"_s});
    const qsizetype steps = store->undoStack().size();
    model->setBurnIn(true);
    EXPECT_EQ(store->undoStack().size(), steps) << "setting what is set records nothing";
    // Two undos are enough because the repeated switch recorded no step: the first turns lane 5
    // off again, the second turns lane 3 back on.
    store->undo();
    store->undo();
    EXPECT_EQ(drawn(), (QStringList{u"a"_s, u"b"_s}));
}

TEST_F(CaptionLanes, TheExportsBurnSwitchAndEachLanesBurnInDecideWhetherCaptionsAreDrawn)
{
    // Builds a whole export request and looks for the subtitle overlay by name, so the result
    // covers the path from the lane settings to the render graph.
    const auto drawsSubtitles = [&](bool burn) {
        const auto request = StoreExportRequest::make(*store, burn);
        EXPECT_TRUE(request.has_value());
        const auto& overlays = request->pictures->overlays;
        return std::any_of(overlays.begin(), overlays.end(),
                           [](const RenderOverlay& o) { return o.name == QLatin1String(SubtitleClips::kOverlayName); });
    };
    // Lane 3 burns by default, so in these two checks the export's switch alone decides. The third
    // turns the export on and the lane off: both have to agree before a caption is drawn.
    EXPECT_TRUE(drawsSubtitles(true));
    EXPECT_FALSE(drawsSubtitles(false)) << "the advanced export's Burn Subtitles off";
    model->setBurnIn(false); // lane 3; the Spanish lane is already off
    EXPECT_FALSE(drawsSubtitles(true));
}

TEST_F(CaptionLanes, ImportReadsACaptionFileOntoTheSelectedLaneOrRefusesItWhole)
{
    model->selectLane(5);
    const QString srt = m_dir->path() + u"/cues.srt"_s;
    {
        QFile f(srt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // CRLF, a byte-order mark, coordinates, an overlap with the lane's caption.
        f.write("\xEF\xBB\xBF"
                "1\r\n00:00:02,000 --> 00:00:03,000 X1:10 X2:20\r\nSecond\r\n\r\n"
                "2\r\n00:00:00,500 --> 00:00:01,000\r\nOverlaps\r\n\r\n");
    }
    // Made before the import starts, so the signal cannot be missed. wait() runs the event loop
    // until the signal comes or the time is up.
    QSignalSpy finished(model.get(), &CaptionLanesModel::importFinished);
    model->importFile(srt);
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_EQ(lastStep(), u"Import 2 Captions"_s);
    EXPECT_EQ(model->status(), u"Imported 2 captions from cues.srt."_s);
    const Timeline t = now();
    // Keyed by text, because the ids of the imported clips are not known beforehand.
    QMap<QString, qint64> layers;
    for (const Clip& c : t.connectedClips)
        if (c.details().titleText == u"Second"_s || c.details().titleText == u"Overlaps"_s)
            layers.insert(*c.details().titleText, c.layerIndex);
    EXPECT_EQ(layers.value(u"Second"_s), 5);
    EXPECT_EQ(layers.value(u"Overlaps"_s), 6) << "frames 15–30 meet es1 (10–50) on lane 5";
    // Second runs from 2 s to 3 s, which is 60–90 at 30 fps. That is clear of es1, so it stays on
    // the selected lane.
    EXPECT_EQ(CaptionLaneEdits::entries(t, 5).last().startFrame, 60);
    EXPECT_EQ(CaptionLaneEdits::entries(t, 5).last().endFrame, 90);

    // A cue, then NUL bytes: sized from the text itself, so no byte is read past it.
    // The NULs pad the text and are dropped; with the other control bytes of a
    // movie's header the file is binary and refused whole.
    static constexpr char kWithNuls[] = "1\n00:00:01,000 --> 00:00:02,000\nhi\0\0\0";
    // The literal is split after \x18 and \x01 because a hex escape takes in every hex digit that
    // follows: the f of ftyp and the 1 of the cue number would become part of it. A readable cue
    // follows the header, so the refusal does not come from a lack of captions.
    static constexpr char kMovie[] = "\0\0\0\x18"
                                     "ftypmp42\0\0\0\0mp42isom\0\0\x02\x01"
                                     "1\n00:00:01,000 --> 00:00:02,000\nhi";
    // The size travels with the bytes because a NUL ends a C string: measured that way, kMovie
    // would count as empty. Taking one off drops the literal's own terminator, so just the NULs
    // spelled out are written.
    for (const auto& [name, bytes, size] : {std::tuple{u"/padded.srt"_s, kWithNuls, sizeof kWithNuls - 1},
                                            std::tuple{u"/binary.srt"_s, kMovie, sizeof kMovie - 1}}) {
        const QString path = m_dir->path() + name;
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes, qint64(size));
        }
        const qsizetype steps = store->undoStack().size();
        model->importFile(path);
        ASSERT_TRUE(finished.wait(600'000));
        if (name == u"/padded.srt"_s) {
            EXPECT_EQ(store->undoStack().size(), steps + 1);
            EXPECT_EQ(model->status(), u"Imported 1 caption from padded.srt."_s);
        } else {
            EXPECT_EQ(store->undoStack().size(), steps);
            EXPECT_EQ(model->status(), u"This is not a caption file: it holds binary data."_s);
        }
    }

    // Timed from a ten o'clock programme start: placed from the timeline's start, as
    // the editor's caption import places it, and the status says so.
    const QString programme = m_dir->path() + u"/programme.srt"_s;
    {
        QFile f(programme);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\n10:00:02,000 --> 10:00:03,000\nOn air\n");
    }
    model->importFile(programme);
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_TRUE(model->status().contains(u"count from 10:00:00:00"_s)) << model->status().toStdString();
    // Counted from the ten o'clock start, 10:00:02 is 2 s, or frame 60. Taken as it stands, the
    // time would put the clip ten hours into the timeline.
    bool placed = false;
    for (const Clip& c : now().connectedClips)
        placed = placed || (c.details().titleText == u"On air"_s && c.timelineStartFrame == 60);
    EXPECT_TRUE(placed);
}

// Leading dots are dropped, and slashes, backslashes, colons and control characters become
// underscores. So ../../etc/passwd loses its first two dots and then has each slash replaced. A
// role with nothing left, such as two dots alone, falls back to Captions, and letters outside
// ASCII are kept.
TEST_F(CaptionLanes, SafeFileNamesStayInsideTheirFolder)
{
    const struct {
        const char* role;
        const char* name;
    } cases[] = {
        {"../../etc/passwd", "_.._etc_passwd"},
        {"..", "Captions"},
        {"a/b\\c:d", "a_b_c_d"},
        {"Español", "Español"},
        {"", "Captions"},
        {"\x01line\nbreak", "_line_break"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptionLanesModel::safeFileName(QString::fromUtf8(c.role)), QString::fromUtf8(c.name)) << c.role;
}

// A caption whose file gives it no end lasts until the programme ends: the
// timeline's end (its storyline here, 300 frames at 30 fps). One that begins
// there or later cannot, and shows for a fixed time; the note says which.
TEST(CaptionProgrammeEnds, OpenEndsCloseAtTheTimelinesEndAndTheNoteSaysSo)
{
    const double open = CaptionCue::kUntilProgrammeEnd;
    // The lanes timeline ends at 300 / 30 = 10 s. An open cue that begins earlier is closed at 10,
    // while one that begins at 10 or later gets two seconds: 10 gives 12 and 11 gives 13. An empty
    // timeline ends at 0, so even a cue at 0 begins too late and ends at 2.
    const struct {
        const char* name;
        Timeline timeline;
        QList<CaptionCue> cues;
        QList<double> ends;
        const char* note;
    } cases[] = {
        {"closed cues stay as they are", lanesTimeline(), {{u"a"_s, 1, 2}}, {2}, ""},
        {"one open cue ends with the timeline",
         lanesTimeline(),
         {{u"a"_s, 1, 2}, {u"b"_s, 2, open}},
         {2, 10},
         "1 caption has no end in the file: it lasts until the timeline ends."},
        {"several",
         lanesTimeline(),
         {{u"a"_s, 0, open}, {u"b"_s, 9.5, open}},
         {10, 10},
         "2 captions have no end in the file: they last until the timeline ends."},
        {"one past the end",
         lanesTimeline(),
         {{u"a"_s, 10, open}},
         {12},
         "1 caption has no end in the file and starts after the timeline ends: it shows for 2 seconds."},
        {"an empty timeline",
         timeline(u"E"_s, {}),
         {{u"a"_s, 0, open}, {u"b"_s, 3, open}},
         {2, 5},
         "2 captions have no end in the file and start after the timeline ends: each shows for 2 seconds."},
        {"both",
         lanesTimeline(),
         {{u"a"_s, 1, open}, {u"b"_s, 11, open}, {u"c"_s, 12, open}},
         {10, 13, 14},
         "3 captions have no end in the file: 1 until the timeline ends, 2 starting after it for 2 seconds."},
    };
    for (const auto& c : cases) {
        CaptionClipLayout::ProgrammeEnds ends;
        // Starts have to come through unchanged. The third argument is filled with what the note
        // is worded from, so the note is read only after this call.
        const QList<CaptionCue> closed = CaptionClipLayout::withProgrammeEnd(c.cues, c.timeline, &ends);
        ASSERT_EQ(closed.size(), c.ends.size()) << c.name;
        for (qsizetype i = 0; i < closed.size(); ++i) {
            EXPECT_EQ(closed[i].start, c.cues[i].start) << c.name;
            EXPECT_DOUBLE_EQ(closed[i].end, c.ends[i]) << c.name << ", cue " << i;
        }
        // The note is empty when every cue had an end in the file, so there is nothing to add to
        // the status.
        EXPECT_EQ(ends.text(), QString::fromUtf8(c.note)) << c.name;
        // None is left without an end, so every one can be laid out.
        EXPECT_EQ(CaptionClipLayout::clips(closed, c.timeline.frameRate).size(), closed.size()) << c.name;
    }
}

// Importing onto a lane closes them the same way, and the status says so.
TEST_F(CaptionLanes, ATtmlParagraphWithOnlyABeginEndsWithTheTimeline)
{
    // No clip lies on layer 7, so the lane's entries are just the imported ones and no overlap can
    // push a cue to another layer.
    model->selectLane(7);
    const QString ttml = m_dir->path() + u"/open.ttml"_s;
    {
        QFile f(ttml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                "<tt:tt xmlns:tt=\"http://www.w3.org/ns/ttml\" xml:lang=\"en\">\r\n<tt:body><tt:div>\r\n"
                "<tt:p begin=\"00:00:01.000\" end=\"00:00:02.000\">First</tt:p>\r\n"
                "<tt:p begin=\"00:00:04.000\">Last</tt:p>\r\n</tt:div></tt:body></tt:tt>\r\n");
    }
    QSignalSpy finished(model.get(), &CaptionLanesModel::importFinished);
    model->importFile(ttml);
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_EQ(model->status(),
              u"Imported 2 captions from open.ttml. 1 caption has no end in the file: it lasts "
              u"until the timeline ends."_s);
    const QList<CaptionEntry> entries = CaptionLaneEdits::entries(now(), 7);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].text, u"Last"_s);
    // The begin of 4 s is frame 120, and the missing end becomes that of the 300-frame storyline.
    // The earlier paragraph keeps the end it was given.
    EXPECT_EQ(entries[1].startFrame, 120);
    EXPECT_EQ(entries[1].endFrame, 300);
}

} // namespace
