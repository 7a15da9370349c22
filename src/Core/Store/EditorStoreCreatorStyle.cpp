// Creator style application: a style profile steers the AI features through the
// shared learning override, and an inspired edit brings it to bear on the
// current timeline through the assistive edits plus a grade and transitions.

#include "Core/Activity/ActivityCenter.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/CreatorStyleRules.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreLogging.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace oryn {

namespace {

// Turns a channel's style profile into settings and timeline edits. Applying a style only sets the
// shared learning override and logs it; an inspired edit does that first, then runs ducking,
// loudness, grade, transitions and chapters in turn and adds up their results. The grade and the
// transitions each copy the current timeline, change the copy and hand both to executeSnapshot, so
// the second builds on what the first left. Steps whose conditions fail add zero and do not stop
// the later ones.
const QString kColorGradeType = EffectTypeName::colorGrade;
const QString kTransitionType = QStringLiteral("transition");
// The separators of the activity details: " · " and "×".
const QString kDot = QStringLiteral(u" \u00B7 ");
const QString kTimes = QStringLiteral(u"\u00D7");

// Looks at the type alone, so a disabled effect counts as present too.
bool hasEffect(const Clip& clip, const QString& type)
{
    return std::any_of(clip.details().effects.cbegin(), clip.details().effects.cend(),
                       [&](const Effect& e) { return e.type == type; });
}

qsizetype videoClipCount(const QList<Clip>& storyline)
{
    return std::count_if(storyline.cbegin(), storyline.cend(),
                         [](const Clip& clip) { return clip.type == NLEClipType::video; });
}

} // namespace

// Changes no clip. The override and its label are set together so that the label names the profile
// whose thresholds are in force. With a pacing multiplier of 1.25 the logged detail starts "Pacing
// 1.25×".
void EditorStore::applyCreatorStyle(const ChannelStyleProfile& profile)
{
    LearningModuleStore& learning = LearningModuleStore::shared();
    learning.setThresholdOverride(profile.asLearningThresholds());
    learning.setThresholdOverrideLabel(profile.channelName);

    // QString::number is locale-independent, as the "%.2f" of the log must be.
    const QString detail = QStringLiteral("Pacing ") + QString::number(profile.pacingMultiplier, 'f', 2) + kTimes + kDot
        + profile.preferredTransition + QStringLiteral(" cuts") + kDot
        + CreatorStyleRules::toneWord(profile.colorWarmth) + QStringLiteral(" color");
    ActivityCenter::shared().log(ActivityEntry::Kind::aiAction, QStringLiteral("Style applied: ") + profile.channelName,
                                 detail);
}

qint64 EditorStore::generateInspiredEdit(const ChannelStyleProfile& style)
{
    // Checked before the style is applied, so without a timeline the learning override stays
    // untouched and nothing is logged.
    const auto timeline = currentTimeline();
    if (!timeline)
        return 0;
    // Chapters depend on the material as it was before this edit changed it.
    const qsizetype clipsBefore = std::count_if(timeline->primaryStoryline.cbegin(), timeline->primaryStoryline.cend(),
                                                [](const Clip& clip) { return clip.type != NLEClipType::gap; });
    LearningModuleStore& learning = LearningModuleStore::shared();
    // Read before the style is applied and set again after the last edit, so the module active on
    // entry is the active one on return.
    const QString activeKey = learning.activeModuleKey();

    applyCreatorStyle(style);

    const qint64 ducked = duckMusicUnderDialogue(CreatorStyleRules::duckingMusicVolume(style.musicPresence),
                                                 CreatorStyleRules::kDuckingFadeFrames);
    qint64 normalised = 0;
    if (const auto target = CreatorStyleRules::loudnessTargetVolume(style.loudnessTargetDB))
        normalised = normalizeAudioLevels(*target, false);
    else
        qCWarning(lcEditorStore) << "Creator style: loudness target is not a number; levels left as they are";
    const qint64 graded = applyStyleColorGrade(style.colorWarmth, style.saturationBoost, style.contrastLevel);
    // A "cut" style needs no effect between clips, so the transition step is skipped and adds 0.
    const qint64 transitions =
        style.preferredTransition != u"cut" ? applyPreferredTransitions(style.preferredTransition) : 0;
    // Four clips are enough, but an average cut of exactly 10 seconds is not short enough. A NaN
    // average fails the comparison and gives no chapters.
    const qint64 chapters = (clipsBefore >= 4 && style.avgCutLengthSecs < 10) ? generateChapterMarkers() : 0;

    learning.setActive(activeKey);

    const qint64 total = ducked + normalised + graded + transitions + chapters;
    const QString detail = QString::number(total) + QStringLiteral(" op")
        + (total == 1 ? QString() : QStringLiteral("s")) + kDot + CreatorStyleRules::toneWord(style.colorWarmth) + kDot
        + style.preferredTransition + QStringLiteral(" cuts") + kDot + QStringLiteral("approve or reject");
    ActivityCenter::shared().log(ActivityEntry::Kind::aiAction, QStringLiteral("Inspired edit: ") + style.channelName,
                                 detail);
    return total;
}

// Returns the number of video clips in the primary storyline, whether their grade was added or
// updated; 0 means no edit was made.
qint64 EditorStore::applyStyleColorGrade(double warmth, double saturation, double contrast)
{
    const auto before = currentTimeline();
    if (!before)
        return 0;
    const qsizetype count = videoClipCount(before->primaryStoryline);
    if (count == 0)
        return 0;
    // Saturation 6, contrast 0.7 and warmth 0 are the neutral points that map to zero. Saturation
    // 8, contrast 0.8 and warmth 0.5 give about 2, 3 and 1.5.
    const double saturationValue = saturation - 6;
    const double contrastValue = (contrast - 0.7) * 30;
    const double exposureValue = warmth * 3;
    // A NaN or infinite grade value would poison the effect and make the project
    // impossible to save: grade nothing rather than write it.
    if (!std::isfinite(saturationValue) || !std::isfinite(contrastValue) || !std::isfinite(exposureValue)) {
        qCWarning(lcEditorStore) << "Creator style: grade values are not finite; clips left ungraded";
        return 0;
    }
    Timeline after = *before;
    for (Clip& clip : after.primaryStoryline) {
        if (clip.type != NLEClipType::video)
            continue;
        // An existing grade is reused, so applying a style again does not stack a second one. Its
        // enabled flag and its other parameters stay as they were.
        auto grade = std::find_if(clip.editDetails().effects.begin(), clip.editDetails().effects.end(),
                                  [](const Effect& e) { return e.type == kColorGradeType; });
        if (grade == clip.editDetails().effects.end()) {
            Effect effect;
            effect.id = QStringLiteral("cg_") + clip.id;
            effect.type = kColorGradeType;
            effect.enabled = true;
            clip.editDetails().effects.append(effect);
            // The append may move the list's storage, which invalidates the earlier iterator, so
            // the new effect is looked up from a fresh end.
            grade = std::prev(clip.editDetails().effects.end());
        }
        grade->parameters.insert(QStringLiteral("saturation"), CodableValue(saturationValue));
        grade->parameters.insert(QStringLiteral("contrast"), CodableValue(contrastValue));
        grade->parameters.insert(QStringLiteral("exposure"), CodableValue(exposureValue));
    }
    // One snapshot covers all the graded clips, so outside a transaction a single undo takes the
    // whole grade back.
    executeSnapshot(QStringLiteral("Creator Style Grade"), *before, after, true);
    return count;
}

// Returns how many transitions were added. It returns 0 without recording a step when there are
// fewer than two video clips, the style has no known transition, or each later clip already has
// one.
qint64 EditorStore::applyPreferredTransitions(const QString& style)
{
    const auto before = currentTimeline();
    if (!before)
        return 0;
    if (videoClipCount(before->primaryStoryline) < 2)
        return 0;
    const auto transition = CreatorStyleRules::transitionStyle(style);
    if (!transition)
        return 0;
    Timeline after = *before;
    qint64 count = 0;
    bool first = true;
    for (Clip& clip : after.primaryStoryline) {
        if (clip.type != NLEClipType::video)
            continue;
        // The first video clip has no earlier one to come from. The exchange must stand before the
        // effect test, so that the flag is cleared even when that clip already has a transition.
        // Of four video clips whose third has one, the second and fourth get a new one.
        if (std::exchange(first, false) || hasEffect(clip, kTransitionType))
            continue;
        Effect effect;
        effect.id = QStringLiteral("trans_") + clip.id;
        effect.type = kTransitionType;
        effect.enabled = true;
        effect.parameters.insert(QStringLiteral("style"), CodableValue(*transition));
        effect.parameters.insert(QStringLiteral("duration_frames"), CodableValue(CreatorStyleRules::kTransitionFrames));
        clip.editDetails().effects.append(effect);
        ++count;
    }
    if (count == 0)
        return 0;
    executeSnapshot(QStringLiteral("Style Transitions (") + style + QStringLiteral(")"), *before, after, true);
    return count;
}

} // namespace oryn
