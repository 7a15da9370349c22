/*
 * Plans how a cut would be adapted for each selected language, working from shot timing and word
 * counts with placeholder texts. generateVariants checks the languages, sorts the shots, then for
 * each language runs the caption, overlay and audio mix helpers in turn and adds one platform
 * variant per target platform. The helpers share one Run, which carries the frame rate and running
 * time in and gathers counters and warnings across all languages. Variants and report are built in
 * locals and stored only at the end, so a run that stops early leaves the previous results in
 * place. adoptStateOf copies the results of another engine and signals only the fields that
 * differ.
 */
#include "AI/Director/MultiLanguageLocalizationEngine.h"

#include "AI/Director/DirectorShots.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

// Upper limit on overlays per language; shots are visited in start order, so the earliest matching
// ones are taken.
constexpr qsizetype kOverlayCandidates = 10;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

/// A double truncated toward zero into the 64-bit range; not a number gives 0.
qint64 truncated(double value)
{
    // Infinities map to the ends of the 64-bit range. Not a number fails both comparisons and ends
    // at 0.
    if (!std::isfinite(value))
        return value > 0 ? std::numeric_limits<qint64>::max() : (value < 0 ? std::numeric_limits<qint64>::min() : 0);
    // Just below 2^63 (about 9.22e18), so the cast always gets a value that fits; converting an
    // out-of-range double to an integer is undefined behaviour.
    constexpr double kLimit = 9.2e18;
    return static_cast<qint64>(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

QString number(qint64 value)
{
    return QString::number(value);
}

/// The words of `transcript` that start in [start, end), by binary search over the
/// start-sorted words.
qint64 wordsIn(const QList<qint64>& wordStarts, qint64 start, qint64 end)
{
    if (end <= start)
        return 0;
    const auto first = std::lower_bound(wordStarts.cbegin(), wordStarts.cend(), start);
    // Searching on from `first` keeps the difference from going negative. A word starting exactly
    // at `end` is left to the next shot: starts 0, 10 and 30 with the range 0 to 30 give 2.
    const auto last = std::lower_bound(first, wordStarts.cend(), end);
    return static_cast<qint64>(last - first);
}

// Working state of one generateVariants call. It is not reset between languages, so the counters
// are totals over all of them and the warnings end up grouped by language.
struct Run {
    double fps = 1;
    double runningSeconds = 0;
    qint64 timingAdjustments = 0;
    qint64 layoutChanges = 0;
    QList<LocalizationWarning> warnings;

    void warn(const TargetLanguage& language, LocalizationWarningType type, QString description, QString suggestion)
    {
        warnings.append({newId(), language, type, std::move(description), std::move(suggestion)});
    }
};

// Makes one caption per shot that has speech or audio, lengthening it when the translation needs
// more reading time. A null `wordStarts` means no transcript, so words are estimated; otherwise
// the list must be sorted for wordsIn.
QList<CaptionAdjustment> captions(const QList<PerceptionShot>& shots, const TargetLanguage& language, Run& run,
                                  const QList<qint64>* wordStarts)
{
    QList<CaptionAdjustment> result;
    const double fps = run.fps;
    // Used as a divisor below; generateVariants has already turned away languages whose isUsable()
    // is false.
    const double wordsPerSecond = language.readingSpeedWPM / 60;
    const bool dense = isDenseScript(language.scriptSystem);
    for (const PerceptionShot& shot : shots) {
        // A shot is skipped only when both signs are missing; audio without lip sync still gets a
        // caption.
        if (shot.lipSyncFlag != PerceptionLipSyncFlag::ok && !shot.audioPresent)
            continue;
        const qint64 s = shot.startFrame;
        const qint64 e = shot.endFrame;
        // A reversed shot shows its caption for no time.
        const double d = std::max(0.0, static_cast<double>(e) - static_cast<double>(s));
        const double t = d / fps;
        // A transcript with no word in this shot gives 0 words, not the estimate. Without a
        // transcript a 4 s shot counts as 10 words.
        const qint64 words = wordStarts ? wordsIn(*wordStarts, s, e) : truncated(t * 2.5);
        const qint64 translated = truncated(language.textExpansionFactor * static_cast<double>(words));
        // Reading time missing from the shot, in seconds; negative when there is time to spare.
        // Ten words at an expansion of 1.5 become 15, which at 150 WPM take 6 s, so a 4 s shot
        // lacks 2 s.
        const double extra = static_cast<double>(translated) / wordsPerSecond - t;
        qint64 end = e;
        // Shortfalls of up to half a second are left alone.
        if (extra > 0.5) {
            // Growth is capped at the shot's own length, so a caption at most doubles. At 30 fps
            // the 2 s above add 60 frames to a 120-frame shot; a shortfall of 20 s would add only
            // 120.
            const double grow = std::min(d, static_cast<double>(truncated(fps * extra)));
            end = truncated(static_cast<double>(e) + grow);
            ++run.timingAdjustments;
        }
        CaptionAdjustment caption;
        caption.id = newId();
        caption.originalStartFrame = s;
        caption.originalEndFrame = e;
        caption.originalText = QStringLiteral("[Source caption at %1]").arg(s);
        // The two-string form of arg() fills both markers in one pass, so a percent marker inside
        // the language id is not replaced again. It takes strings, hence number(s).
        caption.translatedText = QStringLiteral("[Translated %1 at %2]").arg(language.id, number(s));
        // Only the end ever moves; the caption still starts with its shot.
        caption.adjustedStartFrame = s;
        caption.adjustedEndFrame = end;
        // Dense scripts get larger captions here but smaller titles in overlays().
        caption.fontSizeMultiplier = dense ? 1.15 : 1.0;
        caption.lineBreakStrategy = language.scriptSystem == ScriptSystem::cjk ? LineBreakStrategy::characterWrap
            : language.scriptSystem == ScriptSystem::hangul                    ? LineBreakStrategy::morphemeBound
                                                                               : LineBreakStrategy::wordBound;
        result.append(caption);

        // The floor keeps the division below defined for a shot of no length, or a reversed one.
        // Such a shot has 0 words, so its rate is 0 and no warning follows.
        const double shown = std::max((static_cast<double>(end) - static_cast<double>(s)) / fps, 0.001);
        const double rate = static_cast<double>(translated) / shown * 60;
        // Measured after the extension, so it mostly fires when the cap cut the growth short: 60
        // words shown for 8 s are 450 WPM, well above 1.3 × 150 = 195.
        if (rate > 1.3 * language.readingSpeedWPM)
            run.warn(language, LocalizationWarningType::readingSpeed,
                     QStringLiteral("Caption at %1s requires %2 WPM — above comfortable reading speed for %3")
                         .arg(number(truncated(static_cast<double>(s) / fps)),
                              number(truncated(std::min(rate, 9999.0))), language.name),
                     QStringLiteral("Split into multiple caption segments or simplify translation"));
    }
    return result;
}

// Plans title overlays for languages whose text grows by more than 10% or that read right to left;
// for others it returns an empty list and adds no warnings.
QList<TextOverlayAdjustment> overlays(const QList<PerceptionShot>& shots, const TargetLanguage& language, Run& run)
{
    QList<TextOverlayAdjustment> result;
    // A percentage, not a factor: 1.25 gives 25. It can be zero or negative for a right-to-left
    // language, which passes the check below whatever its growth.
    const double growth = (language.textExpansionFactor - 1) * 100;
    const bool rtl = isRightToLeft(language.scriptSystem);
    if (!(growth > 10 || rtl))
        return result;
    qsizetype candidates = 0;
    for (const PerceptionShot& shot : shots) {
        if (candidates == kOverlayCandidates)
            break;
        // Written as a negated "less than" so that a density that is not a number is skipped too.
        // Skipped shots do not use up the limit.
        if (!(DirectorShots::measure(shot.subjectDensity) < 0.3))
            continue;
        ++candidates;
        const qint64 s = shot.startFrame;
        TextOverlayAdjustment overlay;
        overlay.id = newId();
        // Derived from the start frame, so shots starting on the same frame share this clip id,
        // while `overlay.id` stays unique.
        overlay.clipID = QStringLiteral("clip_%1").arg(s);
        overlay.originalText = QStringLiteral("[Title at %1]").arg(s);
        overlay.translatedText = QStringLiteral("[Translated title %1]").arg(language.id);
        overlay.fontSizeMultiplier = isDenseScript(language.scriptSystem) ? 0.9 : 1.0;
        overlay.widthExpansionPct = growth;
        overlay.isRTL = rtl;
        // Stricter than the entry check: a left-to-right language growing by 20% gets overlays but
        // no repositioning, while one growing by 30% gets both and a warning for each overlay.
        overlay.requiresReposition = growth > 25 || rtl;
        // Counts every planned overlay, repositioned or not, so the total equals the report's
        // totalTextOverlays.
        ++run.layoutChanges;
        result.append(overlay);
        if (overlay.requiresReposition)
            run.warn(language, LocalizationWarningType::layoutBreak,
                     QStringLiteral("Text overlay at %1s needs repositioning for %2 — %3")
                         .arg(number(truncated(static_cast<double>(s) / run.fps)), language.name,
                              rtl ? QStringLiteral("RTL layout required")
                                  : QStringLiteral("text expansion exceeds safe area")),
                     rtl ? QStringLiteral("Mirror text alignment and adjust margins for RTL reading order")
                         : QStringLiteral("Reduce font size or use abbreviated translation"));
    }
    return result;
}

// Estimates how much longer the dubbed voice runs, counting 40% of the text expansion as extra
// time, and picks a speech rate to absorb it.
AudioMixAdjustment audioMix(const TargetLanguage& language, Run& run)
{
    const double total = run.runningSeconds;
    const double delta = total * (language.textExpansionFactor - 1) * 0.4;
    // Overruns of up to 5 s keep the normal rate. A 100 s cut at 1.25 runs 10 s over and gets 1.1;
    // at 1.5 it runs 20 s over and is held at 1.15. With no running time `delta` is 0, so the
    // division by `total` is not reached.
    const double rate = delta > 5 ? std::min(delta / total + 1, 1.15) : 1.0;
    // Equivalent to an expansion above about 1.375, whatever the length of the cut; the 100 s
    // example warns at 1.5 but not at 1.25.
    if (delta > 0.15 * total)
        run.warn(language, LocalizationWarningType::voiceoverGap,
                 QStringLiteral("%1 voiceover estimated %2s longer than original — may require pacing adjustment")
                     .arg(language.name, DirectorShots::fixed(delta, 1)),
                 QStringLiteral("Increase speech rate to %1% or trim pauses in dubbed audio")
                     .arg(DirectorShots::fixed(rate * 100, 0)));
    return {language.id, delta, -12, true, rate};
}

// Chooses delivery settings by exact, case-sensitive name. An unknown name, or "YouTube" with
// capitals, still yields a variant, with the defaults of the last branch.
PlatformLocaleVariant platformVariant(const QString& platform, const TargetLanguage& language)
{
    PlatformLocaleVariant variant;
    variant.id = newId();
    variant.platform = platform;
    variant.language = language;
    variant.thumbnailTextLanguage = language.id;
    if (platform == QLatin1String("youtube")) {
        variant.aspectRatio = QStringLiteral("16:9");
        variant.maxCaptionLength = 100;
        variant.captionStyle = QStringLiteral("sidecar");
    } else if (platform == QLatin1String("reels") || platform == QLatin1String("tiktok")
               || platform == QLatin1String("shorts")) {
        variant.aspectRatio = QStringLiteral("9:16");
        variant.maxCaptionLength = 80;
        variant.captionStyle = QStringLiteral("burned-in");
    } else {
        variant.aspectRatio = QStringLiteral("16:9");
        variant.maxCaptionLength = 90;
        variant.captionStyle = QStringLiteral("sidecar");
    }
    return variant;
}

} // namespace

MultiLanguageLocalizationEngine::MultiLanguageLocalizationEngine(QObject* parent)
    : QObject(parent)
{
}

MultiLanguageLocalizationEngine::~MultiLanguageLocalizationEngine() = default;

// The instance is created on the first call and lives until the program exits; C++ guarantees that
// this initialisation happens once.
MultiLanguageLocalizationEngine& MultiLanguageLocalizationEngine::shared()
{
    static MultiLanguageLocalizationEngine engine;
    return engine;
}

// Passed as the source language it is only recorded in the report; no timing is computed from it.
TargetLanguage MultiLanguageLocalizationEngine::english()
{
    return {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English"), ScriptSystem::latin, 250, 1.0};
}

// An equal list is ignored without a signal. Variants and report from the previous selection stay
// until the next successful run.
void MultiLanguageLocalizationEngine::setSelectedLanguages(QList<TargetLanguage> languages)
{
    if (languages == m_selectedLanguages)
        return;
    m_selectedLanguages = std::move(languages);
    Q_EMIT selectedLanguagesChanged();
}

void MultiLanguageLocalizationEngine::setLastError(const QString& error)
{
    if (error == m_lastError)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}

void MultiLanguageLocalizationEngine::setIsProcessing(bool processing)
{
    if (processing == m_isProcessing)
        return;
    m_isProcessing = processing;
    Q_EMIT isProcessingChanged();
}

void MultiLanguageLocalizationEngine::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

// Runs synchronously and emits progress along the way. The two language checks come before any
// other state is touched; the check for shots comes later, when the old error is cleared and
// progress is back at 0.
void MultiLanguageLocalizationEngine::generateVariants(const PerceptionGraph& graph, double fps,
                                                       const TargetLanguage& sourceLanguage,
                                                       const QStringList& targetPlatforms,
                                                       const QList<TranscriptWord>& transcript)
{
    if (m_selectedLanguages.isEmpty()) {
        setLastError(
            QStringLiteral("No target languages selected — enable at least one language before generating variants."));
        return;
    }
    // as_const keeps the loop from detaching the implicitly shared list. All languages are checked
    // before any work, so one bad entry stops the whole run.
    for (const TargetLanguage& language : std::as_const(m_selectedLanguages))
        if (!language.isUsable()) {
            setLastError(QStringLiteral("%1 has no usable reading speed or text expansion — correct the language "
                                        "before generating variants.")
                             .arg(language.name.isEmpty() ? language.id : language.name));
            return;
        }
    setLastError({});
    setIsProcessing(true);
    setProgress(0);

    // Start order decides the order of captions and which shots fill the overlay limit.
    const QList<PerceptionShot> shots = DirectorShots::sortedByStart(graph.shots);
    if (shots.isEmpty()) {
        setLastError(QStringLiteral(
            "No shots in timeline — add clips with captions or speech before generating localization variants."));
        setIsProcessing(false);
        return;
    }
    Run run;
    run.fps = DirectorShots::safeFps(fps);
    run.runningSeconds = static_cast<double>(DirectorShots::runningTime(shots)) / run.fps;

    QList<qint64> wordStarts;
    for (const TranscriptWord& word : transcript)
        wordStarts.append(word.startFrame);
    // wordsIn searches this list by bisection and would miscount if it were unsorted.
    std::sort(wordStarts.begin(), wordStarts.end());
    const QList<qint64>* words = transcript.isEmpty() ? nullptr : &wordStarts;

    // A copy, because setProgress emits inside the loop: a slot that changed the selection would
    // otherwise invalidate the `language` reference.
    const QList<TargetLanguage> languages = m_selectedLanguages;
    QList<LocalizationVariant> made;
    made.reserve(languages.size());
    qint64 overlayCount = 0;
    for (qsizetype i = 0; i < languages.size(); ++i) {
        const TargetLanguage& language = languages[i];
        LocalizationVariant variant;
        variant.id = newId();
        variant.language = language;
        // The order of these three calls is also the order of a language's warnings in the report:
        // captions, overlays, then mix.
        variant.captionAdjustments = captions(shots, language, run, words);
        variant.textOverlayAdjustments = overlays(shots, language, run);
        variant.audioMixAdjustments = audioMix(language, run);
        for (const QString& platform : targetPlatforms)
            variant.platformVariants.append(platformVariant(platform, language));
        variant.status = LocalizationVariantStatus::ready;
        overlayCount += variant.textOverlayAdjustments.size();
        made.append(std::move(variant));
        setProgress(static_cast<double>(i + 1) / static_cast<double>(languages.size()));
    }

    LocalizationReport report;
    report.sourceLanguage = sourceLanguage;
    report.targetLanguages = languages;
    // Which shots get a caption does not depend on the language, so one variant's count stands for
    // all. Overlays do depend on it and are summed instead.
    report.totalCaptions = made.first().captionAdjustments.size();
    report.totalTextOverlays = overlayCount;
    // Counts platform deliveries: 3 languages on 2 platforms give 6, and an empty platform list
    // gives 0 although `made` is filled.
    report.variantsGenerated = static_cast<qint64>(made.size()) * static_cast<qint64>(targetPlatforms.size());
    report.timingAdjustments = run.timingAdjustments;
    report.layoutChanges = run.layoutChanges;
    report.estimatedProcessingMinutes = 2.5 * static_cast<double>(languages.size());
    report.warnings = std::move(run.warnings);

    // The variants are announced before the report is replaced, so a slot on variantsChanged still
    // reads the old report; code needing both should wait for reportChanged.
    m_variants = std::move(made);
    Q_EMIT variantsChanged();
    m_report = std::move(report);
    Q_EMIT reportChanged();
    setIsProcessing(false);
}

// Each field is assigned and announced in turn, so a slot may see later fields still unchanged.
// The processing flag is not copied and keeps this engine's own value.
void MultiLanguageLocalizationEngine::adoptStateOf(const MultiLanguageLocalizationEngine& other)
{
    if (&other == this)
        return;
    if (m_selectedLanguages != other.m_selectedLanguages) {
        m_selectedLanguages = other.m_selectedLanguages;
        Q_EMIT selectedLanguagesChanged();
    }
    if (m_variants != other.m_variants) {
        m_variants = other.m_variants;
        Q_EMIT variantsChanged();
    }
    if (m_report != other.m_report) {
        m_report = other.m_report;
        Q_EMIT reportChanged();
    }
    if (m_progress != other.m_progress) {
        m_progress = other.m_progress;
        Q_EMIT progressChanged();
    }
    if (m_lastError != other.m_lastError) {
        m_lastError = other.m_lastError;
        Q_EMIT lastErrorChanged();
    }
}

} // namespace oryn
