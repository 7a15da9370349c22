#include "Actions/EffectWriter/EffectWriterRows.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::EffectWriterRows {
namespace {

using Row = EffectWriterRow;

void say(const PanelApplyContext& context, const QString& message, WorkspaceActionTone tone)
{
    if (context.showStatus && !message.isEmpty())
        context.showStatus(message, tone);
}

void place(Clip& clip, const Row& row, const Row::Parameters& parameters)
{
    const QString id = PanelApply::effectID(row.idPrefix, clip.id);
    switch (row.placement) {
    case Row::Placement::upsert: PanelApply::upsert(clip, row.effectType, parameters, id); break;
    case Row::Placement::upsertWhole: PanelApply::upsertWhole(clip, row.effectType, parameters, id); break;
    case Row::Placement::replaceType: PanelApply::replaceType(clip, {row.effectType}, parameters, id); break;
    case Row::Placement::append: PanelApply::append(clip, row.effectType, parameters, id); break;
    }
    if (row.marksClipAIGenerated)
        clip.editDetails().aiGenerated = true;
}

// The effect and the clip's new speed as one step; the speed goes through the
// speed command so the duration follows it as with any other speed change.
WriteOutcome applyWithSpeed(const PanelApplyContext& context, const Row& row, const Timeline& before,
                            const Row::Parameters& parameters, const QString& undoName, const QString& message,
                            const QString& closeFlag, const Json& argument)
{
    const Clip* clip = PanelApply::findClip(before, context.selectedClipID);
    if (!clip) {
        say(context, PanelApply::clipGone(), WorkspaceActionTone::blocked);
        if (row.close == Row::Close::always)
            PanelApply::close(context, row.showFlag);
        return WriteOutcome::refused;
    }
    const Row::ClipSpeed speed = row.clipSpeed(argument).value_or(Row::ClipSpeed{});
    if (!std::isfinite(speed.speed) || speed.speed < 0 || (speed.speed == 0 && !speed.zeroHolds)) {
        say(context, QStringLiteral("The speed must be a number above zero."), WorkspaceActionTone::blocked);
        return WriteOutcome::refused;
    }
    const bool reversed = speed.reversed.value_or(clip->details().reversed.value_or(false));
    // A neutral effect the clip does not hold yet, at the speed it already plays:
    // the step would store the effect and change nothing one sees or hears.
    const QString neutral = row.neutral ? row.neutral(argument) : QString();
    const QList<Effect>& effects = clip->details().effects;
    const bool holdsType =
        std::any_of(effects.cbegin(), effects.cend(), [&](const Effect& e) { return e.type == row.effectType; });
    if (!neutral.isEmpty() && !holdsType
        && SetClipSpeedCommand(before, clip->id, speed.speed, reversed).after() == before) {
        if (!row.coalesces)
            say(context,
                PanelApply::nothingChanged(neutral + QStringLiteral(" and the clip already plays at that speed")),
                WorkspaceActionTone::info);
        return WriteOutcome::refused;
    }
    Timeline after = before;
    place(*PanelApply::findClip(after, clip->id), row, parameters);
    const SetClipSpeedCommand retimed(after, clip->id, speed.speed, reversed);
    if (retimed.after() == before) {
        if (!row.coalesces)
            say(context, PanelApply::nothingChanged(QStringLiteral("the clip already has these settings")),
                WorkspaceActionTone::info);
        return WriteOutcome::refused;
    }
    PanelApply::commitSnapshot(context, undoName, before, retimed.after(), row.isAIGenerated,
                               row.coalesces ? QStringLiteral("effect-writer:") + row.name : QString());
    say(context, message, row.tone);
    PanelApply::close(context, closeFlag);
    return WriteOutcome::committed;
}

// Why the result would leave the clip as it stands, or none when it changes it:
// a neutral result on a clip without an effect of the type, or a result that
// the clip already holds.
std::optional<QString> leavesAsItIs(const Row& row, const Clip& clip, const Row::Parameters& parameters,
                                    const Json& argument)
{
    const QString neutral = row.neutral ? row.neutral(argument) : QString();
    const QList<Effect>& effects = clip.details().effects;
    const bool holdsType =
        std::any_of(effects.cbegin(), effects.cend(), [&](const Effect& e) { return e.type == row.effectType; });
    if (!neutral.isEmpty() && !holdsType)
        return PanelApply::nothingChanged(neutral);
    Clip after = clip;
    place(after, row, parameters);
    // A row that replaces its effect gives the new one a new id: the same stack
    // under other ids is still the same picture.
    if (QList<Effect>& placed = after.editDetails().effects; placed.size() == effects.size()) {
        for (qsizetype i = 0; i < placed.size(); ++i)
            if (placed[i].type == effects[i].type)
                placed[i].id = effects[i].id;
    }
    if (after == clip)
        return PanelApply::nothingChanged(neutral.isEmpty() ? QStringLiteral("the clip already has these settings")
                                                            : neutral);
    return std::nullopt;
}

} // namespace

const QList<EffectWriterRow>& all()
{
    return EffectWriterRowTable::shared().rows();
}

const EffectWriterRow* find(const QString& name)
{
    return EffectWriterRowTable::shared().find(name);
}

WriteOutcome apply(const PanelApplyContext& context, const EffectWriterRow& row, const Json& argument)
{
    const auto stop = [&] {
        if (row.close == Row::Close::always)
            PanelApply::close(context, row.showFlag);
        return WriteOutcome::stopped;
    };
    const bool onInspectorClip = row.target != Row::Target::firstStorylineClip;
    // A press that changes nothing says why, whichever panel it came from.
    if (onInspectorClip && context.selectedClipID.isEmpty()) {
        say(context, PanelApply::selectClipFirst(), WorkspaceActionTone::blocked);
        if (row.target != Row::Target::inspectorClipAloud)
            return stop();
        return WriteOutcome::stopped;
    }
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return stop();

    const std::expected<Row::Parameters, QString> parameters =
        row.parameters ? row.parameters(argument) : Row::Parameters{};
    if (!parameters) {
        if (parameters.error().isEmpty())
            return stop();
        say(context, parameters.error(), WorkspaceActionTone::blocked);
        return WriteOutcome::refused;
    }
    const QString undoName = row.undoName ? row.undoName(argument) : QString();
    const QString message = row.message ? row.message(argument) : QString();
    const bool staysOpen = row.close == Row::Close::keepOpen || (row.staysOpen && row.staysOpen(argument));
    const QString closeFlag = staysOpen ? QString() : row.showFlag;

    const bool withSpeed = row.clipSpeed && row.clipSpeed(argument).has_value();
    const Clip* target = onInspectorClip     ? PanelApply::findClip(*before, context.selectedClipID)
        : before->primaryStoryline.isEmpty() ? nullptr
                                             : &before->primaryStoryline.first();
    // A result that changes nothing records no step; a drag that rests in place
    // stays quiet.
    if (target && !withSpeed) {
        if (const std::optional<QString> why = leavesAsItIs(row, *target, *parameters, argument)) {
            if (!row.coalesces)
                say(context, *why, WorkspaceActionTone::info);
            return WriteOutcome::refused;
        }
    }
    if (onInspectorClip && withSpeed)
        return applyWithSpeed(context, row, *before, *parameters, undoName, message, closeFlag, argument);
    if (onInspectorClip) {
        PanelApply::ClipEdit edit;
        edit.target = PanelApply::Target::inspectorClip;
        edit.undoName = undoName;
        edit.isAIGenerated = row.isAIGenerated;
        edit.change = [&](Clip& clip) { place(clip, row, *parameters); };
        edit.message = message;
        edit.tone = row.tone;
        edit.closeFlag = closeFlag;
        if (row.coalesces)
            edit.mergeKey = QStringLiteral("effect-writer:") + row.name;
        switch (PanelApply::editClips(context, edit)) {
        case PanelApply::EditOutcome::committed: return WriteOutcome::committed;
        case PanelApply::EditOutcome::clipGone:
        case PanelApply::EditOutcome::refused: stop(); return WriteOutcome::refused;
        case PanelApply::EditOutcome::noTimeline: return stop();
        case PanelApply::EditOutcome::noTarget:
            say(context, PanelApply::selectClipFirst(), WorkspaceActionTone::blocked);
            return stop();
        }
        return stop();
    }

    // The first storyline clip: a timeline without one has nothing to take the
    // result, which is said rather than recorded as an empty step.
    if (before->primaryStoryline.isEmpty()) {
        say(context, QStringLiteral("The timeline has no clips."), WorkspaceActionTone::blocked);
        return WriteOutcome::refused;
    }
    Timeline after = *before;
    place(after.primaryStoryline.first(), row, *parameters);
    PanelApply::commitSnapshot(context, undoName, *before, after, row.isAIGenerated);
    say(context, message, row.tone);
    PanelApply::close(context, closeFlag);
    return WriteOutcome::committed;
}

WriteOutcome apply(const PanelApplyContext& context, const QString& name, const Json& argument)
{
    const EffectWriterRow* row = find(name);
    return row ? apply(context, *row, argument) : WriteOutcome::stopped;
}

std::optional<Timeline> preview(const PanelApplyContext& context, const QString& name, const Json& argument)
{
    const EffectWriterRow* row = find(name);
    if (!row || (row->clipSpeed && row->clipSpeed(argument)))
        return std::nullopt;
    std::optional<Timeline> after = context.store.currentTimeline();
    if (!after)
        return std::nullopt;
    const std::expected<Row::Parameters, QString> parameters =
        row->parameters ? row->parameters(argument) : Row::Parameters{};
    if (!parameters)
        return std::nullopt;
    Clip* clip = nullptr;
    if (row->target == Row::Target::firstStorylineClip)
        clip = after->primaryStoryline.isEmpty() ? nullptr : &after->primaryStoryline.first();
    else if (!context.selectedClipID.isEmpty())
        clip = PanelApply::findClip(*after, context.selectedClipID);
    if (!clip)
        return std::nullopt;
    place(*clip, *row, *parameters);
    return after;
}

} // namespace oryn::EffectWriterRows

namespace oryn::EffectWriterTexts {

EffectWriterRow::Text says(const QString& text)
{
    return [text](const Json&) { return text; };
}

double numberIn(const Json& argument, const QString& member)
{
    const Json* value = EffectWriterParameters::memberOf(argument, member);
    return value && value->is_number() ? value->get<double>() : 0.0;
}

QString textIn(const Json& argument, const QString& member)
{
    const Json* value = EffectWriterParameters::memberOf(argument, member);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

qsizetype lengthOf(const Json& argument, const QString& member)
{
    const Json* value = EffectWriterParameters::memberOf(argument, member);
    return value && value->is_array() ? qsizetype(value->size()) : 0;
}

QString wholeNumber(double value)
{
    const double cut = std::trunc(value);
    if (!std::isfinite(cut) || std::abs(cut) >= 9.2e18)
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(cut));
}

EffectWriterRow::Text counted(const QString& before, const QString& after, const QString& member)
{
    return
        [=](const Json& argument) -> QString { return before + QString::number(lengthOf(argument, member)) + after; };
}

bool isEnabled(const Json& element, const char* key)
{
    const auto it = element.find(key);
    return it == element.end() || !it->is_boolean() || it->get<bool>();
}

qsizetype enabledCount(const Json& argument, const QString& member, const char* key)
{
    const Json* elements = EffectWriterParameters::memberOf(argument, member);
    qsizetype n = 0;
    if (elements && elements->is_array()) {
        for (const Json& element : *elements)
            n += element.is_object() && isEnabled(element, key) ? 1 : 0;
    }
    return n;
}

} // namespace oryn::EffectWriterTexts
