/*
 * Pairs up neighbouring scenes or clips and turns each pair into a suggested transition. The
 * pair's moods and summaries go through an ordered chain of rules, and the winning rule's type,
 * reason and confidence are packed with the names and the outgoing clip's id. Scenes from the
 * graph take precedence; storyline clips are used only when the graph is absent or has no scenes.
 * Mood rules are tried before the ones that search the summaries.
 */
#include "Core/Engine/Analysis/SceneTransitionSuggester.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace oryn::SceneTransitionSuggester {

namespace {

// Matches inside longer words too, so "talk" is found in "talking". The search is case-sensitive,
// and choose lowercases the text beforehand.
bool anyOf(const QString& text, std::initializer_list<QStringView> words)
{
    for (QStringView word : words) {
        if (text.contains(word))
            return true;
    }
    return false;
}

bool inSet(const QString& mood, std::initializer_list<QStringView> set)
{
    for (QStringView entry : set) {
        if (mood == entry)
            return true;
    }
    return false;
}

bool highEnergy(const QString& mood)
{
    return inSet(mood, {u"intense", u"dramatic", u"action", u"energetic", u"tense", u"suspense"});
}

bool calm(const QString& mood)
{
    return inSet(mood, {u"calm", u"peaceful", u"reflective", u"quiet", u"serene", u"sad", u"melanchol"});
}

bool upbeat(const QString& mood)
{
    return inSet(mood, {u"happy", u"upbeat", u"celebrat", u"joyful", u"excited"});
}

TransitionSuggestion made(const RuleChoice& choice, QString from, QString to, int durationFrames, QString clipID)
{
    TransitionSuggestion s;
    s.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    s.fromSceneName = std::move(from);
    s.toSceneName = std::move(to);
    s.suggestedTransition = choice.type;
    s.reason = choice.reason;
    s.confidence = choice.confidence;
    s.durationFrames = durationFrames;
    s.outgoingClipID = std::move(clipID);
    return s;
}

QString sceneName(const QString& summary)
{
    return summary.isEmpty() ? u"Scene"_s : summary.left(30);
}

// The storyline clip (not a gap) that shows `frame`.
QString clipAt(const std::optional<Timeline>& timeline, qint64 frame)
{
    // An empty id is the answer without a timeline, and also when the frame falls in a gap or
    // outside the clips.
    if (!timeline)
        return {};
    for (const Clip& clip : timeline->primaryStoryline) {
        if (!ClipKind::isGap(clip.type) && clip.timelineStartFrame <= frame
            && frame < clip.timelineStartFrame + clip.durationFrames)
            return clip.id;
    }
    return {};
}

} // namespace

RuleChoice choose(const std::optional<QString>& fromMood, const std::optional<QString>& toMood,
                  const QString& fromSummary, const QString& toSummary)
{
    // A missing mood becomes an empty string, which belongs to none of the mood sets, so such a
    // pair falls through to the summary rules unless the other side is upbeat.
    const QString from = fromMood.value_or(QString()).toLower();
    const QString to = toMood.value_or(QString()).toLower();
    const QString a = fromSummary.toLower();
    const QString b = toSummary.toLower();
    // The emptiness test keeps two missing moods from counting as the same mood.
    if (!from.isEmpty() && from == to)
        return {TransitionType::crossDissolve, u"Same mood \u2014 dissolve maintains visual continuity."_s, 0.88};
    if (highEnergy(from) && calm(to))
        return {TransitionType::fadeToBlack,
                u"Mood shift from high to low energy \u2014 fade gives the viewer a breath."_s, 0.84};
    if (calm(from) && highEnergy(to))
        return {TransitionType::cut, u"Energy ramp-up \u2014 hard cut matches the mood shift."_s, 0.81};
    // One upbeat side is enough, but the earlier rules go first: "happy" to "calm" flows, while
    // "happy" to "happy" has already become a dissolve.
    if (upbeat(from) || upbeat(to))
        return {TransitionType::flow, u"Upbeat tone \u2014 flowing transition sustains the energy."_s, 0.76};
    // Identical moods were handled above, so this catches two different calm words, such as "calm"
    // to "quiet".
    if (calm(from) && calm(to))
        return {TransitionType::crossDissolve, u"Both scenes share a reflective quality \u2014 soft dissolve works."_s,
                0.80};
    // Works in one direction: an interview followed by b-roll matches here, b-roll followed by an
    // interview does not.
    if (anyOf(a, {u"interview", u"dialogue", u"talk"}) && anyOf(b, {u"broll", u"b-roll", u"outdoor", u"cutaway"}))
        return {TransitionType::crossDissolve, u"Interview to B-roll \u2014 dissolve softens the editorial cut."_s,
                0.79};
    if (anyOf(a, {u"action", u"fast", u"sport"}))
        return {TransitionType::cut, u"Fast-paced scene \u2014 hard cut preserves momentum."_s, 0.74};
    if (!a.isEmpty() && !b.isEmpty() && a != b)
        return {TransitionType::pushLeft, u"Location or topic change \u2014 push transition signals a scene shift."_s,
                0.65};
    // Left for pairs that no rule matched, for instance when a summary is empty or both are equal.
    return {TransitionType::crossDissolve, u"Scene boundary \u2014 dissolve is a safe editorial choice."_s, 0.5};
}

QList<TransitionSuggestion> suggest(const std::optional<Timeline>& timeline,
                                    const std::optional<PerceptionGraph>& graph, int durationFrames)
{
    QList<TransitionSuggestion> out;
    if (graph && !graph->scenes.isEmpty()) {
        const QList<PerceptionScene>& scenes = graph->scenes;
        // A graph with a single scene has no boundary and gives an empty list; the clips are not
        // consulted instead.
        for (qsizetype i = 0; i + 1 < scenes.size(); ++i) {
            const PerceptionScene& a = scenes[i];
            const PerceptionScene& b = scenes[i + 1];
            // The end frame is taken as exclusive, so the outgoing clip is looked up one frame
            // earlier: a scene ending at 240 finds the clip showing frame 239.
            out.append(made(choose(a.mood, b.mood, a.summary, b.summary), sceneName(a.summary), sceneName(b.summary),
                            durationFrames, clipAt(timeline, a.endFrame - 1)));
        }
        return out;
    }
    if (!timeline)
        return out;
    // Dropping the gaps first makes the clips on either side of a gap neighbours, so they get a
    // suggestion as well. The pointers refer into the timeline, which is not changed here.
    QList<const Clip*> clips;
    for (const Clip& clip : timeline->primaryStoryline) {
        if (!ClipKind::isGap(clip.type))
            clips.append(&clip);
    }
    for (qsizetype i = 0; i + 1 < clips.size(); ++i) {
        const Clip& a = *clips[i];
        const Clip& b = *clips[i + 1];
        // The role stands in for the mood: two "dialogue" clips meet the same-mood rule, while
        // "dialogue" and "broll" are in no mood set and leave the choice to the names. Clip names
        // are passed on in full, unlike scene summaries, which are cut to 30 characters.
        out.append(made(choose(a.details().semanticRole, b.details().semanticRole, a.name, b.name), a.name, b.name,
                        durationFrames, a.id));
    }
    return out;
}

} // namespace oryn::SceneTransitionSuggester
