// Creator style application: a style profile steers the AI features through the
// shared learning override, and an inspired edit brings it to bear on the
// current timeline through the assistive edits plus a grade and transitions (the
// pure functions of CreatorStyleEdits), each recorded as its own step.

#include "Core/Activity/ActivityCenter.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/CreatorStyleEdits.h"
#include "Core/CreatorStyle/CreatorStyleRules.h"
#include "Core/Engine/TimelineCommand.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreLogging.h"

#include <algorithm>

namespace oryn {

namespace {

// The separators of the activity details: " · " and "×".
const QString kDot = QStringLiteral(u" \u00B7 ");
const QString kTimes = QStringLiteral(u"\u00D7");

} // namespace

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
    const auto timeline = currentTimeline();
    if (!timeline)
        return 0;
    // Chapters depend on the material as it was before this edit changed it.
    const qsizetype clipsBefore = std::count_if(timeline->primaryStoryline.cbegin(), timeline->primaryStoryline.cend(),
                                                [](const Clip& clip) { return clip.type != NLEClipType::gap; });
    LearningModuleStore& learning = LearningModuleStore::shared();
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
    const qint64 transitions =
        style.preferredTransition != u"cut" ? applyPreferredTransitions(style.preferredTransition) : 0;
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

qint64 EditorStore::applyStyleColorGrade(double warmth, double saturation, double contrast)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return 0;
    const auto edit = CreatorStyleEdits::colorGrade(*timeline, warmth, saturation, contrast);
    if (!edit)
        return 0;
    execute(edit->command);
    return edit->count;
}

qint64 EditorStore::applyPreferredTransitions(const QString& style)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return 0;
    const auto edit = CreatorStyleEdits::preferredTransitions(*timeline, style);
    if (!edit)
        return 0;
    execute(edit->command);
    return edit->count;
}

} // namespace oryn
