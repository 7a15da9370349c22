/*
 * Checks the plans MultiLanguageLocalizationEngine makes when a cut is moved to other languages. A
 * test selects languages, calls generateVariants with a graph, a frame rate, the source language
 * and platform names, then reads variants(), which follow the order of the selected languages, and
 * report(), which sums them up. The selection has to come before the run, and a refused run leaves
 * its reason in lastError() and the former results in place. Expected values are mostly worked out
 * from frames at 30 fps, the language's words per minute and its expansion factor.
 */
#include "AI/Director/MultiLanguageLocalizationEngine.h"

#include "Core/Models/AI/PerceptionGraph.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using W = LocalizationWarningType;

// The defaults describe a shot with sound and no visible talker. Tests of overlays and dubbing
// turn the sound off and choose the subject density instead.
PerceptionShot shot(qint64 start, qint64 end, double density = 0.5, bool audio = true)
{
    PerceptionShot s;
    s.startFrame = start;
    s.endFrame = end;
    s.subjectDensity = density;
    s.audioPresent = audio;
    s.lipSyncFlag = PerceptionLipSyncFlag::audioNoTalker;
    return s;
}

PerceptionGraph graphOf(QList<PerceptionShot> shots)
{
    PerceptionGraph graph;
    graph.shots = std::move(shots);
    return graph;
}

// The upper-case form is the one that shows up in warnings and errors, such as XX or ZZ, while the
// lower-case code goes into placeholder texts and the voice-over language.
TargetLanguage language(const char* id, ScriptSystem script, double wpm, double expansion)
{
    const QString code = QString::fromLatin1(id);
    return {code, code.toUpper(), code, script, wpm, expansion};
}

const QStringList kYouTube{QStringLiteral("youtube")};

// Reads through report(), so it needs a run that has succeeded. The matches keep the order of the
// report, which lets tests index them.
QList<LocalizationWarning> warningsOf(const MultiLanguageLocalizationEngine& engine, W type)
{
    QList<LocalizationWarning> found;
    for (const auto& w : engine.report()->warnings)
        if (w.type == type)
            found.append(w);
    return found;
}

// Without a transcript the words are estimated from the length of the shot at 2.5 per second, and
// fractions are dropped: 0.5 s gives 1.25, so 1 word, and 2 s gives 5.
TEST(Localization, CaptionsStretchToTheLanguagesReadingSpeed)
{
    struct Row {
        double wpm;
        double expansion;
        qint64 start, end;
        qint64 adjustedEnd;
        std::optional<QString> warning;
    };
    // Row one needs three seconds for three words at 60 WPM, but a caption may at most double, so
    // 15 frames become 30. Row two turns 5 words into 6.5, cut to 6, which take 2.4 s at 150 WPM;
    // a shortfall of 0.4 s is left alone.
    const QList<Row> rows{
        // 0.5 s: one word, three translated, 2.5 s more reading: grows by its own length.
        {60, 3.0, 300, 315, 330,
         QStringLiteral("Caption at 10s requires 180 WPM — above comfortable reading speed for XX")},
        // 2 s: five words, six translated, 0.4 s more: no change, 180 WPM is within 1.3 × 150.
        {150, 1.3, 0, 60, 60, std::nullopt},
    };
    for (const Row& row : rows) {
        MultiLanguageLocalizationEngine engine;
        engine.setSelectedLanguages({language("xx", ScriptSystem::latin, row.wpm, row.expansion)});
        engine.generateVariants(graphOf({shot(row.start, row.end)}), 30, MultiLanguageLocalizationEngine::english(),
                                kYouTube);
        ASSERT_TRUE(engine.lastError().isEmpty()) << engine.lastError().toStdString();
        // The warning is worked out after stretching: three words in the stretched one second are
        // 180 WPM, well over 1.3 × 60 = 78. The unstretched half second would have read 360.
        const CaptionAdjustment& caption = engine.variants()[0].captionAdjustments[0];
        EXPECT_EQ(caption.adjustedStartFrame, row.start);
        EXPECT_EQ(caption.adjustedEndFrame, row.adjustedEnd);
        EXPECT_EQ(caption.originalText, QStringLiteral("[Source caption at %1]").arg(row.start));
        EXPECT_EQ(caption.translatedText, QStringLiteral("[Translated xx at %1]").arg(row.start));
        // A caption counts as adjusted just when its end has moved.
        EXPECT_EQ(engine.report()->timingAdjustments, row.adjustedEnd != row.end ? 1 : 0);
        const auto reading = warningsOf(engine, W::readingSpeed);
        if (row.warning) {
            ASSERT_EQ(reading.size(), 1);
            EXPECT_EQ(reading[0].description, *row.warning);
            EXPECT_EQ(reading[0].suggestion,
                      QStringLiteral("Split into multiple caption segments or simplify translation"));
        } else {
            EXPECT_TRUE(reading.isEmpty());
        }
    }
}

TEST(Localization, ACaptionCountsTheTranscriptWordsThatStartInItsShot)
{
    // Two seconds would be estimated at five words; the transcript says twelve.
    QList<TranscriptWord> words;
    // The words start at frames 100, 104 and so on up to 144, all inside the first shot.
    for (int i = 0; i < 12; ++i)
        words.append({QString::number(i), QStringLiteral("w"), 100 + i * 4, 103 + i * 4, 1, std::nullopt, false});
    // This word starts on the very frame where the first shot ends, so it must count for the
    // second shot. Counted for the first, it would make thirteen words there.
    words.append({QStringLiteral("later"), QStringLiteral("w"), 160, 170, 1, std::nullopt, false});
    MultiLanguageLocalizationEngine engine;
    engine.setSelectedLanguages({language("de", ScriptSystem::latin, 180, 1.0)});
    const PerceptionGraph graph = graphOf({shot(100, 160), shot(160, 400)});
    engine.generateVariants(graph, 30, MultiLanguageLocalizationEngine::english(), kYouTube, words);
    // Twelve words at three a second need 4 s: the caption grows by its own 60 frames.
    EXPECT_EQ(engine.variants()[0].captionAdjustments[0].adjustedEndFrame, 220);
    // One word in eight seconds needs no more time.
    EXPECT_EQ(engine.variants()[0].captionAdjustments[1].adjustedEndFrame, 400);

    // The same graph without a transcript falls back to the estimate: five words at three a second
    // need 1.7 s, which fits into the two seconds, so the end stays at 160.
    engine.generateVariants(graph, 30, MultiLanguageLocalizationEngine::english(), kYouTube);
    EXPECT_EQ(engine.variants()[0].captionAdjustments[0].adjustedEndFrame, 160);
}

TEST(Localization, OverlaysFollowTheScriptAndStopAtTen)
{
    QList<PerceptionShot> shots;
    // Fourteen shots with a low subject density and no sound offer more places for a title than
    // the ten that a language may have.
    for (int i = 0; i < 14; ++i)
        shots.append(shot(i * 60, i * 60 + 60, 0.1, false));
    shots.append(shot(900, 960, 0.9));
    MultiLanguageLocalizationEngine engine;
    // Three outcomes side by side: a right-to-left script has to be moved, a Latin one that grows
    // by 5% needs nothing, and Devanagari is resized but stays where it is.
    engine.setSelectedLanguages({language("he", ScriptSystem::hebrew, 200, 1.0),
                                 language("fr", ScriptSystem::latin, 200, 1.05),
                                 language("hi", ScriptSystem::devanagari, 200, 1.2)});
    engine.generateVariants(graphOf(shots), 30, MultiLanguageLocalizationEngine::english(), kYouTube);
    const auto& variants = engine.variants();
    ASSERT_EQ(variants.size(), 3);
    ASSERT_EQ(variants[0].textOverlayAdjustments.size(), 10);
    // The clip ID is built from the start frame of the shot: index 3 starts at 3 × 60 = 180.
    const TextOverlayAdjustment& hebrew = variants[0].textOverlayAdjustments[3];
    EXPECT_TRUE(hebrew.isRTL);
    EXPECT_TRUE(hebrew.requiresReposition);
    EXPECT_EQ(hebrew.clipID, QStringLiteral("clip_180"));
    EXPECT_EQ(hebrew.translatedText, QStringLiteral("[Translated title he]"));
    EXPECT_TRUE(variants[1].textOverlayAdjustments.isEmpty());
    ASSERT_EQ(variants[2].textOverlayAdjustments.size(), 10);
    EXPECT_FALSE(variants[2].textOverlayAdjustments[0].requiresReposition);
    // The same script pulls both ways: overlay titles shrink to 0.9, while captions grow to 1.15.
    EXPECT_DOUBLE_EQ(variants[2].textOverlayAdjustments[0].fontSizeMultiplier, 0.9);
    EXPECT_NEAR(variants[2].textOverlayAdjustments[0].widthExpansionPct, 20, 1e-9);
    EXPECT_DOUBLE_EQ(variants[2].captionAdjustments.value(0).fontSizeMultiplier, 1.15);

    // The ten warnings belong to Hebrew. The Hindi overlays count as layout changes in the report,
    // 10 + 0 + 10 = 20, but raise no warning, since none of them has to be repositioned.
    const auto layout = warningsOf(engine, W::layoutBreak);
    ASSERT_EQ(layout.size(), 10);
    // Index 1 is the shot at frame 60, which is 2 s at 30 fps.
    EXPECT_EQ(layout[1].description,
              QStringLiteral("Text overlay at 2s needs repositioning for HE — RTL layout required"));
    EXPECT_EQ(layout[1].suggestion, QStringLiteral("Mirror text alignment and adjust margins for RTL reading order"));
    EXPECT_EQ(engine.report()->layoutChanges, 20);
    EXPECT_EQ(engine.report()->totalTextOverlays, 20);
}

// The expected extra time equals running seconds × (expansion - 1) × 0.4: 100 × 0.5 × 0.4 = 20,
// 100 × 0.3 × 0.4 = 12 and 10 × 1 × 0.4 = 4.
TEST(Localization, TheDubbedVoiceOverAndItsWarning)
{
    struct Row {
        qint64 runningFrames;
        double expansion;
        double delta;
        double rate;
        std::optional<QString> suggestion;
    };
    // Extra time of 20% would ask for a rate of 1.2 and is held at 1.15, while 12% passes as 1.12.
    // Four seconds leave the rate at 1.0. The warning does not follow the seconds alone: 12 s on
    // top of 100 s raise none, 4 s on top of 10 s do.
    const QList<Row> rows{
        {3000, 1.5, 20, 1.15, QStringLiteral("Increase speech rate to 115% or trim pauses in dubbed audio")},
        {3000, 1.3, 12, 1.12, std::nullopt},
        {300, 2.0, 4, 1.0, QStringLiteral("Increase speech rate to 100% or trim pauses in dubbed audio")},
    };
    for (const Row& row : rows) {
        MultiLanguageLocalizationEngine engine;
        engine.setSelectedLanguages({language("es", ScriptSystem::latin, 400, row.expansion)});
        engine.generateVariants(graphOf({shot(0, row.runningFrames, 0.9, false)}), 30,
                                MultiLanguageLocalizationEngine::english(), kYouTube);
        const AudioMixAdjustment& mix = engine.variants()[0].audioMixAdjustments;
        EXPECT_NEAR(mix.voiceoverDurationDelta, row.delta, 1e-9);
        EXPECT_NEAR(mix.speechRateAdjustment, row.rate, 1e-9);
        EXPECT_EQ(mix.voiceoverLanguage, QStringLiteral("es"));
        EXPECT_EQ(mix.musicDuckLevel, -12);
        EXPECT_TRUE(mix.ambientPreserve);
        const auto gaps = warningsOf(engine, W::voiceoverGap);
        ASSERT_EQ(gaps.size(), row.suggestion ? 1 : 0);
        if (row.suggestion) {
            EXPECT_EQ(gaps[0].suggestion, *row.suggestion);
            // The delta is printed with one decimal, so 20 reads as 20.0s.
            EXPECT_EQ(gaps[0].description,
                      QStringLiteral("ES voiceover estimated %1s longer than original — may require pacing adjustment")
                          .arg(row.delta, 0, 'f', 1));
        }
    }
}

TEST(Localization, PlatformRowsMatchTheNameExactly)
{
    MultiLanguageLocalizationEngine engine;
    engine.setSelectedLanguages(
        {language("ja", ScriptSystem::cjk, 300, 1), language("ko", ScriptSystem::hangul, 300, 1)});
    // The two spellings of one name differ just in case. The capitalised one must miss the row
    // that allows 100 characters and get 90, so a lookup that ignores case would fail here.
    const QStringList platforms{QStringLiteral("YouTube"), QStringLiteral("shorts"), QStringLiteral("youtube")};
    engine.generateVariants(graphOf({shot(0, 30)}), 30, MultiLanguageLocalizationEngine::english(), platforms);
    struct Row {
        const char* aspect;
        qint64 length;
        const char* style;
    };
    // The expectations stand in the order of the platforms above, since the variants must keep the
    // order in which the platforms were passed.
    const QList<Row> rows{{"16:9", 90, "sidecar"}, {"9:16", 80, "burned-in"}, {"16:9", 100, "sidecar"}};
    const auto& variants = engine.variants()[0].platformVariants;
    ASSERT_EQ(variants.size(), 3);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(variants[i].platform, platforms[i]);
        EXPECT_EQ(variants[i].aspectRatio, QLatin1String(rows[i].aspect));
        EXPECT_EQ(variants[i].maxCaptionLength, rows[i].length);
        EXPECT_EQ(variants[i].captionStyle, QLatin1String(rows[i].style));
        EXPECT_EQ(variants[i].thumbnailTextLanguage, QStringLiteral("ja"));
    }
    // Both scripts are East Asian but break lines differently: the first may wrap after any
    // character, Hangul has to respect morphemes.
    EXPECT_EQ(engine.variants()[0].captionAdjustments[0].lineBreakStrategy, LineBreakStrategy::characterWrap);
    EXPECT_EQ(engine.variants()[1].captionAdjustments[0].lineBreakStrategy, LineBreakStrategy::morphemeBound);
    // Two languages times three platforms make 6 variants. The caption total stays at 1, because
    // the single source caption is not counted again for each language.
    EXPECT_EQ(engine.report()->variantsGenerated, 6);
    EXPECT_DOUBLE_EQ(engine.report()->estimatedProcessingMinutes, 5);
    EXPECT_EQ(engine.report()->totalCaptions, 1);
    EXPECT_EQ(engine.variants()[0].status, LocalizationVariantStatus::ready);
    EXPECT_EQ(engine.progress(), 1.0);
}

TEST(Localization, ErrorsLeaveThePreviousRunInPlace)
{
    MultiLanguageLocalizationEngine engine;
    QSignalSpy processing(&engine, &MultiLanguageLocalizationEngine::isProcessingChanged);
    // Both the languages and the shots are missing here, and the message names the languages, so
    // that check comes first. It also comes before the processing state changes, hence no signal.
    engine.generateVariants(graphOf({}), 30, MultiLanguageLocalizationEngine::english(), kYouTube);
    EXPECT_EQ(
        engine.lastError(),
        QStringLiteral("No target languages selected — enable at least one language before generating variants."));
    EXPECT_EQ(processing.count(), 0);
    EXPECT_EQ(engine.progress(), 0);

    engine.setSelectedLanguages({language("fr", ScriptSystem::latin, 200, 1.2)});
    engine.generateVariants(graphOf({shot(0, 90)}), 30, MultiLanguageLocalizationEngine::english(), kYouTube);
    ASSERT_EQ(engine.variants().size(), 1);
    // Kept for comparison with the state after the refused runs below.
    const auto before = engine.variants();
    engine.generateVariants(graphOf({}), 30, MultiLanguageLocalizationEngine::english(), kYouTube);
    EXPECT_EQ(engine.lastError(),
              QStringLiteral("No shots in timeline — add clips with captions or speech before "
                             "generating localization variants."));
    EXPECT_EQ(engine.variants(), before);
    EXPECT_TRUE(engine.report().has_value());
    EXPECT_FALSE(engine.isProcessing());
    // Progress is back at 0, although a completed run leaves it at 1.0; the old variants do not
    // bring their old progress with them.
    EXPECT_EQ(engine.progress(), 0);

    // A language the planner cannot divide by stops the run before it starts.
    for (double wpm : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN()}) {
        // The usable language stands first, so an engine that checked languages one by one while
        // planning would already have replaced the French variant before it met the bad one.
        engine.setSelectedLanguages(
            {language("fr", ScriptSystem::latin, 200, 1.2), language("zz", ScriptSystem::latin, wpm, 1)});
        engine.generateVariants(graphOf({shot(0, 90)}), 30, MultiLanguageLocalizationEngine::english(), kYouTube);
        EXPECT_TRUE(engine.lastError().startsWith(QStringLiteral("ZZ has no usable reading speed"))) << wpm;
        EXPECT_EQ(engine.variants(), before);
    }
}

TEST(Localization, OddShotsAndRatesGiveFiniteBoundedPlans)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PerceptionShot reversed = shot(900, 300, nan);
    // Half the largest qint64 is as long as this shot can safely be: a caption that grows by its
    // own length ends at most at twice that, which still fits. A larger one would overflow.
    PerceptionShot huge = shot(0, std::numeric_limits<qint64>::max() / 2);
    QList<PerceptionShot> shots{reversed, huge, shot(-300, -100)};
    for (int i = 0; i < 100000; ++i)
        shots.append(shot(i * 3, i * 3 + 2, 0.9, i % 2 == 0));
    MultiLanguageLocalizationEngine engine;
    // One word a minute and fifty-fold expansion ask for far more reading time than any shot has,
    // so the limits on growth decide the result.
    engine.setSelectedLanguages({language("ar", ScriptSystem::arabic, 1, 50)});
    engine.generateVariants(graphOf(shots), nan, MultiLanguageLocalizationEngine::english(), kYouTube);
    ASSERT_TRUE(engine.lastError().isEmpty());
    const LocalizationVariant& v = engine.variants()[0];
    // For the reversed shot the length is negative, and growing by it would move the end
    // backwards. For the huge one, a wrapped sum would show up here as a smaller end.
    for (const CaptionAdjustment& c : v.captionAdjustments)
        EXPECT_GE(c.adjustedEndFrame, c.originalEndFrame);
    EXPECT_TRUE(std::isfinite(v.audioMixAdjustments.voiceoverDurationDelta));
    EXPECT_TRUE(std::isfinite(v.audioMixAdjustments.speechRateAdjustment));
    // Qt prints NaN as "nan", so this finds a bad frame rate or density that made its way into a
    // text.
    for (const auto& w : engine.report()->warnings)
        EXPECT_FALSE(w.description.contains(QLatin1String("nan"))) << w.description.toStdString();
}

} // namespace
} // namespace oryn
