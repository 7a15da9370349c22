// Content structure, audience personas, trend alignment and the competitor
// benchmark of the channel learner.

#include "AI/Learning/ChannelLearnerSupport.h"
#include "AI/Learning/YouTubeChannelLearner.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

using namespace ChannelLearnerSupport;

namespace {

/// Duration, cut rate and mean subject density of a cut, as the audience and
/// market analyses measure them.
struct CutMeasures {
    double duration = 0;
    double cutsPerMinute = 0;
    // Both means keep this midpoint when there are no shots, so an empty cut passes none of the
    // low or high density and motion thresholds used below.
    double meanDensity = 0.5;
    double meanMotion = 0.5;
};

// Takes the length from the latest end frame, so the shots may come in any order. The frame rate
// is a divisor; callers pass it through safeFps first.
CutMeasures measure(const QList<PerceptionShot>& shots, double fps)
{
    CutMeasures m;
    // Without shots the cut counts as one frame long, which keeps the duration above zero.
    qint64 largestEnd = 1;
    if (!shots.isEmpty()) {
        largestEnd = shots.constFirst().endFrame;
        for (const PerceptionShot& s : shots)
            largestEnd = std::max(largestEnd, s.endFrame);
    }
    m.duration = double(largestEnd) / fps;
    const double count = double(shots.size());
    // The rate counts shots, not the joins between them: 20 shots in 40 s give 30 per minute. A
    // cut shorter than a second is rated as if it lasted one, so 3 shots in 0.5 s give 180 and not
    // 360.
    m.cutsPerMinute = m.duration >= 1 ? count / m.duration * 60 : count * 60;
    if (!shots.isEmpty()) {
        double density = 0;
        double motion = 0;
        for (const PerceptionShot& s : shots) {
            density += s.subjectDensity;
            motion += s.motionLevel;
        }
        m.meanDensity = density / count;
        m.meanMotion = motion / count;
    }
    return m;
}

// The lists are static, so the returned reference stays valid after the call. Each upper bound is
// exclusive: 119 s gets the short form, 120 s the middle one and 600 s the long one.
const QList<QString>& templateFor(double duration)
{
    static const QList<QString> shortForm{QStringLiteral("Hook (0-5s)"), QStringLiteral("Value Prop (5-15s)"),
                                          QStringLiteral("Core Content (15-90s)"), QStringLiteral("CTA (90-end)")};
    static const QList<QString> midForm{QStringLiteral("Hook (0-10s)"), QStringLiteral("Intro (10-30s)"),
                                        QStringLiteral("Section 1"),    QStringLiteral("Section 2"),
                                        QStringLiteral("Section 3"),    QStringLiteral("CTA + Outro")};
    static const QList<QString> longForm{QStringLiteral("Cold Open (0-15s)"),
                                         QStringLiteral("Intro (15-45s)"),
                                         QStringLiteral("Act 1"),
                                         QStringLiteral("Transition"),
                                         QStringLiteral("Act 2"),
                                         QStringLiteral("Transition"),
                                         QStringLiteral("Act 3"),
                                         QStringLiteral("CTA"),
                                         QStringLiteral("End Card")};
    if (duration < 120)
        return shortForm;
    if (duration < 600)
        return midForm;
    return longForm;
}

} // namespace

// Lays segments along the cut in the order hook, introduction, chapters, call to action and outro.
// Only the hook is always present, and the segments need not cover the whole duration.
ContentStructure YouTubeChannelLearner::analyzeContentStructure(const PerceptionGraph& graph, double fpsIn) const
{
    const double fps = safeFps(fpsIn);
    const QList<PerceptionShot> shots = sortedShots(graph.shots);
    // The last shot after sorting sets the length, and a graph without shots counts as one frame.
    const double duration = double(shots.isEmpty() ? 1 : shots.constLast().endFrame) / fps;
    const double hook = estimateHookSecs(shots, graph.tensionCurve, fps, 1.0);
    // Clipped so that the hook cannot end after a cut shorter than the estimate.
    const double hookEnd = std::min(hook, duration);
    ContentStructure result;
    result.totalDurationSec = duration;
    result.segments.append({QStringLiteral("Opening Hook"), 0, hookEnd, SegmentType::hook, 0.85});
    // The introduction takes 5% of the cut but at least 5 s, and stops at the end. After an 8 s
    // hook it runs to 18 s in a 200 s cut and to 13 s in a 60 s cut.
    const double introEnd = std::min(hookEnd + std::max(0.05 * duration, 5.0), duration);
    // An introduction of 2 s or less is left out, yet introEnd still bounds where the first
    // chapter may start.
    if (hookEnd + 2 < introEnd)
        result.segments.append({QStringLiteral("Introduction"), hookEnd, introEnd, SegmentType::intro, 0.7});
    const QList<ChapterSuggestion> chapters = suggestChapters(graph, fps, 30);
    const double outroStart = 0.9 * duration;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const double start = double(chapters[i].frame) / fps;
        // A chapter lasts until the next one starts, and the last one until the final tenth: in a
        // 300 s cut it ends at 270 s.
        const double next = i + 1 < chapters.size() ? double(chapters[i + 1].frame) / fps : outroStart;
        // The chapter is dropped whole, not shortened, so its time after the introduction goes to
        // no other segment.
        if (start < introEnd)
            continue;
        // The last value falls by 0.05 with each place in the chapter list, and skipped chapters
        // count as places: if the first is skipped, the second still gets 0.55.
        result.segments.append({chapters[i].suggestedTitle, start, std::min(outroStart, next), SegmentType::mainContent,
                                0.6 - 0.05 * double(i)});
    }
    // Holds only above 50 s, where the last tenth is longer than 5 s. A 60 s cut gets its CTA from
    // 54 to 58 s and the outro up to 60 s; in a 200 s cut they run from 180 to 188 s and from 188
    // to 200 s.
    if (outroStart < duration - 5) {
        // A "CTA" of 8 s fits before the end from 80 s on; in a shorter cut it
        // takes what is left up to the last two seconds, which the outro keeps.
        const double ctaEnd = std::min(outroStart + 8, std::max(outroStart, duration - 2));
        result.segments.append({QStringLiteral("CTA"), outroStart, ctaEnd, SegmentType::callToAction, 0.3});
        result.segments.append({QStringLiteral("Outro"), ctaEnd, duration, SegmentType::outro, 0.15});
    }
    result.recommendedStructure = templateFor(duration);
    return result;
}

// Adds a persona with a raw weight for each trait the cut shows, scales the weights to shares, and
// lets the largest share choose the content strategy. The optimal length depends on pace and
// duration alone.
AudienceInsight YouTubeChannelLearner::modelAudiencePersonas(const PerceptionGraph& graph, double fpsIn,
                                                             const std::optional<ChannelStyleProfile>& style) const
{
    const double fps = safeFps(fpsIn);
    const CutMeasures m = measure(cleanShots(graph.shots), fps);
    AudienceInsight result;
    const auto add = [&](const char* name, double share, const char* behavior, const char* length, const char* peak,
                         const char* retention) {
        result.personas.append({newUuidString(), QString::fromUtf8(name), share, QString::fromUtf8(behavior),
                                QString::fromUtf8(length), QString::fromUtf8(peak), QString::fromUtf8(retention)});
    };
    if (m.cutsPerMinute > 25)
        add("Speed Watcher", 0.35, "Skips ahead, uses 2x playback, leaves if bored by second 8", "Under 10 minutes",
            "Fast montage, reveals, competitions", "High initial, steep drop at slow sections");
    if (m.duration > 600)
        add("Deep Diver", 0.25, "Watches full video, revisits sections, reads comments", "15-45 minutes",
            "Detailed explanations, experiments, deep analysis", "Gradual curve, re-watches key sections");
    // The only persona added without a condition, so the list is never empty and the total never
    // zero. Below 300 s its weight of 0.4 beats the others, which reach 0.35 at most, so it
    // dominates every cut that short.
    add("Casual Browser", m.duration < 300 ? 0.4 : 0.2, "Watches first 30%, decides, either finishes or leaves",
        "5-12 minutes", "Strong hook, clear value proposition, satisfying conclusion",
        "Decision point at 30%, stable if committed");
    if (m.meanMotion > 0.6)
        add("Visual Seeker", 0.2, "Attracted by thumbnails, stays for visual quality",
            "Any length if visually engaging", "Cinematography, transitions, visual effects",
            "Drops during talking head, peaks at visual sequences");
    if (style && style->subjectDensityTarget > 0.6)
        add("Personality Fan", 0.3, "Watches for the creator, not the topic", "Matches creator's typical format",
            "Personal stories, reactions, collaborations", "Steady throughout, peak at personal moments");
    // The weights rarely add up to 1 by themselves. At 30 cuts per minute over 700 s, with little
    // motion and no style, 0.35, 0.25 and 0.2 add up to 0.8 and become 0.4375, 0.3125 and 0.25.
    double total = 0;
    for (const AudiencePersona& p : result.personas)
        total += p.percentage;
    if (total > 0)
        for (AudiencePersona& p : result.personas)
            p.percentage /= total;
    result.dominantPersona = QStringLiteral("General");
    if (!result.personas.isEmpty()) {
        const AudiencePersona* best = &result.personas.constFirst();
        // Only a strictly larger share takes over, so in a tie the persona added first stays
        // dominant.
        for (const AudiencePersona& p : result.personas)
            if (p.percentage > best->percentage)
                best = &p;
        result.dominantPersona = best->name;
    }
    // Pace is tested before length, so a cut above 40 cuts per minute gets 480 s however long it
    // is. The last case takes 80% of the duration within 180 to 720 s: 500 s gives 400 s, 100 s
    // gives 180 s and 1000 s gives 720 s.
    if (m.cutsPerMinute > 40)
        result.optimalLengthSecs = 480;
    else if (m.duration > 1200)
        result.optimalLengthSecs = 900;
    else
        result.optimalLengthSecs = std::min(std::max(0.8 * m.duration, 180.0), 720.0);
    const QString& d = result.dominantPersona;
    // These names must match the ones passed to add above; a persona renamed in one place only
    // falls through to the general strategy.
    if (d == QLatin1String("Speed Watcher"))
        result.contentStrategy = QStringLiteral(
            "Front-load value; put the best content in the first 20%. Add pattern interrupts every 45 seconds.");
    else if (d == QLatin1String("Deep Diver"))
        result.contentStrategy =
            QStringLiteral("Add chapter markers for navigation. Include downloadable resources in the description.");
    else if (d == QLatin1String("Visual Seeker"))
        result.contentStrategy =
            QStringLiteral("Invest in B-roll quality. Use dynamic camera movement and color grading "
                           "to maintain visual interest.");
    else if (d == QLatin1String("Personality Fan"))
        result.contentStrategy = QStringLiteral("Include personal anecdotes and behind-the-scenes moments. Respond to "
                                                "audience comments in the video.");
    else
        result.contentStrategy = QStringLiteral(
            "Balance hook strength with content depth. Aim for consistent pacing with clear section transitions.");
    return result;
}

// Rates format, pacing, length and hook from 0 to 1, turns weak scores into suggestions and ranks
// fixed formats by how well the cut suits them. The style matters for one format only and may be
// absent.
TrendAlignment YouTubeChannelLearner::analyzeTrendAlignment(const PerceptionGraph& graph, double fpsIn,
                                                            const std::optional<ChannelStyleProfile>& style) const
{
    const double fps = safeFps(fpsIn);
    const QList<PerceptionShot> shots = cleanShots(graph.shots);
    const CutMeasures m = measure(shots, fps);
    // The first shot stands for the hook. Without shots it is taken as 3 s, which the hook score
    // below rates at 1.0.
    const double firstShot =
        shots.isEmpty() ? 3.0 : seconds(shots.constFirst().endFrame - shots.constFirst().startFrame, fps);
    TrendAlignment r;
    // Rises from 0 at 10 cuts per minute to 1 at 60, while the pacing score reaches 1 at 40
    // already: 30 cuts per minute score 0.4 here and 0.75 there.
    r.formatScore = std::clamp((m.cutsPerMinute - 10) / 50, 0.0, 1.0);
    r.pacingScore = std::clamp(m.cutsPerMinute / 40, 0.0, 1.0);
    // The narrow range has to be tested before the wider one that contains it. The final 0.6 is
    // left for 60 s up to 180 s and for anything over 900 s.
    if (m.duration >= 420 && m.duration <= 720)
        r.lengthScore = 1.0;
    else if (m.duration >= 180 && m.duration <= 900)
        r.lengthScore = 0.8;
    else if (m.duration < 60)
        r.lengthScore = 0.5;
    else
        r.lengthScore = 0.6;
    // A first shot of up to 3 s scores 1, one of 5 s scores 0.5 and one of 7 s or more scores 0.
    // The suggestion to shorten the hook thus begins above 4.6 s.
    r.hookScore = std::clamp((5 - firstShot) * 0.25 + 0.5, 0.0, 1.0);
    if (r.hookScore < 0.6)
        r.suggestions << QStringLiteral("Shorten your hook — trending videos grab attention in under 3 seconds");
    // Below 0.5 means fewer than 20 cuts per minute.
    if (r.pacingScore < 0.5)
        r.suggestions << QStringLiteral("Increase cut density — top-performing content averages 30+ cuts/min");
    // Only lengths outside 180 to 900 s score below 0.7, so a cut of 240 s, at 0.8, gets no advice
    // on length.
    if (r.lengthScore < 0.7)
        r.suggestions << QStringLiteral(
            "Aim for 7-12 minutes — the current algorithm sweet spot for ad revenue and retention");
    if (m.meanDensity < 0.4)
        r.suggestions << QStringLiteral(
            "Increase face/subject presence — videos with visible subjects get 35% more engagement");
    // Takes a first shot shorter than 4.2 s together with more than 45 cuts per minute.
    if (r.hookScore > 0.7 && r.formatScore > 0.7)
        r.suggestions << QStringLiteral("Strong format alignment — consider adding Shorts teasers to boost discovery");
    const auto format = [](const char* name, const char* views, const char* traits, double level) {
        return TrendingFormat{newUuidString(), QString::fromUtf8(name), QString::fromUtf8(views),
                              QString::fromUtf8(traits), level};
    };
    // Each format has one level for a cut that meets its condition and a lower one otherwise. With
    // 50 cuts per minute, a 2 s first shot, 400 s, density 0.55 and no style, the levels are 0.85,
    // 0.75, 0.3, 0.6 and 0.35, and sorting moves Versus up to third place.
    r.trendingFormats = {
        format("Hook + Challenge", "2-5M", "3s hook, reveal challenge, escalating stakes",
               r.hookScore > 0.7 && m.cutsPerMinute > 30 ? 0.85 : 0.4),
        format("Explained", "500K-2M", "Question hook, progressive reveal, visual aids",
               m.meanDensity > 0.5 && m.duration > 300 ? 0.75 : 0.35),
        format("Day-in-the-Life", "300K-1M", "Personal, warm color, music montage, real moments",
               style && style->colorWarmth > 0.2 ? 0.7 : 0.3),
        format("Versus / Comparison", "1-3M", "Split screen, A/B testing, verdict", m.cutsPerMinute > 20 ? 0.6 : 0.25),
        format("Story Time", "200K-800K", "Single camera, personal narrative, emotional arc",
               m.cutsPerMinute < 20 && m.meanDensity > 0.6 ? 0.8 : 0.35),
    };
    stableSortDescending(r.trendingFormats, [](const TrendingFormat& f) { return f.matchLevel; });
    // The plain mean of the four scores: 0.4, 0.75, 1 and 1 give 0.7875.
    r.overallScore = 0.25 * (r.formatScore + r.pacingScore + r.lengthScore + r.hookScore);
    return r;
}

CompetitorBenchmark
YouTubeChannelLearner::benchmarkAgainstCompetitors(const PerceptionGraph& graph, double fpsIn,
                                                   const std::optional<ChannelStyleProfile>& style,
                                                   const QList<ChannelStyleProfile>& competitors) const
{
    const double fps = safeFps(fpsIn);
    const CutMeasures m = measure(cleanShots(graph.shots), fps);
    // These figures stand in for the market when no competitor profiles are given.
    double pace = 25;
    double subject = 0.55;
    double warmth = 0.15;
    double music = 0.65;
    if (!competitors.isEmpty()) {
        // The defaults must be cleared before summing, or they would be added to the competitors'
        // values.
        pace = subject = warmth = music = 0;
        for (const ChannelStyleProfile& c : competitors) {
            // Cut length becomes a rate before averaging, so cuts of 2 s and 4 s count as 30 and
            // 15 per minute and average 22.5. The floor of 1 s caps the rate at 60 and keeps the
            // divisor from reaching zero.
            pace += 60 / std::max(finite(c.avgCutLengthSecs), 1.0);
            subject += finite(c.subjectDensityTarget);
            warmth += finite(c.colorWarmth);
            music += finite(c.musicPresence);
        }
        const double n = double(competitors.size());
        pace /= n;
        subject /= n;
        warmth /= n;
        music /= n;
    }
    // A positive gap means this cut has more of the metric than the market. Smaller priority
    // numbers come first in the result.
    const auto gap = [](const char* metric, double yours, double theirs, QString recommendation, qint64 priority) {
        return CompetitiveGap{newUuidString(), QString::fromUtf8(metric), yours,   theirs,
                              yours - theirs,  std::move(recommendation), priority};
    };
    QList<CompetitiveGap> gaps;
    {
        // Wording and priority use different limits: 18 cuts against 25 is a gap of -7, which
        // already advises a faster pace but stays at priority 3. Priority 1 takes a gap of more
        // than 10 in either direction.
        const double g = m.cutsPerMinute - pace;
        gaps.append(gap("Pacing (cuts/min)", m.cutsPerMinute, pace,
                        g < -5       ? QStringLiteral("Speed up editing pace — competitors cut faster")
                            : g > 10 ? QStringLiteral("Your pacing is above average — this is a differentiator")
                                     : QStringLiteral("Pacing is competitive"),
                        std::abs(g) > 10 ? 1 : 3));
    }
    {
        const double g = m.meanDensity - subject;
        gaps.append(gap("Subject Presence", m.meanDensity, subject,
                        g < -0.15      ? QStringLiteral("Increase face time — competitors show subjects more")
                            : g > 0.15 ? QStringLiteral("Strong presenter presence — personal brand advantage")
                                       : QStringLiteral("Subject presence is competitive"),
                        std::abs(g) > 0.15 ? 2 : 3));
    }
    {
        // Without a style the warmth counts as 0. Against the default market value of 0.15 that
        // stays within the limit of 0.3, so a missing style raises no warning there.
        const double yours = style ? finite(style->colorWarmth) : 0.0;
        const double g = yours - warmth;
        gaps.append(gap("Color Warmth", yours, warmth,
                        std::abs(g) > 0.3
                            ? QStringLiteral("Your color grade stands out — could be a signature or a mismatch")
                            : QStringLiteral("Color temperature is competitive"),
                        std::abs(g) > 0.3 ? 2 : 4));
    }
    {
        // A missing style counts as 0.5, which is 0.15 under the default market value and so
        // within the limit of 0.2. The percentage in the advice is the market's mean, not the gap.
        const double yours = style ? finite(style->musicPresence) : 0.5;
        const double g = yours - music;
        gaps.append(gap("Music Coverage", yours, music,
                        g < -0.2 ? QStringLiteral("Add more background music — competitors use music ")
                                + QString::number(wholeNumber(music * 100)) + QStringLiteral("% of the time")
                                 : QStringLiteral("Music presence is competitive"),
                        std::abs(g) > 0.2 ? 2 : 3));
    }
    // Stable, so metrics of equal priority stay in the order pacing, subject, warmth, music.
    std::stable_sort(gaps.begin(), gaps.end(),
                     [](const CompetitiveGap& a, const CompetitiveGap& b) { return a.priority < b.priority; });
    // Distance costs the same in both directions, and the cap lets one metric take at most a
    // quarter of the score. Gaps of 5, 0.1, 0.1 and 0.2 cost 0.25, 0.05, 0.05 and 0.1, leaving
    // 0.55.
    double cost = 0;
    for (const CompetitiveGap& g : gaps)
        cost += std::min(std::abs(g.gap) * 0.5, 0.25);
    CompetitorBenchmark result;
    result.gaps = gaps;
    result.competitivenessScore = std::clamp(1 - cost, 0.0, 1.0);
    const CompetitiveGap* strongest = &gaps.constFirst();
    for (qsizetype i = 1; i < gaps.size(); ++i)
        if (gaps[i].gap > 0 && std::abs(gaps[i].gap) < std::abs(strongest->gap))
            strongest = &gaps[i];
    result.strongestMetric = strongest->metric;
    // Only a metric below the market qualifies, and the largest shortfall wins. If no gap is
    // negative the pointer stays null and the fallback text is used.
    const CompetitiveGap* weakest = nullptr;
    for (const CompetitiveGap& g : gaps)
        if (g.gap < 0 && (!weakest || std::abs(g.gap) > std::abs(weakest->gap)))
            weakest = &g;
    result.weakestMetric = weakest ? weakest->metric : QStringLiteral("None identified");
    return result;
}

} // namespace oryn
