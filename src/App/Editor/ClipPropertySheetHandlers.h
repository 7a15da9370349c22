#pragma once

#include "TimelineCanvas/ClipContextAction.h"

#include <QObject>
#include <QString>

namespace oryn {

class EditorCommandCenter;
class EditorSession;

/// The small sheets that change one property of clips: duration, custom speed,
/// retime (and the speed presets) and rename. Openings fill the sheet's state in
/// the window state and raise its flag; the apply handlers close the sheet
/// first, then read the state back, validate it and change the timeline as one
/// undo step, with a status message.
///
/// Main thread only; the session must outlive the handlers.
class ClipPropertySheetHandlers : public QObject {
    Q_OBJECT
public:
    explicit ClipPropertySheetHandlers(EditorSession& session, QObject* parent = nullptr);
    ~ClipPropertySheetHandlers() override;

    /// Fills the slots of the commands declared with a handler on this group (these
    /// sheets, the speed presets, the openings of the project properties and
    /// voice-over sheets); the actions hold this object weakly.
    void bindSlots(EditorCommandCenter& commands);

    /// The clip context menu's "Change Duration…", "Custom…" speed and
    /// "Rename…" for `clipID`; other kinds are ignored.
    void openFor(const QString& clipID, ClipContextAction::Kind kind);

    // ---- change duration

    /// The command: the first selected clip's duration as "m:ss:ff", or
    /// "Select a clip to change its duration." without one.
    void openChangeDuration();
    /// The context menu: the same for `clipID`; nothing when no clip has it.
    void openChangeDurationFor(const QString& clipID);
    /// Closes the sheet and sets the typed duration ("Change Duration").
    void handleChangeDuration();

    // ---- custom speed

    /// The command: seeds the sheet from the first selected clip when there is
    /// one, and opens it in every case.
    void openCustomSpeed();
    /// The context menu: seeds and opens for `clipID`; nothing when no clip has it.
    void openCustomSpeedFor(const QString& clipID);
    /// Closes the sheet and applies the typed percentage to its clip.
    void handleCustomSpeed();

    // ---- retime and presets

    /// Every selected clip gets the speed (absent for 1, −1 for any negative
    /// value) and the quality (absent for "frame_blend"), durations untouched.
    void applySpeed(double speed, const QString& retimeQuality);
    /// The same at the quality a clip without one plays at.
    void applySpeed(double speed);

    // ---- window sheets

    /// Shows the project properties sheet.
    void openProjectProperties();
    /// Shows the voiceover recording sheet.
    void openVoiceoverSheet();

    // ---- rename

    /// The context menu: seeds the draft with the clip's name and opens the sheet.
    void openRenameFor(const QString& clipID);
    /// Closes the sheet and renames the clip to the trimmed draft ("Rename Clip").
    void handleRenameClip();

private:
    /// Seeds the custom speed state from `clipID`; false when no clip has it.
    bool seedCustomSpeed(const QString& clipID);
    /// Seeds the duration state from `clipID`; false when no clip has it.
    bool seedChangeDuration(const QString& clipID);

    EditorSession& m_session;
};

} // namespace oryn
