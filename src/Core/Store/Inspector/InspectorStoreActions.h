#pragma once

#include "Core/Models/Workspace/WorkspaceActionTone.h"
#include "Core/Store/Inspector/AudioInspectorCallbacks.h"
#include "Core/Store/Inspector/InfoInspectorInputs.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"

#include <QList>
#include <QString>

namespace oryn {

class EditorStore;

/// The inspector's edits routed straight to the editor store, each one named undo
/// step. The editor window may replace any of them with its own handlers.
///
/// The callbacks hold the store weakly: one that fires after the store is gone
/// does nothing. Slider and wheel commits carry merge keys, so the store folds one
/// drag into one step.
struct InspectorStoreActions {
    /// Edits of the clip `clipID`.
    static InfoInspectorCallbacks info(EditorStore& store, const QString& clipID);
    /// Edits of exactly the clips `clipIDs`, whatever the selection is when they run.
    static BatchInspectorCallbacks batch(EditorStore& store, const QList<QString>& clipIDs);
    /// The video tab's commits for the clip `clipID`. A grade goes into the clip's
    /// first enabled "color_grade" effect (the one playback and export render), or a
    /// new enabled one when it has none, as the undo step "Color Grade"; geometry and
    /// corner pin replace their own fields of the clip's transform ("Transform"); the
    /// curves go through the curve commands ("Color Curves", "Hue/Sat Curves"); LUTs
    /// and colour versions go to the clip's ClipColorSessionStore session. What an
    /// edit has to say ("Broadcast Safe enabled.") goes to `status` when given.
    static VideoInspectorCallbacks
    video(EditorStore& store, const QString& clipID,
          std::function<void(const QString& message, WorkspaceActionTone tone)> status = {});
    /// The audio tab's commits for the clip `clipID`: its audio settings ("Audio"),
    /// the enhancement effect ("Audio Enhance"), the equaliser effect ("Equalizer"),
    /// its role and its subrole ("Assign Subrole"; a subrole also sets the role it
    /// names). Values that are not finite are refused. The command texts have no
    /// receiver here: `onAICommand` stays empty until the window binds its handler.
    static AudioInspectorCallbacks audio(EditorStore& store, const QString& clipID);
};

} // namespace oryn
