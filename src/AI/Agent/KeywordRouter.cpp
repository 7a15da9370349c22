/*
 * Turns one typed editing command into a rule number plus the details that rule needs, using
 * substring and word tests on a lower-cased copy of the text. match tries the rules from top to
 * bottom and returns at the first that fits, so moving a test changes which commands it catches. A
 * trim phrase can still fall through: trimTarget gives a frame count, a refusal or nothing, and
 * with nothing the later rules are tried. A table supplies rules 21 to 29, and noMatchMessage
 * words the answer for a query that no rule understood. Nothing is remembered between calls except
 * constant tables and compiled patterns.
 */
#include "AI/Agent/KeywordRouter.h"

#include "AI/Agent/TypedDuration.h"
#include "Platform/Foundation/SpelledNumbers.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <cmath>
#include <initializer_list>

namespace oryn {

namespace {

// Tests substrings, so "caption" also catches "captions"; use hasWord where a hit inside a longer
// word would mislead. The comparison is case-sensitive, so callers pass lower-cased text and
// lower-case words.
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// Whole words of the text: letters, digits and apostrophes.
bool hasWord(const QString& text, std::initializer_list<const char*> words)
{
    // The apostrophe is kept out of the separators so that "don't" stays one token, and the
    // Unicode option lets accented letters belong to a word instead of ending it.
    static const QRegularExpression split(QStringLiteral("[^\\w']+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList tokens = text.split(split, Qt::SkipEmptyParts);
    for (const char* word : words) {
        if (tokens.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// Rule 1 needs a removal word and no negation besides a pause word.
bool asksToRemovePauses(const QString& lowerQuery)
{
    // A typographic apostrophe becomes a plain one, so "don't remove pauses" is seen as negated
    // with either character.
    const QString lower = QString(lowerQuery).replace(QChar(0x2019), u'\'');
    if (!containsAny(lower, {"silent", "pause", "silence"}))
        return false;
    // "cut", "trim" and "clean" must stand as whole words, since "execute" contains "cut".
    // "remove", "delete" and "strip" also count inside longer forms such as "removed".
    const bool removal = hasWord(lower, {"remove", "delete", "cut", "trim", "strip", "clean"})
        || containsAny(lower, {"remove", "delete", "strip"});
    const bool negated = containsAny(lower, {"don't", "do not", "dont "}) || hasWord(lower, {"keep"});
    return removal && !negated;
}

// One table entry: any of the triggers, found as a substring, selects the name and command to hand
// on.
struct ForwardRule {
    // The list only refers to its words and does not own them. Entries are written in place in the
    // static table, which keeps the words alive for as long as the rules are used.
    std::initializer_list<const char*> triggers;
    const char* name;
    const char* command;
};

// The position in this table fixes the rule number: match adds the index to 21, so "duplicate" at
// index 3 gives rule 24. Nine entries fill 21 to 29; a tenth would collide with rule 30, and
// reordering renumbers the rules.
const std::array<ForwardRule, 9>& forwardRules()
{
    static const std::array<ForwardRule, 9> rules{{
        {{"social cutdown", "cutdown", "social cut", "shorts"},
         "Social Cutdown Planner",
         "phase4 social_cutdown_planner"},
        {{"scene segment", "segment scene", "scene detect", "shot detect", "detect scene", "organize scene"},
         "Scene Segmentation",
         "phase4 smart_shot_scene_segmentation"},
        {{"title card", "suggest title", "auto title", "title slide"},
         "Auto Title Cards",
         "phase4 auto_title_card_suggestions"},
        {{"duplicate", "find dupe", "detect dupe", "repeated footage", "same clip"},
         "Duplicate Clip Detection",
         "phase4 duplicate_clip_detection"},
        {{"continuity", "jump cut", "eyeline"}, "Continuity Issue Detection", "phase4 continuity_issue_detection"},
        {{"low quality", "quality warning", "flag bad clip", "blurry"},
         "Low-Quality Clip Warnings",
         "phase4 low_quality_clip_warnings"},
        {{"audio cleanup", "cleanup chain", "fix audio chain", "denoise chain", "audio repair"},
         "Audio Cleanup Chain",
         "phase4 audio_cleanup_chain_recommendations"},
        {{"white balance", "fix white", "colour cast", "color cast", "auto white"},
         "Auto White Balance",
         "phase4 auto_white_balance_suggestions"},
        {{"voiceover", "voice over", "narration timing", "vo timing"},
         "Voiceover Timing Alignment",
         "phase4 voiceover_timing_alignment"},
    }};
    return rules;
}

// The text after the last "like", then after the last word "as", trimmed.
QString creatorNameIn(const QString& lower)
{
    // "edit like clean tech" gives "clean tech", and "edit as high energy" gives "high energy".
    // With nothing after the trigger the name is empty.
    QString name = lower;
    const qsizetype like = name.lastIndexOf(QLatin1String("like"));
    if (like >= 0)
        name = name.mid(like + 4);
    // The lookarounds accept "as" only as a separate word, so the "as" in "fast vlog" does not cut
    // the name.
    static const QRegularExpression asWord(QStringLiteral("(?<![\\w])as(?![\\w])"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    // Ends up just past the last match, or stays -1 when there is none and the name is kept whole.
    qsizetype cut = -1;
    for (auto it = asWord.globalMatch(name); it.hasNext();)
        cut = it.next().capturedEnd();
    if (cut >= 0)
        name = name.mid(cut);
    return name.trimmed();
}

// Holds either frames or a refusal text. The third outcome, no length named, is the empty optional
// around this struct.
struct TrimTarget {
    std::optional<qint64> frames;
    QString refusal;
};

/// The length a trim names: a time with its unit, else a bare number above 10
/// (seconds). A sign, a range or a length beyond what a timeline is trimmed to
/// refuses; none when the text names no length.
std::optional<TrimTarget> trimTarget(const QString& lower, double frameRate)
{
    // A zero, negative, infinite or NaN rate falls back to 30, so the frame arithmetic below has a
    // usable rate.
    const double fps = frameRate > 0 && std::isfinite(frameRate) ? frameRate : 30.0;
    // Spelled numbers become digits first, so both the duration search and the bare-number pattern
    // see "thirty" as a number.
    const QString digits = SpelledNumbers::withDigits(lower);
    const QString limits = QStringLiteral("a timeline is trimmed to 1 second to 24 hours; nothing was changed.");
    if (const std::optional<TypedDuration> typed = TypedDuration::find(digits, fps)) {
        // A refusal is passed on before the sign and length are looked at, so the user gets the
        // most specific reason.
        if (!typed->refusal.isEmpty())
            return TrimTarget{std::nullopt,
                              QStringLiteral("Cannot trim: %1; nothing was changed.").arg(typed->refusal)};
        if (typed->isNegative())
            return TrimTarget{std::nullopt, QStringLiteral("%1 is not a length: %2").arg(typed->typed, limits)};
        const std::optional<qint64> frames = typed->framesAt(fps);
        // The ceiling is 24 hours counted in frames: at 30 frames per second that is 2,592,000,
        // which is itself still accepted.
        if (!frames || double(*frames) > 24.0 * 3600.0 * fps)
            return TrimTarget{std::nullopt, QStringLiteral("%1 is too long: %2").arg(typed->typed, limits)};
        return TrimTarget{frames, {}};
    }
    // The number must directly follow the trigger, with "about" allowed between. The closing
    // lookahead stops a partial match: "12:30" or "50%" yields no number at all, rather than 12, 1
    // or 50.
    static const QRegularExpression bare(QStringLiteral(
        R"(\b(?:trim|cut|shorten) to\s+(?:about\s+)?([+-]?(?:\d+(?:\.\d+)?|\.\d+)(?:e[+-]?\d+)?)(?![\w.:%]))"));
    const QRegularExpressionMatch m = bare.match(digits);
    if (!m.hasMatch())
        return std::nullopt;
    const double seconds = m.captured(1).toDouble();
    // This has to come before the check for small numbers, or "trim to -5" would pass as naming no
    // length instead of being refused. A huge exponent that overflows to infinity is caught here
    // too.
    if (!std::isfinite(seconds) || seconds < 0)
        return TrimTarget{std::nullopt, QStringLiteral("%1 is not a length: %2").arg(m.captured(1), limits)};
    // A small bare number is not read as a length (the other rules still may read it).
    if (seconds <= 10)
        return std::nullopt;
    if (seconds > 24.0 * 3600.0)
        return TrimTarget{std::nullopt, QStringLiteral("%1 seconds is too long: %2").arg(m.captured(1), limits)};
    // Rounds to the nearest frame: "trim to 60" at 29.97 gives 1798.2, so 1798 frames.
    return TrimTarget{qint64(std::llround(seconds * fps)), {}};
}

} // namespace

namespace KeywordRouter {

KeywordRoute match(const QString& query, double frameRate)
{
    const QString lower = query.toLower();
    KeywordRoute route;
    // Captures route by reference and returns a copy, so a rule must fill in its fields before
    // calling hit.
    const auto hit = [&route](int rule) {
        route.rule = rule;
        return route;
    };
    // Feature commands first: their ids hold words the keyword rules look for.
    if (lower.startsWith(QLatin1String("phase4 "))) {
        // Skips the seven characters of "phase4 ", so "phase4 duplicate_clip_detection" leaves
        // "duplicate_clip_detection" and never reaches the "duplicate" trigger.
        route.featureID = lower.mid(7);
        return hit(10);
    }
    if (asksToRemovePauses(lower))
        return hit(1);
    if (containsAny(lower, {"b-roll", "broll", "b roll"}))
        return hit(2);
    if (containsAny(lower, {"generate chapter", "add chapter", "chapter marker"}))
        return hit(3);
    if (lower.contains(QLatin1String("sync")) && containsAny(lower, {"beat", "music", "rhythm"}))
        return hit(4);
    if (containsAny(lower, {"caption", "subtitle"})) {
        // "word" is the default and also wins when both are named; "phrase" needs that word
        // present and "word" absent.
        route.captionMode = lower.contains(QLatin1String("word")) || !lower.contains(QLatin1String("phrase"))
            ? QStringLiteral("word")
            : QStringLiteral("phrase");
        return hit(5);
    }
    if (lower.contains(QLatin1String("transcrib")))
        return hit(6);
    if (containsAny(lower, {"trim to", "cut to", "shorten to"})) {
        // "trim to thirty seconds" is the target its digits would be; a length that
        // cannot be a target refuses with the reason, never another length.
        if (std::optional<TrimTarget> target = trimTarget(lower, frameRate)) {
            // Just one of these two carries a value, and a refused length still counts as rule 7.
            // "trim to 5" gives no target, so it moves on to the rules below.
            route.targetFrames = target->frames;
            route.refusal = target->refusal;
            return hit(7);
        }
    }
    // "reverse the second clip" plays it backwards: only the order of the clips
    // ("reverse clip order", "reverse clips") is resequenced.
    static const QRegularExpression clipsWord(QStringLiteral(R"(\bclips\b)"));
    if (lower.contains(QLatin1String("reverse"))
        && (containsAny(lower, {"order", "sequence"}) || clipsWord.match(lower).hasMatch()))
        return hit(8);
    if (lower.startsWith(QLatin1String("color match scene"))) {
        static const QRegularExpression edges(QStringLiteral("^[ \\t]+|[ \\t]+$"));
        // Works on the original query, because lower-casing would alter the clip id.
        const QString trimmed = QString(query).remove(edges);
        // The id is whatever follows the last space. split without skipping empty parts returns at
        // least one element, so constLast has something to read.
        route.sourceClipID = trimmed.split(u' ').constLast();
        return hit(9);
    }
    if (containsAny(lower, {"relayer", "organize lanes", "layer cleanup"}))
        return hit(11);
    if (containsAny(lower, {"edit like", "style like", "edit as"})) {
        route.creatorName = creatorNameIn(lower);
        return hit(12);
    }
    if (containsAny(lower, {"highlight", "best moment"}))
        return hit(13);
    if (containsAny(lower, {"recommend music", "suggest music", "what music", "music style"}))
        return hit(14);
    if (containsAny(lower, {"strengthen hook", "improve hook", "punch up", "improve opening"})
        || (lower.contains(QLatin1String("hook")) && lower.contains(QLatin1String("first"))))
        return hit(15);
    if (lower.contains(QLatin1String("music presence"))
        || (lower.contains(QLatin1String("music")) && containsAny(lower, {"level", "amount", "how much"})))
        return hit(16);
    if (containsAny(lower, {"clear style", "clear creator", "remove style", "reset style"}))
        return hit(17);
    if (containsAny(lower, {"creator library", "show creator"}))
        return hit(18);
    if (lower.contains(QLatin1String("score"))
        || (lower.contains(QLatin1String("quality")) && containsAny(lower, {"check", "rate"})))
        return hit(19);
    // Tested before the forwarding table, so "fix audio chain under music" is rule 20 although
    // "fix audio chain" alone is rule 27.
    if (lower.contains(QLatin1String("duck"))
        || (lower.contains(QLatin1String("fix audio")) && lower.contains(QLatin1String("music"))))
        return hit(20);
    for (qsizetype i = 0; i < qsizetype(forwardRules().size()); ++i) {
        const ForwardRule& rule = forwardRules()[size_t(i)];
        if (containsAny(lower, rule.triggers)) {
            // The command starts with "phase4 ", so sending it through match again would take the
            // rule 10 branch.
            route.forwardedName = QLatin1String(rule.name);
            route.forwardedCommand = QLatin1String(rule.command);
            return hit(21 + int(i));
        }
    }
    if (containsAny(lower, {"thumbnail", "best frame", "extract frame", "cover frame", "key frame art"}))
        return hit(30);
    return hit(31);
}

QString noMatchMessage(const QString& query)
{
    static const char* const examples[] = {
        "Find highlights",     "Strengthen hook",      "Recommend music",  "Remove silent pauses",
        "Trim to 60 seconds",  "Edit like clean tech", "Duck music",       "Score my edit",
        "Music presence",      "Clear style",          "Social cutdown",   "Scene segmentation",
        "Suggest title cards", "Detect duplicates",    "Check continuity", "Low quality warnings",
        "Audio cleanup chain", "Fix white balance",    "Voiceover timing", "phase4 <feature>",
    };
    // The query is joined in rather than passed through arg, so a "%1" typed by the user appears
    // unchanged.
    QString message = QStringLiteral("Could not interpret: \"") + query + QStringLiteral("\". Try: ");
    const qsizetype count = qsizetype(std::size(examples));
    // Separators go before each item but the first, with ", or " before the last; adding an
    // example needs no change here.
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            message += i == count - 1 ? QStringLiteral(", or ") : QStringLiteral(", ");
        message += u'"' + QLatin1String(examples[i]) + u'"';
    }
    return message + u'.';
}

} // namespace KeywordRouter

} // namespace oryn
