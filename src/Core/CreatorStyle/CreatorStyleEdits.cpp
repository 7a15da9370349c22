/*
 * Builds two timeline edits from a creator style: a colour grade and transitions on the video
 * clips of the primary storyline. Each function first checks that there is something to do, then
 * changes a copy of the timeline and wraps the before and after states in one snapshot command.
 * The caller's timeline is never modified; the edit takes effect only through the returned
 * command.
 */
#include "Core/CreatorStyle/CreatorStyleEdits.h"

#include "Core/CreatorStyle/CreatorStyleRules.h"
#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <utility>

namespace oryn::CreatorStyleEdits {

namespace {

Q_LOGGING_CATEGORY(lcCreatorStyleEdits, "oryn.creatorstyle.edits")

constexpr EffectType kColorGradeType = EffectTypeName::colorGrade;
constexpr EffectType kTransitionType = EffectTypeName::transition;

bool hasEffect(const Clip& clip, EffectType type)
{
    // Looks at the type only, so a disabled effect counts as present too.
    return std::any_of(clip.details().effects.cbegin(), clip.details().effects.cend(),
                       [&](const Effect& e) { return e.type == type; });
}

qsizetype videoClipCount(const QList<Clip>& storyline)
{
    return std::count_if(storyline.cbegin(), storyline.cend(),
                         [](const Clip& clip) { return ClipKind::isVideo(clip.type); });
}

} // namespace

std::optional<CountedEdit> colorGrade(const Timeline& timeline, double warmth, double saturation, double contrast)
{
    const Timeline* before = &timeline;
    const qsizetype count = videoClipCount(before->primaryStoryline);
    if (count == 0)
        return std::nullopt;
    // Shifts the style's measures so that saturation 6, contrast 0.7 and warmth 0 give a grade of
    // zero. For example, saturation 12, contrast 0.8 and warmth 0.5 give about 6, 3 and 1.5.
    const double saturationValue = saturation - 6;
    const double contrastValue = (contrast - 0.7) * 30;
    const double exposureValue = warmth * 3;
    // A NaN or infinite grade value would poison the effect and make the project
    // impossible to save: grade nothing rather than write it.
    if (!std::isfinite(saturationValue) || !std::isfinite(contrastValue) || !std::isfinite(exposureValue)) {
        qCWarning(lcCreatorStyleEdits) << "Creator style: grade values are not finite; clips left ungraded";
        return std::nullopt;
    }
    Timeline after = *before;
    for (Clip& clip : after.primaryStoryline) {
        if (!ClipKind::isVideo(clip.type))
            continue;
        // The grade that draws, as the inspector edits it.
        Effect* grade = &DedicatedEffect::findOrAdd(clip, kColorGradeType, QStringLiteral("cg_"));
        // Sets these three parameters alone; anything else an existing grade holds is left as it
        // is.
        grade->parameters.insert(QStringLiteral("saturation"), CodableValue(saturationValue));
        grade->parameters.insert(QStringLiteral("contrast"), CodableValue(contrastValue));
        grade->parameters.insert(QStringLiteral("exposure"), CodableValue(exposureValue));
    }
    return CountedEdit{
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Creator Style Grade"), *before, after, true),
        count};
}

std::optional<CountedEdit> preferredTransitions(const Timeline& timeline, const QString& style)
{
    const Timeline* before = &timeline;
    // The first video clip never receives a transition, so a single clip leaves nothing to change.
    if (videoClipCount(before->primaryStoryline) < 2)
        return std::nullopt;
    const auto transition = CreatorStyleRules::transitionStyle(style);
    if (!transition)
        return std::nullopt;
    Timeline after = *before;
    qint64 count = 0;
    bool first = true;
    for (Clip& clip : after.primaryStoryline) {
        if (!ClipKind::isVideo(clip.type))
            continue;
        // The exchange has to come first. If hasEffect were tested before it, a first clip that
        // already has a transition would leave the flag set, and the second video clip would be
        // skipped as well.
        if (std::exchange(first, false) || hasEffect(clip, kTransitionType))
            continue;
        Effect effect;
        // Only clips without a transition get here, so an id built from the clip's own id does not
        // repeat within the clip through this edit.
        effect.id = QStringLiteral("trans_") + clip.id;
        effect.type = kTransitionType;
        effect.enabled = true;
        effect.parameters.insert(QStringLiteral("style"), CodableValue(*transition));
        effect.parameters.insert(QStringLiteral("duration_frames"), CodableValue(CreatorStyleRules::kTransitionFrames));
        clip.editDetails().effects.append(effect);
        ++count;
    }
    // Happens when every later video clip already had a transition; returning none avoids a
    // command that changes nothing.
    if (count == 0)
        return std::nullopt;
    // The title carries the requested name, such as "dip", while the effects hold the mapped one,
    // "dip_black".
    return CountedEdit{std::make_shared<const TimelineSnapshotCommand>(
                           QStringLiteral("Style Transitions (") + style + QStringLiteral(")"), *before, after, true),
                       count};
}

} // namespace oryn::CreatorStyleEdits
