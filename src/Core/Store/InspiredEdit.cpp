// An inspired edit brings a creator style to bear on the current timeline through
// the assistive edits plus a grade and transitions (the pure functions of
// CreatorStyleEdits), each recorded as its own step.

#include "Core/Store/InspiredEdit.h"

#include "Core/Activity/ActivityCenter.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/CreatorStyleEdits.h"
#include "Core/CreatorStyle/CreatorStyleRules.h"
#include "Core/Engine/Timeline/TimelineCommand.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AssistiveEditRuns.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreLogging.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>

namespace oryn {

namespace {

// The separators of the activity details: " · " and "×".
const QString kDot = QStringLiteral(u" \u00B7 ");
const QString kTimes = QStringLiteral(u"\u00D7");

} // namespace

void InspiredEdit::applyCreatorStyle(const ChannelStyleProfile& profile)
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

qint64 InspiredEdit::generate(EditorStore& store, const ChannelStyleProfile& style)
{
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return 0;
    // Chapters depend on the material as it was before this edit changed it.
    const qsizetype clipsBefore = std::count_if(timeline->primaryStoryline.cbegin(), timeline->primaryStoryline.cend(),
                                                [](const Clip& clip) { return !ClipKind::isGap(clip.type); });
    LearningModuleStore& learning = LearningModuleStore::shared();
    const QString activeKey = learning.activeModuleKey();

    applyCreatorStyle(style);

    const qint64 ducked = AssistiveEditRuns::duckMusicUnderDialogue(
        store, CreatorStyleRules::duckingMusicVolume(style.musicPresence), CreatorStyleRules::kDuckingFadeFrames);
    qint64 normalised = 0;
    if (const auto target = CreatorStyleRules::loudnessTargetVolume(style.loudnessTargetDB))
        normalised = AssistiveEditRuns::normalizeAudioLevels(store, *target, false);
    else
        qCWarning(lcEditorStore) << "Creator style: loudness target is not a number; levels left as they are";
    // Each later step is worked out on the timeline as the steps before it left it.
    const qint64 graded =
        AssistiveEditRuns::record(store,
                                  CreatorStyleEdits::colorGrade(*store.currentTimeline(), style.colorWarmth,
                                                                style.saturationBoost, style.contrastLevel));
    const qint64 transitions = style.preferredTransition != u"cut"
        ? AssistiveEditRuns::record(
            store, CreatorStyleEdits::preferredTransitions(*store.currentTimeline(), style.preferredTransition))
        : 0;
    const qint64 chapters =
        (clipsBefore >= 4 && style.avgCutLengthSecs < 10) ? AssistiveEditRuns::chapterMarkers(store) : 0;

    learning.setActive(activeKey);

    const qint64 total = ducked + normalised + graded + transitions + chapters;
    const QString detail = CountText::of(total, u"op") + kDot + CreatorStyleRules::toneWord(style.colorWarmth) + kDot
        + style.preferredTransition + QStringLiteral(" cuts") + kDot + QStringLiteral("approve or reject");
    ActivityCenter::shared().log(ActivityEntry::Kind::aiAction, QStringLiteral("Inspired edit: ") + style.channelName,
                                 detail);
    return total;
}

} // namespace oryn
