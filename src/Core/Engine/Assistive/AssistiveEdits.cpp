// AI-assisted edits: each computes a changed copy of the timeline and returns it
// as one AI-marked snapshot command with the number of items it changed, or none
// when nothing would change.

#include "Core/Engine/Assistive/AssistiveEdits.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Timeline/SilenceRegion.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Uuid.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace oryn::AssistiveEdits {

namespace {

// Colour is how a later run recognises these markers: chapterMarkers looks for yellow and
// smartTrims for cyan, whoever placed them. Changing a colour makes markers already in a timeline
// invisible to that check.
const QString kChapterColor = QStringLiteral("yellow");
const QString kTrimColor = QStringLiteral("cyan");

// The pointer leads into the timeline passed in, so it lasts only until that clip list is changed
// in size or replaced. The storyline is searched first and wins if an id occurs in both lists.
Clip* findClip(Timeline& timeline, const QString& id)
{
    for (auto* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (Clip& clip : *list) {
            if (clip.id == id)
                return &clip;
        }
    }
    return nullptr;
}

void sortMarkers(QList<Marker>& markers)
{
    // Stable, so markers on the same frame keep their order and newly appended ones come after
    // those already there.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
}

Marker makeMarker(qint64 frame, const QString& name, const QString& color, const QString& note)
{
    Marker marker;
    marker.id = newUuidString();
    marker.frame = frame;
    marker.name = name;
    marker.color = color;
    marker.note = note;
    return marker;
}

QString roleText(const Clip& clip)
{
    // The semantic role wins whenever it is set; the audio role only stands in when there is none.
    return clip.details().semanticRole.value_or(clip.details().audio.role);
}

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    // Matches parts of words and is case-sensitive, so the text must be lowered first: "voiceover"
    // matches "voice".
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return text.contains(QLatin1String(word)); });
}

QString trimPunctuation(const QString& word)
{
    // Only the ends are trimmed, so "(don't," becomes "don't". A word made of punctuation alone
    // comes back empty, which chapterTitle skips.
    qsizetype begin = 0;
    qsizetype end = word.size();
    while (begin < end && word.at(begin).isPunct())
        ++begin;
    while (end > begin && word.at(end - 1).isPunct())
        --end;
    return word.mid(begin, end - begin);
}

QString trimSpacesAndTabs(const QString& text)
{
    static const QRegularExpression edges(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    // remove() changes the string it is called on, hence the copy. Line breaks are not in the
    // pattern and stay.
    QString copy = text;
    return copy.remove(edges);
}

bool isStopWord(const QString& lowered)
{
    static const QSet<QString> stopWords{
        QStringLiteral("the"), QStringLiteral("a"),   QStringLiteral("an"), QStringLiteral("and"), QStringLiteral("or"),
        QStringLiteral("but"), QStringLiteral("in"),  QStringLiteral("on"), QStringLiteral("at"),  QStringLiteral("is"),
        QStringLiteral("it"),  QStringLiteral("to"),  QStringLiteral("of"), QStringLiteral("we"),  QStringLiteral("i"),
        QStringLiteral("you"), QStringLiteral("that")};
    return stopWords.contains(lowered);
}

QString chapterTitle(const PerceptionScene& scene, const QList<TranscriptWord>& words, qint64 window, qint64 number)
{
    QStringList kept;
    // Counts the words heard in the window, before stop words are dropped, so the title comes from
    // the first eight spoken. "So, we go to the old harbour today" keeps So, go, old, harbour and
    // today, and the title is "So go old harbour".
    qsizetype taken = 0;
    for (const TranscriptWord& word : words) {
        if (taken == 8)
            break;
        if (word.startFrame < scene.startFrame || word.startFrame >= scene.startFrame + window)
            continue;
        ++taken;
        const QString trimmed = trimPunctuation(word.word);
        if (!trimmed.isEmpty() && !isStopWord(trimmed.toLower()))
            kept.append(trimmed);
    }
    // One remaining word is too little for a title; the summary is tried next, and the number
    // last.
    if (kept.size() >= 2)
        return kept.mid(0, 4).join(u' ');
    if (!scene.summary.isEmpty()) {
        const QStringList pieces = scene.summary.split(u',', Qt::SkipEmptyParts);
        // A summary made of commas alone yields no pieces, and first() on an empty list is not
        // allowed, so the whole text is used then.
        const QString piece = pieces.isEmpty() ? scene.summary : pieces.first();
        return trimSpacesAndTabs(piece).left(30);
    }
    return QStringLiteral("Chapter %1").arg(number);
}

/// The AI-marked snapshot step `name` from `before` to `after`, changing `count` items.
CountedEdit snapshot(const QString& name, const Timeline& before, const Timeline& after, qint64 count)
{
    return {std::make_shared<const TimelineSnapshotCommand>(name, before, after, true), count};
}

} // namespace

std::optional<CountedEdit> chapterMarkers(const Timeline& timeline, const PerceptionGraph& graph)
{
    const Timeline* before = &timeline;
    // 120 frames at 24 fps. A scene of exactly this length still qualifies.
    const qint64 minimumLength = static_cast<qint64>(before->frameRate * 5);
    QSet<qint64> chapterFrames;
    // Numbering carries on from the yellow markers present: with two of them, the first new scene
    // is number 3. Scenes titled from speech use up a number too.
    qint64 existing = 0;
    for (const Marker& marker : before->markers) {
        if (marker.color == kChapterColor) {
            chapterFrames.insert(marker.frame);
            ++existing;
        }
    }
    QList<PerceptionScene> scenes;
    for (const PerceptionScene& scene : graph.scenes) {
        if (scene.endFrame - scene.startFrame >= minimumLength && !chapterFrames.contains(scene.startFrame))
            scenes.append(scene);
    }
    if (scenes.isEmpty())
        return std::nullopt;
    // The rate is held to at least 1 here, so that the title window spans five frames or more even
    // when the timeline's rate is zero.
    const qint64 window = static_cast<qint64>(std::max(before->frameRate, 1.0) * 5);
    Timeline after = *before;
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        const QString title = chapterTitle(scenes[i], graph.transcriptWords, window, existing + i + 1);
        after.markers.append(makeMarker(scenes[i].startFrame, title, kChapterColor, scenes[i].summary));
    }
    // New markers were appended at the end, so the list is put back in frame order before the
    // snapshot is taken.
    sortMarkers(after.markers);
    return snapshot(QStringLiteral("Auto Chapter Markers"), *before, after, scenes.size());
}

std::optional<CountedEdit> duckMusicUnderDialogue(const Timeline& timeline, double musicVolume, qint64 transitionFrames)
{
    const Timeline* before = &timeline;
    // These are copies used for reading only; changes go into `after`, where each clip is found
    // again by id.
    const QList<Clip> all = before->primaryStoryline + before->connectedClips;
    QList<Clip> music;
    QList<std::pair<qint64, qint64>> dialogue;
    for (const Clip& clip : all) {
        const QString role = roleText(clip).toLower();
        if (containsAny(role, {"music", "sfx", "bed"}))
            music.append(clip);
        if (containsAny(role, {"dialog", "dialogue", "voice", "vo"}))
            dialogue.append({clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames});
    }
    if (music.isEmpty() || dialogue.isEmpty())
        return std::nullopt;
    Timeline after = *before;
    qint64 count = 0;
    for (const Clip& clip : music) {
        const qint64 start = clip.timelineStartFrame;
        const qint64 end = start + clip.durationFrames;
        const bool overlaps = std::any_of(dialogue.cbegin(), dialogue.cend(), [&](const auto& range) {
            // Ranges exclude their end: music on 0-100 and dialogue on 100-200 touch without
            // overlapping. The first two tests keep clips without length from matching.
            return start < end && range.first < range.second && start < range.second && range.first < end;
        });
        if (!overlaps)
            continue;
        if (Clip* target = findClip(after, clip.id)) {
            // The volume is replaced, not scaled, and holds for the whole clip, not just the part
            // under speech. The fades likewise sit at the clip's own ends.
            target->editDetails().audio.volume = musicVolume;
            target->editDetails().audio.fadeInFrames = transitionFrames;
            target->editDetails().audio.fadeOutFrames = transitionFrames;
        }
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return snapshot(QStringLiteral("Duck Music Under Dialogue"), *before, after, count);
}

std::optional<CountedEdit> smartTrims(const Timeline& timeline, const QList<TranscriptWord>& transcriptWords,
                                      const std::optional<PerceptionGraph>& graph,
                                      const QList<SilenceRegion>& silenceRegions)
{
    const Timeline* before = &timeline;
    const double fps = std::max(before->frameRate, 1.0);
    // An ordered set merges frames suggested by several sources and yields them in ascending
    // order, which the spacing pass below depends on.
    std::set<qint64> candidates;
    for (qsizetype i = 0; i + 1 < transcriptWords.size(); ++i) {
        // Compares neighbours, so the words are expected in order of start. At 30 fps a pause must
        // be longer than 9 frames, and the frame suggested is where speech resumes. Overlapping
        // words give a negative gap and suggest nothing.
        const double gap = double(transcriptWords[i + 1].startFrame) - double(transcriptWords[i].endFrame);
        if (gap > fps * 0.3)
            candidates.insert(transcriptWords[i + 1].startFrame);
    }
    if (graph) {
        for (const PerceptionShot& shot : graph->shots) {
            // A shot starting at frame 0 opens the timeline and leaves nothing before it to trim.
            if (shot.startFrame >= 1)
                candidates.insert(shot.startFrame);
        }
    }
    for (const SilenceRegion& region : silenceRegions)
        candidates.insert(region.endFrame);
    // A cut already exists at these frames. Only exact matches on the storyline are taken out;
    // connected clips are not considered.
    for (const Clip& clip : before->primaryStoryline) {
        candidates.erase(clip.timelineStartFrame);
        candidates.erase(clip.timelineStartFrame + clip.durationFrames);
    }
    // Truncated to whole frames: 6 at 24 fps, and 7 at 30 fps, where a quarter second is 7.5.
    const qint64 spacing = static_cast<qint64>(fps * 0.25);
    QList<qint64> kept;
    for (qint64 frame : candidates) {
        // Distance is measured from the last frame kept, not the last one seen: with a spacing of
        // 7, the candidates 100, 105 and 108 leave 100 and 108.
        if (kept.isEmpty() || frame - kept.last() >= spacing)
            kept.append(frame);
    }
    if (kept.isEmpty())
        return std::nullopt;
    Timeline after = *before;
    qint64 count = 0;
    // The limit applies before the check against existing markers, so a frame passed over there is
    // not replaced by a later candidate.
    for (qint64 frame : kept.mid(0, 12)) {
        // Keeps a repeated run from stacking suggestions: a cyan marker nearer than the spacing
        // blocks the frame, while markers of other colours do not.
        const bool tooClose = std::any_of(after.markers.cbegin(), after.markers.cend(), [&](const Marker& marker) {
            return marker.color == kTrimColor && std::abs(marker.frame - frame) < spacing;
        });
        if (tooClose)
            continue;
        after.markers.append(
            makeMarker(frame, QStringLiteral("Trim"), kTrimColor, QStringLiteral("Smart trim suggestion")));
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    sortMarkers(after.markers);
    return snapshot(QStringLiteral("Smart Trim Suggestions"), *before, after, count);
}

std::optional<CountedEdit> clipGroups(const Timeline& timeline)
{
    const Timeline* before = &timeline;
    static const QMap<QString, QString> labels{{QStringLiteral("dialogue"), QStringLiteral("blue")},
                                               {QStringLiteral("broll"), QStringLiteral("green")},
                                               {QStringLiteral("music"), QStringLiteral("purple")},
                                               {QStringLiteral("sfx"), QStringLiteral("orange")},
                                               {QStringLiteral("title"), QStringLiteral("yellow")}};
    Timeline after = *before;
    qint64 count = 0;
    for (Clip& clip : after.primaryStoryline) {
        // Roles must match a key exactly, in lower case; a clip whose role is not listed stays as
        // it is.
        const auto label = labels.constFind(clip.details().semanticRole.value_or(QString()));
        // A label already present is kept, whatever its colour, so a second run finds nothing left
        // to change.
        if (label == labels.cend() || clip.details().colorLabel)
            continue;
        clip.editDetails().colorLabel = *label;
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return snapshot(QStringLiteral("Color-Code Clip Groups"), *before, after, count);
}

std::optional<CountedEdit> normalizeAudioLevels(const Timeline& timeline, double targetVolume, bool duckMusic)
{
    const Timeline* before = &timeline;
    Timeline after = *before;
    qint64 count = 0;
    for (auto* list : {&after.primaryStoryline, &after.connectedClips}) {
        for (Clip& clip : *list) {
            if (!ClipKind::isVideo(clip.type) && !ClipKind::isAudio(clip.type))
                continue;
            const QString role = clip.details().semanticRole.value_or(QString());
            // Only the semantic role counts here, matched whole, unlike the looser text search
            // over roles in duckMusicUnderDialogue.
            const bool ducked = duckMusic && (role == u"music" || role == u"sfx");
            // With a target of 0.8, ducked clips go to 0.28.
            const double target = ducked ? targetVolume * 0.35 : targetVolume;
            // The tolerance leaves clips already at their level alone, so running again with the
            // same arguments yields no edit.
            if (std::abs(clip.details().audio.volume - target) > 0.01) {
                clip.editDetails().audio.volume = target;
                ++count;
            }
        }
    }
    if (count == 0)
        return std::nullopt;
    return snapshot(QStringLiteral("Normalize Audio"), *before, after, count);
}

std::optional<CountedEdit> matchGrade(const Timeline& timeline, const QString& sourceClipID,
                                      const QSet<QString>& selectedClipIDs)
{
    const Timeline* before = &timeline;
    Timeline after = *before;
    const Clip* source = findClip(after, sourceClipID);
    if (!source)
        return std::nullopt;
    // The grade that draws: a disabled one is neither copied nor overwritten.
    const Effect* grade = EffectNodeRegistry::firstEnabled(source->details().effects, EffectTypeName::colorGrade);
    if (!grade)
        return std::nullopt;
    // Copied by value because `grade` points into the effects of `after`, which the loop below
    // edits.
    const Effect sourceGrade = *grade;
    QList<QString> targets;
    for (const QString& id : selectedClipIDs) {
        // The source may be part of the selection; alone in it, it leaves no targets and the edit
        // is dropped.
        if (id != sourceClipID)
            targets.append(id);
    }
    if (targets.isEmpty())
        return std::nullopt;
    for (const QString& id : targets) {
        Clip* clip = findClip(after, id);
        // A selected id may belong to no clip in either list; it is passed over and the others are
        // still graded.
        if (!clip)
            continue;
        QList<Effect>& effects = clip->editDetails().effects;
        auto existing = std::find_if(effects.begin(), effects.end(),
                                     [](const Effect& e) { return e.enabled && e.type == EffectTypeName::colorGrade; });
        if (existing != effects.end()) {
            // Only the parameters are taken over, so the target's grade keeps its id and its place
            // among the effects.
            existing->parameters = sourceGrade.parameters;
        } else {
            Effect copy = sourceGrade;
            copy.id = EffectTypeName::colorGrade.name() + u'_' + clip->id;
            // The id built from type and clip can already be taken, for example by a disabled
            // grade that the search above skipped. A fresh id then keeps the two apart.
            if (std::any_of(effects.cbegin(), effects.cend(), [&](const Effect& e) { return e.id == copy.id; }))
                copy.id = newUuidString();
            effects.append(copy);
        }
    }
    return snapshot(QStringLiteral("Match Grade"), *before, after, targets.size());
}

} // namespace oryn::AssistiveEdits
