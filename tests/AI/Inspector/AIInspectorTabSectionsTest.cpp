/*
 * Tests the sections of the AI inspector one by one: suggestions, analysis summary, export check,
 * clip tiles, object tracker and draft. Tests of live state open a timeline, change the store or
 * press a tile, and then ask the model again; the rest pass plain values to static functions that
 * return ready-made texts and views. Many cases sit at or near a limit, or use values such as NaN
 * and infinity, so that wording, counting and clamping are all pinned down.
 */
#include "AIInspectorTabFixture.h"

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "support/StoredEffectType.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::clip;

class AIInspectorTabSuggestions : public test::AIInspectorTabTest {
protected:
    // Asks the model afresh on each call, so a change to the store since the last call is taken
    // into account.
    QStringList texts()
    {
        QStringList out;
        for (const AISuggestion& s : model->proactiveSuggestions())
            out.append(s.text);
        return out;
    }
    // Returns the first suggestion with this command. Two rules can share a command, so callers
    // also check the text to know which one fired.
    std::optional<AISuggestion> find(const QString& command)
    {
        for (const AISuggestion& s : model->proactiveSuggestions())
            if (s.command == command)
                return s;
        return std::nullopt;
    }
    // Lays the clips end to end from frame 0, each starting where the one before it stops, so a
    // row has no gaps. The ids are c0, c1 and so on.
    static QList<Clip> row(int count, qint64 length, NLEClipType type = NLEClipType::video)
    {
        QList<Clip> clips;
        for (int i = 0; i < count; ++i)
            clips.append(clip(u"c%1"_s.arg(i), i * length, length, type));
        return clips;
    }
};

TEST_F(AIInspectorTabSuggestions, EdgeCases)
{
    EXPECT_TRUE(open(std::nullopt).proactiveSuggestions().isEmpty());
    // An empty storyline leaves at most the creator-style suggestion.
    const auto empty = open(QList<Clip>{}).proactiveSuggestions();
    // Stops the test when there is more than one suggestion. The exact number depends on whether
    // the style library holds a profile.
    ASSERT_LE(empty.size(), 1);
    EXPECT_EQ(empty.size(), styles->profiles().isEmpty() ? 0 : 1);
    // Three clips and no graph: the analysis suggestion, not urgent.
    open(row(3, 30));
    const auto analysis = find(u"check timeline readiness"_s);
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->text, u"Run timeline analysis to unlock AI suggestions"_s);
    EXPECT_FALSE(analysis->urgent);

    // Gaps: two frames apart is none, three is urgent and first.
    for (const auto& [apart, gap] : {std::pair{2, false}, std::pair{3, true}}) {
        // The first clip ends at frame 30. A start at 32 leaves two empty frames, which is
        // tolerated, and a start at 33 leaves three, which counts as a gap.
        open({clip(u"a"_s, 0, 30), clip(u"b"_s, 30 + apart, 30)});
        const auto list = model->proactiveSuggestions();
        // The gap text has to be at the very front, so this checks the order together with the
        // rule. An empty list counts as no gap.
        const bool first = !list.isEmpty() && list.first().text == u"Gaps detected in primary storyline"_s;
        EXPECT_EQ(first, gap) << apart;
        if (gap) {
            EXPECT_TRUE(list.first().urgent);
        }
    }
    // A gap clip leaves a hole between its neighbours.
    open({clip(u"a"_s, 0, 30), clip(u"g"_s, 30, 30, NLEClipType::gap), clip(u"b"_s, 60, 30)});
    EXPECT_TRUE(texts().contains(u"Gaps detected in primary storyline"_s));
}

TEST_F(AIInspectorTabSuggestions, RuleTable)
{
    // One row for each situation: arrange builds it, command is the key to look up, and text and
    // urgent are what must be found. Each arrange opens a new model, so the rows do not affect
    // each other.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* command;
        const char* text; // null: the rule must not fire
        bool urgent;
    };
    // Puts the graph into the current store, so a row must call open() first; opening afterwards
    // would replace the store and lose the graph. Pacing and framing stay at 0.8 while audio,
    // colour and the transcript vary.
    const auto withGraph = [this](double audio, double color, bool words) {
        PerceptionGraph g = graphWith(0.8, audio, color, 0.8, false);
        if (words)
            g.transcriptWords.append(TranscriptWord{});
        setGraph(g);
    };
    // Builds clips end to end that differ in volume and in nothing else but id and position.
    const auto volumes = [this](QList<double> levels) {
        QList<Clip> clips;
        for (qsizetype i = 0; i < levels.size(); ++i) {
            Clip c = clip(u"c%1"_s.arg(i), i * 30, 30);
            c.editDetails().audio.volume = levels[i];
            clips.append(c);
        }
        open(clips);
    };
    // Lengths are frames at 30 per second: 15 frames are the 0.5s in the text, 31 * 30 frames are
    // 31 seconds and so just over the 30s limit, and 61 * 30 frames are 61 seconds.
    const QList<Case> cases = {
        {"audio 0.3",
         [&] {
             // The score of 0.3 is both low enough to be mentioned and low enough to be urgent.
             open(row(1, 30));
             withGraph(0.3, 0.9, false);
         },
         "clean dialogue", "Audio quality is low (30%) \u2014 clean dialogue", true},
        {"audio 0.4",
         [&] {
             // At 0.4 the advice is still given, but it is no longer urgent.
             open(row(1, 30));
             withGraph(0.4, 0.9, false);
         },
         "clean dialogue", "Audio quality is low (40%) \u2014 clean dialogue", false},
        {"audio 0.5",
         [&] {
             // At 0.5 the audio is no longer called low and the rule stays silent.
             open(row(1, 30));
             withGraph(0.5, 0.9, false);
         },
         "clean dialogue", nullptr, false},
        {"captions",
         [&] {
             // One transcript word in the graph is enough for the caption suggestion.
             open(row(1, 30));
             withGraph(0.9, 0.9, true);
         },
         "generate captions", "Transcript exists \u2014 add captions for accessibility", false},
        {"srt",
         [&] {
             // The graph is the same as in the captions row, but the clip is a title, and here the
             // row looks for the subtitle export.
             open({clip(u"t"_s, 0, 30, NLEClipType::title)});
             withGraph(0.9, 0.9, true);
         },
         "export srt", "Export transcript as SRT subtitles", false},
        {"roles", [&] { open(row(3, 30)); }, "color code clips by role",
         "3 clips have no role \u2014 color code by type", false},
        {"colour",
         [&] {
             // Four clips with a colour score of 0.5; the audio score is kept high at 0.9.
             open(row(4, 30));
             withGraph(0.9, 0.5, false);
         },
         "apply color match", "Color varies across shots \u2014 apply color match", false},
        {"short clips", [&] { open(row(6, 15)); }, "score my edit",
         "Average clip is very short (0.5s) \u2014 review pacing", false},
        {"one long clip", [&] { open(row(1, 31 * 30)); }, "flag long clips",
         "1 clip exceeds 30s \u2014 flag for trimming", false},
        {"three long clips", [&] { open(row(3, 31 * 30)); }, "flag long clips",
         "3 clips exceed 30s \u2014 flag for trimming", true},
        {"levels",
         [&] {
             // The loudest clip is at 1.0 and the softest at 0.2, a difference of 0.8 that the
             // text gives as 80%.
             volumes({1.0, 0.2, 0.6});
         },
         "normalize audio levels", "Audio levels vary by 80% \u2014 normalize", true},
        {"silent levels",
         [&] {
             // Three equal levels do not vary, and a loudest level of zero must not produce a
             // suggestion either.
             volumes({0, 0, 0});
         },
         "normalize audio levels", nullptr, false},
        {"hostile levels",
         [&] {
             // The two real numbers are equal, so a suggestion could come only from the NaN, and
             // it must not.
             volumes({std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0});
         },
         "normalize audio levels", nullptr, false},
        {"no transcript", [&] { open(row(1, 61 * 30)); }, "transcribe audio",
         "Long project with no transcript \u2014 transcribe for AI features", false},
        {"all locked",
         [&] {
             // One clip is locked and the other disabled, so the rule has to count both kinds
             // together. There are two clips, not three, because three clips without a graph bring
             // the analysis suggestion, which uses the same command and could be the one find()
             // returns.
             QList<Clip> clips = row(2, 30);
             clips[0].locked = true;
             clips[1].disabled = true;
             open(clips);
         },
         "check timeline readiness", "All clips are locked or disabled \u2014 unlock to edit", true},
    };
    for (const Case& c : cases) {
        c.arrange();
        const auto s = find(QString::fromUtf8(c.command));
        // Rows without a text must find nothing under their command, and they have no suggestion
        // to look into afterwards.
        if (!c.text) {
            EXPECT_FALSE(s) << c.what;
            continue;
        }
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(s->urgent, c.urgent) << c.what;
    }
}

TEST_F(AIInspectorTabSuggestions, SoftClipsCountOnlyThoseWithAReport)
{
    open(row(4, 30));
    QMap<QString, ClipQualityReport> reports;
    // Clip c3 gets no report. Two of the three reported clips are soft, and 2 / 3 is cut to 66%;
    // counting all four clips would give 50%.
    for (const auto& [id, sharpness] : {std::pair{"c0", 0.1}, std::pair{"c1", 0.2}, std::pair{"c2", 0.9}}) {
        ClipQualityReport r;
        r.sharpness = sharpness;
        reports.insert(QString::fromUtf8(id), r);
    }
    store->analysis().setClipQualityReports(reports);
    const auto s = find(u"review quality"_s);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->text, u"66% of clips appear soft or blurry"_s);
    EXPECT_TRUE(s->urgent);
}

// Rule 12 finds each clip's asset by id; rule 13 sends the measuring sync command;
// rule 15 knows chapter markers by their kind.
TEST_F(AIInspectorTabSuggestions, MediaSyncAndChapters)
{
    // Five clips of 70 seconds make 350 seconds, or 5 minutes 50, which the chapter text cuts to
    // 5min.
    QList<Clip> clips = row(5, 70 * 30);
    for (Clip& c : clips)
        c.assetId = u"asset-"_s + c.id;
    // The audio starts at frame 12 while the first video clip starts at frame 0, and that is the
    // mismatch the sync suggestion reports.
    Clip late = clip(u"vo"_s, 12, 300, NLEClipType::audio);
    late.layerIndex = -1;
    Timeline t = test::timeline(u"T"_s, clips, {late});
    Project p = test::project({t});
    // Each clip gets its own asset under the id set above. Only c0 is 1920 wide, so the other
    // four, at 640, are the 4 clips in the text.
    for (const Clip& c : clips) {
        MediaAsset a;
        a.id = *c.assetId;
        a.type = NLEMediaAssetType::video;
        a.width = c.id == u"c0"_s ? 1920 : 640;
        p.mediaAssets.append(a);
    }
    open(p);
    EXPECT_EQ(find(u"upscale resolution:1080p aspect:original"_s)->text,
              u"4 clips are below HD \u2014 consider AI upscaling"_s);
    EXPECT_EQ(find(u"sync audio offset"_s)->text, u"Audio and video start times don't match \u2014 check lip sync"_s);
    EXPECT_EQ(find(u"generate chapters"_s)->text, u"Long project (5min) has no chapter markers \u2014 generate them"_s);

    // A blue cut-point marker leaves the chapter suggestion; a yellow chapter marker ends it.
    Marker cut;
    cut.id = u"m1"_s;
    cut.color = u"blue"_s;
    t.markers = {cut};
    // The project holds its own copy of the timeline, so the changed one has to be put back before
    // the project is opened again.
    p.timelines = {t};
    open(p);
    EXPECT_TRUE(find(u"generate chapters"_s));
    Marker chapter;
    chapter.id = u"m2"_s;
    chapter.color = u"yellow"_s;
    chapter.kind = MarkerKind::chapter;
    t.markers = {chapter};
    p.timelines = {t};
    open(p);
    EXPECT_FALSE(find(u"generate chapters"_s));
}

TEST_F(AIInspectorTabSuggestions, TitleCardsLookAtAllClipsAndUrgentOnesComeFirst)
{
    // The title is passed as a connected clip on layer 1, not as part of the storyline, so the
    // rule must look beyond the storyline to find it.
    Clip title = clip(u"t"_s, 150, 60, NLEClipType::title);
    title.layerIndex = 1;
    open(row(3, 30 * 30), {title});
    EXPECT_FALSE(find(u"add title card"_s));
    // The same timeline still brings the suggestion for long projects, so the missing title
    // suggestion is not the result of an empty list.
    EXPECT_TRUE(find(u"transcribe audio"_s));
    open(row(3, 30 * 30));
    EXPECT_TRUE(find(u"add title card"_s));

    // Many rules at once: urgent ones first, at most eight.
    QList<Clip> clips = row(6, 31 * 30);
    // Moving the last clip ten frames later opens a gap before it, well over the two frames that
    // are tolerated.
    clips[5].timelineStartFrame += 10;
    clips[0].editDetails().audio.volume = 0.1;
    open(clips);
    // The audio score of 0.3 is urgent, and so are the gap above and the six clips of 31 seconds.
    // That makes three urgent suggestions even without the one for uneven levels.
    setGraph(graphWith(0.9, 0.3, 0.3, 0.9, true));
    const auto list = model->proactiveSuggestions();
    ASSERT_EQ(list.size(), 8);
    int urgentSeen = 0;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].urgent) {
            // The first urgent entry must be at index 0, the second at 1 and so on, so an ordinary
            // suggestion standing before an urgent one fails.
            EXPECT_EQ(i, urgentSeen++);
        }
    EXPECT_GE(urgentSeen, 3);
}

class AIInspectorTabAnalysis : public test::AIInspectorTabTest { };

TEST_F(AIInspectorTabAnalysis, NarrativeSentences)
{
    struct Case {
        double pacing, audio;
        int words, subjects, beats, silences;
        const char* text;
    };
    // Pacing is strong at 0.75, moderate at 0.45 and in need of work at 0.44. Audio is mentioned
    // when good (0.75) or low (0.44), but not at 0.5. Two silences are passed over while three are
    // named, and counts of zero give no sentence. NaN takes the moderate wording and leaves audio
    // out.
    const Case cases[] = {
        {0.75, 0.75, 0, 0, 0, 0, "Pacing is strong with 2 shots. Audio quality is good."},
        {0.45, 0.5, 0, 1, 0, 2, "2 shots detected, pacing is moderate. 1 subject tracked."},
        {0.44, 0.44, 3, 2, 4, 3,
         "Pacing needs work \u2014 2 shots, consider tighter cuts. Audio quality is low \u2014 consider noise "
         "reduction "
         "or level correction. 3 transcript words available for captions. 2 subjects tracked. 4 beat markers for sync "
         "cuts. 3 silence regions \u2014 run Remove Silences to tighten pacing."},
        {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0,
         "2 shots detected, pacing is moderate."},
    };
    for (const Case& c : cases) {
        PerceptionGraph g = graphWith(c.pacing, c.audio, 0.5, 0.5, false);
        g.shots = {PerceptionShot{}, PerceptionShot{}};
        // The lists are filled with default elements because the summary's expected text depends
        // on how many there are, not on their contents.
        g.transcriptWords = QList<TranscriptWord>(c.words);
        g.subjects = QList<PerceptionSubject>(c.subjects);
        // Beats and silences are passed as numbers of their own, so the graph's own beat list can
        // stay empty.
        EXPECT_EQ(AIInspectorTabModel::aiNarrativeSummary(g, c.beats, c.silences), QString::fromUtf8(c.text));
    }
}

TEST_F(AIInspectorTabAnalysis, MoodsTensionBandsAndBars)
{
    // Four scores with a tension of 0.5 each, three of them calm and one tense.
    PerceptionTensionCurve curve;
    for (SceneMood m : {SceneMood::calm, SceneMood::tense, SceneMood::calm, SceneMood::calm})
        curve.scores.append(PerceptionTensionScore{{}, 0, 0, 0.5, 0, m});
    const auto moods = AIInspectorTabModel::countMoods(curve);
    ASSERT_EQ(moods.size(), 2);
    EXPECT_EQ(moods[0], (std::pair{SceneMood::calm, qsizetype(3)}));
    EXPECT_EQ(moods[1], (std::pair{SceneMood::tense, qsizetype(1)}));
    EXPECT_DOUBLE_EQ(AIInspectorTabModel::avgTension(curve), 0.5);
    // An empty curve has an average of 0, so there must be no division by its length.
    EXPECT_EQ(AIInspectorTabModel::avgTension({}), 0);

    // The lower limits belong to their bands: exactly 0.7 is green and exactly 0.4 is amber. NaN
    // falls into red.
    EXPECT_EQ(AIInspectorTabModel::scoreBand(0.7), AIScoreBand::green);
    EXPECT_EQ(AIInspectorTabModel::scoreBand(0.4), AIScoreBand::amber);
    EXPECT_EQ(AIInspectorTabModel::scoreBand(0.3999), AIScoreBand::red);
    EXPECT_EQ(AIInspectorTabModel::scoreBand(std::nan("")), AIScoreBand::red);
    // NaN has no percentage and shows as a dash, while numbers out of range are held to 0% and
    // 100%.
    EXPECT_EQ(AIInspectorTabModel::percentText(std::nan("")), u"\u2014"_s);
    EXPECT_EQ(AIInspectorTabModel::percentText(7), u"100%"_s);
    EXPECT_EQ(AIInspectorTabModel::percentText(-1), u"0%"_s);

    // A huge curve with hostile tensions draws a bounded number of bars in 0…1.
    PerceptionTensionCurve huge;
    // 100000 scores on 60 bars are more than 1600 for each bar. The infinity sits in the very last
    // score and must show as a full bar; the NaN near the start must leave the first bar at 0.
    huge.scores.resize(100000);
    huge.scores[99999].tension = std::numeric_limits<double>::infinity();
    huge.scores[5].tension = std::nan("");
    const QList<double> bars = AIInspectorTabModel::tensionBars(huge, 60);
    ASSERT_EQ(bars.size(), 60);
    EXPECT_EQ(bars.last(), 1.0);
    EXPECT_EQ(bars.first(), 0.0);
    // Sixty is an upper limit: a curve with four scores gives four bars and is not stretched.
    EXPECT_EQ(AIInspectorTabModel::tensionBars(curve, 60).size(), 4);
    const double avg = AIInspectorTabModel::avgTension(huge);
    // This also fails if the average itself is NaN, as both comparisons would then be false.
    EXPECT_TRUE(avg >= 0 && avg <= 1);
}

TEST_F(AIInspectorTabAnalysis, AnalyzeProjectPassesTheStoresTranscript)
{
    AIInspectorTabModel& m = open({clip(u"a"_s, 0, 30)});
    QList<TranscriptWord> seen;
    bool ran = false;
    // Stands in for the real analysis: it notes the transcript it is handed and returns a finished
    // future with an empty graph.
    store->analysis().setPerceptionBuilder([&](const QString&, const QString&, const Timeline&,
                                               const QMap<QString, MediaAsset>&, const QList<TranscriptWord>& words,
                                               JobContext&) {
        ran = true;
        seen = words;
        return QtFuture::makeReadyFuture(PerceptionGraph{});
    });
    TranscriptWord w;
    w.id = u"w1"_s;
    w.word = u"hello"_s;
    store->analysis().setTranscriptWords({w});
    // Made before the analysis starts, so a signal sent early is recorded as well.
    QSignalSpy done(&store->analysis(), &AnalysisResults::perceptionChanged);
    EXPECT_TRUE(m.triggerAnalysis());
    // The end is judged by isAnalyzing(), not by a single signal, so a change reported midway does
    // not end the wait too soon. The limit of ten minutes for each wait ends the test instead of
    // leaving it hanging.
    while (store->analysis().isAnalyzing())
        ASSERT_TRUE(done.wait(600'000));
    // Tells a builder that was not called from one that received an empty transcript.
    ASSERT_TRUE(ran);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().word, u"hello"_s);
    EXPECT_FALSE(open(std::nullopt).triggerAnalysis());
}

class AIInspectorTabExport : public test::AIInspectorTabTest { };

TEST_F(AIInspectorTabExport, SummaryTable)
{
    using L = AIExportFindingLevel;
    const auto f = [](L l, const char* t) { return AIExportFinding{l, QString::fromUtf8(t)}; };
    struct Case {
        QList<AIExportFinding> findings;
        qsizetype listed;
        const char* more;
        const char* errors;
        const char* warnings;
    };
    // At most three problems are listed and the others are counted. Two errors and three warnings
    // make five, so three are listed and two are left for the last line. In the third row the ok
    // finding is not a problem: 1 + 3 = 4, which leaves one, worded in the singular.
    const Case cases[] = {
        {{f(L::ok, "Ready to export")}, 0, "", "", ""},
        {{f(L::error, "a"), f(L::error, "b"), f(L::warning, "c"), f(L::warning, "d"), f(L::warning, "e")},
         3,
         "\u20262 more issues",
         "2 errors",
         "3 warnings"},
        {{f(L::error, "a"), f(L::warning, "b"), f(L::ok, "x"), f(L::warning, "c"), f(L::warning, "d")},
         3,
         "\u20261 more issue",
         "1 error",
         "3 warnings"},
        {{f(L::error, "a"), f(L::warning, "b")}, 2, "", "1 error", "1 warning"},
    };
    for (const Case& c : cases) {
        const AIExportSummary s = AIInspectorTabModel::exportSummary(c.findings);
        EXPECT_EQ(s.listed.size(), c.listed);
        // With nothing listed the summary must say all clear, even though the first row does
        // contain an ok finding.
        EXPECT_EQ(s.allClear(), c.listed == 0);
        EXPECT_EQ(s.moreText, QString::fromUtf8(c.more));
        EXPECT_EQ(s.errorsText(), QString::fromUtf8(c.errors));
        EXPECT_EQ(s.warningsText(), QString::fromUtf8(c.warnings));
    }
}

TEST_F(AIInspectorTabExport, TheCheckRunsOnlyWhenAskedAndNeedsATimeline)
{
    int runs = 0;
    // Returns the number of storyline clips as the title, so the result shows which state of the
    // timeline was checked.
    const auto check = [&](const Timeline& t, const std::optional<PerceptionGraph>&,
                           const QMap<QString, ClipQualityReport>&) {
        ++runs;
        return QList<AIExportFinding>{{AIExportFindingLevel::warning, QString::number(t.primaryStoryline.size())}};
    };
    open(std::nullopt).setExportCheck(check);
    // Without a timeline the check function is not called and the model does not count as checked.
    model->runExportCheck();
    EXPECT_FALSE(model->exportChecked());
    EXPECT_EQ(runs, 0);
    AIInspectorTabModel& m = open({clip(u"a"_s, 0, 30)});
    // The check belongs to the model, and open() has just made a new one, so it must be set again.
    m.setExportCheck(check);
    m.runExportCheck();
    ASSERT_TRUE(m.exportChecked());
    EXPECT_EQ(m.exportFindings().first().title, u"1"_s);
    // An edit leaves the result until the next check.
    store->setProject(test::project({test::timeline(u"T"_s, {clip(u"a"_s, 0, 30), clip(u"b"_s, 30, 30)})}));
    // The store now has two clips, but the finding still says one, because the edit alone does not
    // start a check.
    EXPECT_EQ(m.exportFindings().first().title, u"1"_s);
    m.runExportCheck();
    EXPECT_EQ(m.exportFindings().first().title, u"2"_s);
}

TEST_F(AIInspectorTabExport, LongShotsAndSeeking)
{
    PerceptionGraph g;
    const auto shot = [](qint64 start, qint64 end, QList<QString> tags = {}) {
        PerceptionShot s;
        s.startFrame = start;
        s.endFrame = end;
        s.tags = tags;
        return s;
    };
    // At 30 frames per second 89 frames fall just short of three seconds and 90 reach them. The
    // third shot starts before frame 0 but is long enough, and the last one ends before it starts
    // and is dropped, which leaves two rows.
    g.shots = {shot(0, 89), shot(0, 90, {u"a"_s, u"b"_s, u"c"_s}), shot(-5, 200, {u"x"_s}), shot(500, 100)};
    auto rows = AIInspectorTabModel::longShotRows(g, 30);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].timeText, u"3.0s shot at 00:00"_s);
    // The shot has three tags, of which the first two are shown.
    EXPECT_EQ(rows[0].tagsText, u"a \u00b7 b"_s);
    EXPECT_EQ(rows[1].tagsText, u"x"_s);
    // The shot starts at -5, but the seek target is held at the first frame.
    EXPECT_EQ(rows[1].seekFrame, 0);
    g.shots = {shot(3723, 3723 + 100)};
    // At 25 frames per second, frame 3723 is 148.92 seconds in, which is cut to 02:28, and 100
    // frames are 4.0 seconds.
    EXPECT_EQ(AIInspectorTabModel::longShotRows(g, 25).first().timeText, u"4.0s shot at 02:28"_s);
    // All seven shots are long enough, but the list stops at five rows.
    g.shots = QList<PerceptionShot>(7, shot(0, 300));
    EXPECT_EQ(AIInspectorTabModel::longShotRows(g, 30).size(), 5);

    AIInspectorTabModel& m = open({clip(u"a"_s, 0, 3000)});
    // Without arguments the rows come from the store's graph, and none has been set yet.
    EXPECT_TRUE(m.longShotRows().isEmpty());
    g.shots = {shot(120, 400)};
    setGraph(g);
    m.seekToShot(m.longShotRows().first());
    EXPECT_EQ(store->playheadFrame(), 120);
}

class AIInspectorTabClipActions : public test::AIInspectorTabTest { };

TEST_F(AIInspectorTabClipActions, TilesNeedAClipAndTheRunningMarkMoves)
{
    AIInspectorTabModel& m = open({clip(u"a"_s, 0, 30)});
    const auto& tiles = AIInspectorTabModel::actionTiles();
    // The first eight tiles act on a clip and stay disabled until one is selected; the last two
    // work without one.
    for (qsizetype i = 0; i < 10; ++i) {
        EXPECT_EQ(m.isTileEnabled(tiles[i]), i >= 8) << i;
        if (i < 8) {
            EXPECT_EQ(AIInspectorTabModel::tileToolTip(tiles[i], false),
                      u"Select a clip to use "_s + QString::fromUtf8(tiles[i].label));
        }
    }
    // Pressing a disabled tile must send nothing, so the model itself guards against it and does
    // not rely on the button.
    m.pressTile(tiles[0]);
    EXPECT_TRUE(sent.isEmpty());
    m.pressTile(tiles[8]);
    m.pressTile(tiles[9]);
    EXPECT_EQ(sent, (QStringList{u"show creator library"_s, u"score my edit"_s}));

    // This id is not in the open timeline, so the command must take it from the selection. Its
    // mixed case has to come through unchanged.
    Clip a = clip(u"AbC-9"_s, 0, 30, NLEClipType::audio);
    m.setSelectedClip(a);
    sent.clear();
    m.pressTile(tiles[1]);
    EXPECT_EQ(sent, QStringList{u"color match scene AbC-9"_s});
    EXPECT_TRUE(m.isTileRunning(tiles[1]));
    // The second tile is pressed at 1000, while the mark of the first is still on, and takes the
    // mark over.
    clock.advance(1000);
    m.pressTile(tiles[2]);
    EXPECT_FALSE(m.isTileRunning(tiles[1]));
    EXPECT_TRUE(m.isTileRunning(tiles[2]));
    // The clock stands at 3000, which is 3000 after the first press and 2000 after the second. The
    // end of the first tile's time must not clear the mark of the second.
    clock.advance(2000);
    EXPECT_TRUE(m.isTileRunning(tiles[2]));
    // Now 2500 have passed since the second press and its mark is gone, so a mark lasts longer
    // than 2000 and at most 2500.
    clock.advance(500);
    EXPECT_FALSE(m.runningActionLabel());
    // Tile presses reach the command function but are not entered in the history.
    EXPECT_TRUE(m.commandHistory().isEmpty());
}

TEST_F(AIInspectorTabClipActions, TrackerForms)
{
    using F = AITrackerForm;
    Clip v = clip(u"v"_s, 0, 30);
    Clip tracked = v;
    // Two effects are linked: fx2, which the clip has, and ghost, which it does not have.
    tracked.editDetails().objectTrackerData = ObjectTrackerData{42, {u"fx2"_s, u"ghost"_s}};
    tracked.editDetails().effects = {Effect{u"fx1"_s, test::storedEffectType(u"Blur"_s)},
                                     Effect{u"fx2"_s, test::storedEffectType(u"Glow"_s)}};
    struct Case {
        std::optional<Clip> clip;
        bool inFlight;
        std::optional<double> progress;
        F form;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An audio clip has no tracker form even while its id is in flight. A running analysis wins
    // over tracker data that is already there. Progress starts at 0% when none is reported, 0.999
    // is cut to 99%, 7 is held to 100% and NaN shows as a dash.
    const Case cases[] = {
        {std::nullopt, false, {}, F::absent, ""},
        {clip(u"a"_s, 0, 30, NLEClipType::audio), true, 0.5, F::absent, ""},
        {v, false, {}, F::notAnalysed, ""},
        {v, true, {}, F::analysing, "0% complete"},
        {v, true, 0.5, F::analysing, "50% complete"},
        {v, true, 0.999, F::analysing, "99% complete"},
        {v, true, 7, F::analysing, "100% complete"},
        {v, true, nan, F::analysing, "\u2014% complete"},
        {tracked, true, 0.2, F::analysing, "20% complete"},
        {tracked, false, {}, F::tracked, ""},
    };
    for (const Case& c : cases) {
        QMap<QString, double> progress;
        // The id comes from the clip, so a case that gives a progress must also give a clip.
        if (c.progress)
            progress.insert(c.clip->id, *c.progress);
        const QSet<QString> inFlight = c.inFlight && c.clip ? QSet<QString>{c.clip->id} : QSet<QString>{};
        const AITrackerView view = AIInspectorTabModel::trackerView(c.clip, inFlight, progress);
        EXPECT_EQ(view.form, c.form);
        EXPECT_EQ(view.progressText, QString::fromUtf8(c.text));
        // Holds for the raw values 7 and NaN as well, so the view's number stays within range and
        // not just its text.
        EXPECT_TRUE(view.progress >= 0 && view.progress <= 1);
    }
    const AITrackerView view = AIInspectorTabModel::trackerView(tracked, {}, {});
    EXPECT_EQ(view.trackPointCount, 42);
    // The linked ids are passed on as stored, including ghost, which matches no effect on the
    // clip.
    EXPECT_EQ(view.linkedEffectIDs, (QList<QString>{u"fx2"_s, u"ghost"_s}));
    ASSERT_EQ(view.linkable.size(), 1);
    // Of the clip's two effects fx2 is already linked, so fx1 alone is offered, together with its
    // display name.
    EXPECT_EQ(view.linkable.first(), (std::pair{u"fx1"_s, u"Blur"_s}));
}

TEST_F(AIInspectorTabClipActions, DraftChips)
{
    struct Case {
        int operations;
        const char* count;
        int chips;
        const char* overflow;
    };
    // Up to three operations get a chip and the rest are counted: 7 - 3 = 4 gives +4 more. With
    // exactly three the overflow text is empty.
    for (const Case& c :
         {Case{1, "1 operation ready to apply", 1, ""}, Case{3, "3 operations ready to apply", 3, ""},
          Case{7, "7 operations ready to apply", 3, "+4 more"}, Case{0, "0 operations ready to apply", 0, ""}}) {
        AIEditPlan plan;
        plan.title = u"Tighter cut"_s;
        for (int i = 0; i < c.operations; ++i)
            plan.operations.append(AIEditOperation(TrimOperation{}));
        const AIDraftView view = AIInspectorTabModel::draftView(plan);
        // A draft without operations is still shown; the view is hidden only when there is no
        // draft.
        EXPECT_TRUE(view.shown);
        EXPECT_EQ(view.countText, QString::fromUtf8(c.count));
        EXPECT_EQ(view.chips.size(), c.chips);
        EXPECT_EQ(view.overflowText, QString::fromUtf8(c.overflow));
        if (c.chips >= 2) {
            // The operations are all of one kind, and equal chips are kept side by side instead of
            // being merged.
            EXPECT_EQ(view.chips[0], view.chips[1]);
        }
    }
    EXPECT_FALSE(AIInspectorTabModel::draftView(std::nullopt).shown);
}

} // namespace
} // namespace oryn
