#pragma once

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"
#include "Core/Models/Timeline/NLEClipType.h"
#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class TimelineCommand;
struct Clip;
struct Effect;
struct Timeline;

/// The one path every panel and inspector apply handler follows: read the timeline
/// once, decide the target clip(s), change a copy, commit it as one named undo step,
/// report in the banner and, for a floating panel, close it.
///
/// The building blocks are public so that each handler names its variant (target
/// rule, effect write, parameter form, commit form); editClips() runs the whole path
/// for the common case of one change applied to the target clips.
///
/// Main thread only, like the store.
struct PanelApply {
    using Parameters = QMap<QString, CodableValue>;
    using CommandPtr = std::shared_ptr<const TimelineCommand>;

    /// The refusal of rules 2 and 3, shown with the tone `blocked`.
    static QString selectClipFirst();
    /// The refusal for a target clip that was removed while the panel was open
    /// (`blocked`).
    static QString clipGone();
    /// "Nothing was changed: " + why + "." (a press that would record no change).
    static QString nothingChanged(const QString& why);
    /// Why a panel that keeps its settings to itself changed no clip, as it stands
    /// now: no clip selected, the selected clip gone, or of a kind outside `kinds`
    /// (named, then `kindsText`, e.g. "a flare is drawn on pictures"), else
    /// `otherwise`. The text follows "no clip was changed: ".
    static QString whyNoClipChanged(const PanelApplyContext& context, const QList<NLEClipType>& kinds,
                                    const QString& kindsText, const QString& otherwise);
    /// The same, asked of the context `apply` gives when the press comes; empty
    /// without one.
    static std::function<QString()> whyNoClipChangedLater(std::function<PanelApplyContext()> apply,
                                                          QList<NLEClipType> kinds, QString kindsText,
                                                          QString otherwise);
    /// The kind of clip as a sentence names it: "a video clip", "an audio clip", "a title".
    static QString clipKindPhrase(NLEClipType type);
    /// Why a panel bound to `clipID` when it opened cannot apply now: selectClipFirst()
    /// without an id or a timeline, clipGone() for an id the timeline no longer
    /// holds; none when the clip is there.
    static std::optional<QString> refusalForClip(const PanelApplyContext& context, const QString& clipID);

    /// How a handler decides which clip(s) a result is for.
    enum class Target {
        inspectorClip, ///< the window's selected clip; empty stops silently
        selectionElseInspector, ///< one id of the store's selection, else the inspector clip
        selectionOnly, ///< one id of the store's selection
        everySelected, ///< every id of the store's selection; empty stops silently
    };

    /// Step 2: the ids to work on, or none when the handler stops. Rules 2 and 3 say
    /// "Select a clip first." (`blocked`) when they find nothing, and so do they
    /// without a timeline; with `refuseAloud` false they stop silently instead.
    /// Several selected ids come in ascending order, so a run is repeatable.
    static std::optional<QStringList> target(const PanelApplyContext& context, Target rule, bool refuseAloud = true);

    /// Step 3: the first clip with the id in the primary storyline, else in the
    /// connected clips; null when neither holds it.
    static Clip* findClip(Timeline& timeline, const QString& id);
    static const Clip* findClip(const Timeline& timeline, const QString& id);

    /// A new effect's id: the prefix followed by the clip id, or a fresh UUID (upper
    /// case) when the prefix is empty.
    static QString effectID(const QString& prefix, const QString& clipID);

    // Step 4: effect writes. `id` is the id a new effect gets (see effectID()).

    /// The first effect of the type gets these keys set (other keys, id, enabled
    /// flag, place and keyframes stay); without one a new effect is appended.
    static void upsert(Clip& clip, EffectType type, const Parameters& parameters, const QString& id);
    /// As upsert(), but an existing effect's parameters are replaced as a whole.
    static void upsertWhole(Clip& clip, EffectType type, const Parameters& parameters, const QString& id);
    /// Removes every effect of the types; then, unless `parameters` is none (the
    /// setting means off), appends a new effect of `types.first()` at the end.
    static void replaceType(Clip& clip, const QList<EffectType>& types, const std::optional<Parameters>& parameters,
                            const QString& id);
    /// Appends a new effect whatever the stack holds.
    static void append(Clip& clip, EffectType type, const Parameters& parameters, const QString& id);
    /// By effect id; false (nothing changed) when no effect has the id.
    static bool replaceByID(Clip& clip, const Effect& effect);
    static bool removeByID(Clip& clip, const QString& effectID);
    static bool setEnabledByID(Clip& clip, const QString& effectID, bool enabled);

    // Parameter forms of a settings record given as its JSON tree.

    /// The plain-value form: text → string, number → double, true/false → 1/0 as
    /// doubles; nested lists, objects and null are left out. None when the value
    /// cannot be encoded (a non-finite number) or is not an object.
    static std::optional<Parameters> plainValue(const Json& record);
    /// A list of records in the plain-value form, as an array of objects; none as above.
    static std::optional<CodableValue> plainValueList(const Json& records);
    /// The compact JSON text of the value; `fallback` when it cannot be encoded.
    static QString jsonText(const Json& value, const QString& fallback = QStringLiteral("{}"));

    // Step 5: commits.

    /// A TimelineSnapshotCommand from `before` to `after` through the store.
    static void commitSnapshot(const PanelApplyContext& context, const QString& name, const Timeline& before,
                               const Timeline& after, bool isAIGenerated = false, const QString& mergeKey = {});
    /// One named command, built from the timeline by the caller.
    static void commitCommand(const PanelApplyContext& context, const CommandPtr& command);
    /// One command per id, each built from the store's timeline of that moment, all
    /// in one transaction named `name` (one undo step, not AI-generated).
    static void commitBatch(const PanelApplyContext& context, const QStringList& ids, const QString& name,
                            const std::function<CommandPtr(const Timeline& current, const QString& id)>& build);

    /// Closing after a result: the panel's flag false in the default animation.
    static void close(const PanelApplyContext& context, const QString& flag);
    /// A callback that forwards to a window handler: the handler runs, then the panel
    /// closes whatever the handler did.
    static void forwardThenClose(const PanelApplyContext& context, const QString& flag,
                                 const std::function<void()>& handler);

    /// The whole path for a change made to each target clip.
    struct ClipEdit {
        Target target = Target::inspectorClip;
        QString undoName;
        bool isAIGenerated = false;
        /// Changes one target clip of the copy.
        std::function<void(Clip&)> change;
        QString message; ///< shown after the commit; none when empty
        WorkspaceActionTone tone = WorkspaceActionTone::success;
        QString closeFlag; ///< closed after the commit (and the message); stays open when empty
        /// Folds the step into the newest one of the same key (a slider drag is one step).
        QString mergeKey;
    };
    enum class EditOutcome { noTimeline, noTarget, clipGone, refused, committed };
    /// Steps 1 to 6 and the closing; a stop before the commit leaves the panel open.
    /// An edit the store refuses (`EditorStore::editRefused`) shows the store's
    /// reason (`blocked`) instead of the message, records no step and keeps the panel open.
    /// A target clip no longer in the timeline is refused with clipGone() (`blocked`)
    /// and no step; `everySelected` leaves such ids out of its batch and is refused
    /// only when none is left.
    static EditOutcome editClips(const PanelApplyContext& context, const ClipEdit& edit);
};

} // namespace oryn
