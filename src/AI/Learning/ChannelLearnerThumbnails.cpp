// Thumbnail frames and title variants of the channel learner.

#include "AI/Learning/ChannelLearnerSupport.h"
#include "AI/Learning/YouTubeChannelLearner.h"
#include "Platform/Foundation/GraphemeText.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

using namespace ChannelLearnerSupport;

namespace {

QString nicheThumbnailText(const std::optional<ChannelStyleProfile>& style)
{
    if (style) {
        switch (style->niche) {
        case ChannelNiche::vlog:
            return QStringLiteral("Vlog thumbnails: expressive face + location hint + bold single-word text");
        case ChannelNiche::tech:
            return QStringLiteral("Tech thumbnails perform best with product in hand + reaction face + 2-3 word text");
        case ChannelNiche::education:
            return QStringLiteral("Educational: diagram/visual + question text + presenter pointing");
        case ChannelNiche::gaming:
            return QStringLiteral("Gaming: character art + bright colors + shocked face + minimal text");
        case ChannelNiche::fitness:
            return QStringLiteral("Fitness: before/after or peak moment + high contrast + transformation text");
        case ChannelNiche::cooking:
            return QStringLiteral("Food: completed dish + overhead angle + warm tones + simple text");
        case ChannelNiche::news: return QStringLiteral("News: headshot + bold headline text + red/yellow accents");
        case ChannelNiche::photography:
            return QStringLiteral("Photography: best photo as thumbnail + minimal overlays");
        default: break;
        }
    }
    return QStringLiteral("Focus on emotional expression + high contrast + 3 words or fewer");
}

QString channelThumbnailStyle(const std::optional<ChannelStyleProfile>& style)
{
    if (!style)
        return QStringLiteral("No channel style set — defaulting to general best practices");
    if (style->subjectDensityTarget > 0.7)
        return QStringLiteral("Face-forward, personality-driven");
    if (style->colorWarmth > 0.3)
        return QStringLiteral("Warm cinematic, lifestyle-oriented");
    if (style->musicPresence > 0.7)
        return QStringLiteral("High-energy, music-driven");
    return QStringLiteral("Clean, informative, balanced");
}

bool hasDigit(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

ThumbnailAnalysis YouTubeChannelLearner::analyzeThumbnails(const PerceptionGraph& graph, double fpsIn,
                                                           const std::optional<ChannelStyleProfile>& style,
                                                           const FrameMeasures& measures) const
{
    const double fps = safeFps(fpsIn);
    // Every shot is scored; only the ten kept become records (with their advice
    // texts and ids), so a long cut costs no more than its arithmetic.
    const QList<PerceptionShot> shots = sortedShots(graph.shots);
    QList<ThumbnailScore> scores;
    scores.reserve(shots.size());
    for (const PerceptionShot& shot : shots) {
        const double d = shot.subjectDensity;
        const double m = shot.motionLevel;
        ThumbnailScore s;
        const qint64 middle = shot.startFrame + (shot.endFrame - shot.startFrame) / 2;
        s.frameTimestamp = double(middle) / fps;
        s.emotionalImpact = m > 0.6 ? 0.8 : d > 0.7 ? 0.75 : 0.4;
        s.facePresence = d;
        const auto measured = measures.isEmpty() ? measures.cend() : measures.constFind(shot.id);
        if (measured != measures.cend()) {
            s.colorContrast = std::clamp(finite(measured->colorContrast), 0.0, 1.0);
            s.textReadability = std::clamp(finite(measured->textReadability), 0.0, 1.0);
        } else {
            s.colorContrast = std::min(std::max(0.5 + 0.3 * m + 0.2 * d, 0.2), 1.0);
            s.textReadability = std::min(std::max(1 - 0.5 * m, 0.3), 1.0);
        }
        s.compositionScore = std::min(0.4 * d + 0.3 * s.colorContrast + 0.3 * (1 - m), 1.0);
        s.overallScore = 0.3 * s.facePresence + 0.25 * s.emotionalImpact + 0.2 * s.colorContrast
            + 0.15 * s.compositionScore + 0.1 * s.textReadability;
        if (d > 0.7 && s.emotionalImpact > 0.7)
            s.category = ThumbnailCategory::reaction;
        else if (m > 0.7)
            s.category = ThumbnailCategory::actionShot;
        else if (d < 0.3 && s.colorContrast > 0.6)
            s.category = ThumbnailCategory::cinematic;
        else if (s.textReadability > 0.7)
            s.category = ThumbnailCategory::textHeavy;
        else
            s.category = ThumbnailCategory::mystery;
        scores.append(std::move(s));
    }
    stableSortDescending(scores, [](const ThumbnailScore& s) { return s.overallScore; });
    if (scores.size() > 10)
        scores.resize(10);
    for (ThumbnailScore& s : scores) {
        s.id = newUuidString();
        if (s.facePresence < 0.4)
            s.suggestions << QStringLiteral("Add a face or reaction — thumbnails with faces get 38% higher CTR");
        if (s.colorContrast < 0.5)
            s.suggestions << QStringLiteral("Boost contrast — thumbnail needs to stand out at 120px wide");
        if (s.textReadability < 0.5)
            s.suggestions << QStringLiteral("Scene is too busy for text overlay — pick a cleaner frame");
    }
    ThumbnailAnalysis result;
    result.candidates = scores;
    if (!scores.isEmpty())
        result.bestCandidate = scores.constFirst();
    result.nicheRecommendation = nicheThumbnailText(style);
    result.avgChannelThumbnailStyle = channelThumbnailStyle(style);
    return result;
}

QList<ThumbnailCandidate> YouTubeChannelLearner::suggestThumbnailFrames(const PerceptionGraph& graph, double,
                                                                        qint64 topN) const
{
    if (graph.shots.isEmpty() || topN <= 0)
        return {};
    QList<ThumbnailCandidate> candidates;
    candidates.reserve(graph.shots.size());
    for (const PerceptionShot& shot : cleanShots(graph.shots)) {
        const double d = shot.subjectDensity;
        double score = 0;
        QStringList words;
        if (d > 0.6) {
            score += 0.4 * d;
            words << QStringLiteral("clear subject");
        }
        if (d > 0.3 && d < 0.85)
            score += 0.2;
        if (shot.luminanceBand == LuminanceBand::highmid || shot.luminanceBand == LuminanceBand::bright) {
            score += 0.2;
            words << QStringLiteral("good lighting");
        } else {
            score += 0.05;
        }
        if (shot.lipSyncFlag == PerceptionLipSyncFlag::ok) {
            score += 0.15;
            words << QStringLiteral("expression");
        }
        if (shot.motionLevel < 0.3) {
            score += 0.1;
            words << QStringLiteral("sharp");
        }
        candidates.append({QString(), (shot.startFrame + shot.endFrame) / 2, score, words.join(QStringLiteral(", "))});
    }
    stableSortDescending(candidates, [](const ThumbnailCandidate& c) { return c.score; });
    if (candidates.size() > topN)
        candidates.resize(topN);
    for (ThumbnailCandidate& c : candidates)
        c.id = newUuidString();
    return candidates;
}

double YouTubeChannelLearner::evaluateTitleScore(const QString& title)
{
    const qsizetype length = GraphemeText::count(title);
    double score = length <= 60 ? 0.4 : 0.3;
    if (title.contains(u'?') || title.contains(u'!'))
        score += 0.08;
    const QString lower = title.toLower();
    static const QStringList power{QStringLiteral("secret"), QStringLiteral("insane"),   QStringLiteral("ultimate"),
                                   QStringLiteral("best"),   QStringLiteral("worst"),    QStringLiteral("never"),
                                   QStringLiteral("always"), QStringLiteral("shocking"), QStringLiteral("revealed"),
                                   QStringLiteral("truth")};
    if (std::any_of(power.cbegin(), power.cend(), [&](const QString& w) { return lower.contains(w); }))
        score += 0.12;
    if (hasDigit(title))
        score += 0.08;
    if (!title.isEmpty() && title.at(0).isUpper())
        score += 0.05;
    if (title == title.toUpper() && length > 5)
        score -= 0.1;
    return std::min(std::max(score, 0.1), 1.0);
}

QString YouTubeChannelLearner::detectEmotionalTrigger(const QString& title)
{
    const QString t = title.toLower();
    if (t.contains(u'?'))
        return QStringLiteral("Curiosity");
    if (t.contains(QLatin1String("secret")) || t.contains(QLatin1String("truth")))
        return QStringLiteral("Exclusivity");
    if (t.contains(QLatin1String("never")) || t.contains(QLatin1String("worst")))
        return QStringLiteral("Fear/Warning");
    if (t.contains(QLatin1String("best")) || t.contains(QLatin1String("ultimate")))
        return QStringLiteral("Aspiration");
    if (t.contains(QLatin1String("how")))
        return QStringLiteral("Utility");
    return QStringLiteral("Neutral");
}

TitleFormat YouTubeChannelLearner::detectTitleFormat(const QString& title)
{
    const QString t = title.toLower();
    if (t.startsWith(QLatin1String("how")))
        return TitleFormat::howTo;
    if (t.contains(u'?'))
        return TitleFormat::question;
    if (t.contains(QLatin1String("vs")) || t.contains(QLatin1String("versus")))
        return TitleFormat::versus;
    if (!title.isEmpty() && title.at(0).isDigit())
        return TitleFormat::listicle;
    if (t.contains(QLatin1String("tried")) || t.contains(QLatin1String("challenge")))
        return TitleFormat::challenge;
    return TitleFormat::story;
}

QList<QString> YouTubeChannelLearner::titleStrengths(const QString& title)
{
    QList<QString> out;
    if (GraphemeText::count(title) <= 50)
        out << QStringLiteral("Concise — won't truncate anywhere");
    if (title.contains(u'?'))
        out << QStringLiteral("Question format drives curiosity");
    if (hasDigit(title))
        out << QStringLiteral("Numbers set clear expectations");
    if (out.isEmpty())
        out << QStringLiteral("Original phrasing — not formulaic");
    return out;
}

QList<QString> YouTubeChannelLearner::titleWeaknesses(const QString& title)
{
    QList<QString> out;
    if (GraphemeText::count(title) > 60)
        out << QStringLiteral("May truncate on mobile feeds");
    if (!title.contains(u'?') && !title.contains(u'!'))
        out << QStringLiteral("No punctuation hook — consider adding urgency");
    if (!hasDigit(title))
        out << QStringLiteral("No numbers — listicle-style titles often outperform");
    if (out.isEmpty())
        out << QStringLiteral("No major weaknesses detected");
    return out;
}

TitleAnalysis YouTubeChannelLearner::analyzeTitleOptions(const QString& currentTitle, const PerceptionGraph& graph,
                                                         double fpsIn,
                                                         const std::optional<ChannelStyleProfile>& style) const
{
    const double fps = safeFps(fpsIn);
    qint64 lastEnd = 1;
    if (!graph.shots.isEmpty()) {
        lastEnd = graph.shots.constFirst().endFrame;
        for (const PerceptionShot& s : graph.shots)
            lastEnd = std::max(lastEnd, s.endFrame);
    }
    const double length = double(lastEnd) / fps;
    const double cutRate = double(graph.shots.size()) / std::max(length, 1.0) * 60;
    const double s = evaluateTitleScore(currentTitle);

    QList<TitleVariant> variants;
    variants.append({newUuidString(), currentTitle, s, detectEmotionalTrigger(currentTitle),
                     detectTitleFormat(currentTitle), titleStrengths(currentTitle), titleWeaknesses(currentTitle)});
    const auto prefix = [&](qsizetype n) { return GraphemeText::left(currentTitle, n); };
    const auto add = [&](QString text, double ctr, const char* trigger, TitleFormat format, QList<QString> strengths,
                         QList<QString> weaknesses) {
        variants.append({newUuidString(), std::move(text), std::min(ctr, 1.0), QString::fromUtf8(trigger), format,
                         std::move(strengths), std::move(weaknesses)});
    };
    if (!currentTitle.contains(u'?'))
        add(QStringLiteral("What Happens When ") + currentTitle + QStringLiteral("?"), s + 0.08, "Curiosity",
            TitleFormat::question,
            {QStringLiteral("Questions boost curiosity gap"), QStringLiteral("Encourages click to find answer")},
            {QStringLiteral("May feel clickbait if answer is obvious")});
    if (cutRate > 30)
        add(QStringLiteral("I Tried ") + prefix(40) + QStringLiteral("... Here's What Happened"), s + 0.12, "Suspense",
            TitleFormat::challenge,
            {QStringLiteral("Personal stake increases engagement"), QStringLiteral("Open loop creates curiosity")},
            {QStringLiteral("Longer title may truncate on mobile")});
    if (length > 600)
        add(QStringLiteral("The Untold Story of ") + prefix(35), s + 0.06, "Exclusivity", TitleFormat::story,
            {QStringLiteral("'Untold' implies exclusive information"),
             QStringLiteral("Story format promises narrative")},
            {QStringLiteral("Must deliver on the promise of new info")});
    add(QStringLiteral("7 Things About ") + prefix(35) + QStringLiteral(" Nobody Tells You"), s + 0.1, "Knowledge gap",
        TitleFormat::listicle,
        {QStringLiteral("Odd numbers outperform even in testing"), QStringLiteral("Sets clear expectation")},
        {QStringLiteral("Content must deliver 7 distinct points")});
    stableSortDescending(variants, [](const TitleVariant& v) { return v.predictedCTR; });

    TitleAnalysis result;
    result.variants = variants;
    result.currentTitleScore = s;
    result.bestVariant = variants.constFirst();
    QString insight =
        QStringLiteral("Keep titles under 60 characters. Front-load the hook word. Use power words sparingly.");
    if (style) {
        switch (style->niche) {
        case ChannelNiche::vlog:
            insight = QStringLiteral(
                "Vlog titles perform best with emotional stakes + location ('I moved to...' 'The worst day in...')");
            break;
        case ChannelNiche::tech:
            insight = QStringLiteral("Tech titles with specific product names + outcome ('battery life' 'speed test') "
                                     "get 25% more clicks");
            break;
        case ChannelNiche::education:
            insight = QStringLiteral("Educational: 'How to' + specific outcome outperforms vague promises");
            break;
        case ChannelNiche::gaming:
            insight = QStringLiteral("Gaming: character/game name + superlative ('BEST' 'INSANE' 'WORLD RECORD')");
            break;
        default: break;
        }
    }
    result.nicheInsight = insight;
    result.optimalLength = cutRate > 30 ? 50 : 55;
    return result;
}

} // namespace oryn
