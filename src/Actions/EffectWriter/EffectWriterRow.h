#pragma once

#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"
#include "Core/Models/Workspace/WorkspaceActionTone.h"
#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace oryn {

/// One panel result that ends as one effect entry on one clip: what the panel's
/// callback hands over (as its JSON tree), where it goes, how its parameters are
/// built and what the user is told. A panel declares its rows in its own folder
/// (EffectWriterRowTable); a result that does not fit one row is written by the
/// panel's own writer in the same `<Name>.effectrows.cpp` (see EffectWriterShared).
struct EffectWriterRow {
    using Parameters = QMap<QString, CodableValue>;
    /// The parameters of the effect, or the banner text that refuses the result.
    using Build = std::function<std::expected<Parameters, QString>(const Json& argument)>;
    /// A text made from the result (an undo name or a message).
    using Text = std::function<QString(const Json& argument)>;

    enum class Target {
        inspectorClip, ///< the window's selected clip; none says "Select a clip first." (and closes as `close` says)
        inspectorClipAloud, ///< the same, and the panel stays open however `close` reads
        firstStorylineClip, ///< the first clip of the primary storyline, whatever is selected
    };
    enum class Placement {
        upsert, ///< the first effect of the type gets the keys set; else appended
        upsertWhole, ///< the first effect of the type gets exactly these parameters; else appended
        replaceType, ///< every effect of the type removed, the new one appended
        append, ///< appended whatever the stack holds
    };
    enum class Close {
        always, ///< the callback closes after the handler, whatever it did (not after a refusal)
        afterCommit, ///< closed only once the step is committed
        keepOpen, ///< the panel stays open
    };

    QString name; ///< the row's key, e.g. "filmGrain"
    QString showFlag; ///< the owner panel's window flag
    EffectType effectType;
    Target target = Target::inspectorClip;
    Build parameters;
    Placement placement = Placement::upsertWhole;
    QString idPrefix; ///< a new effect's id is this + the clip id; a fresh UUID when empty
    Text undoName;
    bool isAIGenerated = false;
    Text message;
    WorkspaceActionTone tone = WorkspaceActionTone::success;
    Close close = Close::always;
    /// Commits on every change of the panel's settings: steps following one
    /// another (a slider drag) fold into one undo step.
    bool coalesces = false;
    bool marksClipAIGenerated = false; ///< the target clip's `aiGenerated` becomes true
    /// When set and not empty for the result, why the result changes no picture
    /// (e.g. "the board is at neutral"): a clip without an effect of the type is
    /// left as it is, and the press says so instead of recording an empty effect.
    Text neutral;
    /// When set and true for the result, the panel stays open after the commit.
    std::function<bool(const Json& argument)> staysOpen;

    /// A speed the result also gives the target clip, in the same step (its
    /// direction too when set; else the clip keeps its own); none leaves the
    /// clip's speed as it is.
    struct ClipSpeed {
        double speed = 1.0;
        std::optional<bool> reversed;
        /// Speed 0 is a freeze: the clip holds its first frame over its length.
        bool zeroHolds = false;
    };
    std::function<std::optional<ClipSpeed>(const Json& argument)> clipSpeed;
};

} // namespace oryn
