#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

namespace {

QList<MenuEntry> retimeSubmenu()
{
    return {
        item(u"Show Retime Editor"_s, u"Option+Command+\"r\""_s, u"showRetimeEditor"_s),
        item(u"Reset Speed"_s, u"Option+\"r\""_s, u"resetSpeed"_s),
        separator(),
        item(u"Hold Frame"_s, u"Option+Shift+\"h\""_s, u"holdFrame"_s),
        item(u"50% Speed"_s, u""_s, u"setSpeed50"_s),
        item(u"200% Speed"_s, u""_s, u"setSpeed200"_s),
        item(u"Custom Speed…"_s, u"Option+Command+\"j\""_s, u"setSpeedCustom"_s),
        separator(),
        item(u"Reverse Clip"_s, u""_s, u"reverseClip"_s),
    };
}

MenuEntry retime()
{
    MenuEntry e;
    e.kind = MenuEntry::Kind::submenu;
    e.submenuTitle = u"Retime"_s;
    e.children = retimeSubmenu();
    return e;
}

} // namespace

QList<MenuEntry> clipMenu()
{
    return {
        item(u"Append to Timeline"_s, u"\"e\""_s, u"appendToTimeline"_s),
        item(u"Insert at Playhead"_s, u"\"w\""_s, u"insertAtPlayhead"_s),
        item(u"Insert Gap"_s, u"Option+\"w\""_s, u"insertGap"_s),
        item(u"Overwrite at Playhead"_s, u"\"d\""_s, u"overwriteToTimeline"_s),
        item(u"Fit to Fill"_s, u"Shift+\"d\""_s, u"fitToFill"_s),
        item(u"Connect to Primary Storyline"_s, u"\"q\""_s, u"connectToStoryline"_s),
        item(u"Promote to Primary Storyline"_s, u"Option+\"q\""_s, u"promoteToStoryline"_s),
        item(u"Demote to Connected Clip"_s, u"Option+Shift+\"q\""_s, u"demoteFromStoryline"_s),
        separator(),
        item(u"Blade at Playhead"_s, u"Command+\"b\""_s, u"bladeAtPlayhead"_s),
        item(u"Blade All at Playhead"_s, u"Shift+Command+\"b\""_s, u"bladeAllAtPlayhead"_s),
        item(u"Join Clips at Playhead"_s, u"Shift+Command+\"j\""_s, u"joinClipsAtPlayhead"_s),
        item(u"Change Duration…"_s, u"Shift+Command+\"d\""_s, u"changeDuration"_s),
        item(u"Add Gap"_s, u"Option+Command+\"g\""_s, u"addGapClip"_s),
        item(u"Add Adjustment Layer"_s, u"Option+Command+\"a\""_s, u"addAdjustmentLayer"_s),
        item(u"Overwrite with Gap"_s, u"Option+Delete"_s, u"overwriteWithGap"_s),
        item(u"Lift from Storyline"_s, u"Option+Command+Delete"_s, u"liftFromStoryline"_s),
        item(u"Delete (Keep Gap)"_s, u""_s, u"deleteSelectionKeepGap"_s),
        separator(),
        item(u"Nudge Left 1 Frame"_s, u"\",\""_s, u"nudgeLeft1"_s),
        item(u"Nudge Right 1 Frame"_s, u"\".\""_s, u"nudgeRight1"_s),
        item(u"Nudge Left 10 Frames"_s, u"Shift+\",\""_s, u"nudgeLeft10"_s),
        item(u"Nudge Right 10 Frames"_s, u"Shift+\".\""_s, u"nudgeRight10"_s),
        separator(),
        item(u"Select Previous Clip"_s, u"\"[\""_s, u"selectPreviousClip"_s),
        item(u"Select Next Clip"_s, u"\"]\""_s, u"selectNextClip"_s),
        item(u"Select All in Lane"_s, u"Shift+\"[\""_s, u"selectAllClipsInLane"_s),
        item(u"Select to End of Storyline"_s, u"Shift+Command+Right Arrow"_s, u"selectClipsToEnd"_s),
        item(u"Select to Beginning of Storyline"_s, u"Shift+Command+Left Arrow"_s, u"selectClipsBefore"_s),
        item(u"Trim to Selection"_s, u"Option+Command+\"x\""_s, u"trimToSelection"_s),
        separator(),
        item(u"Solo"_s, u"Option+\"s\""_s, u"soloSelectedClip"_s),
        item(u"Expand Audio"_s, u"\"s\""_s, u"expandAudioInTimeline"_s),
        item(u"Collapse Audio"_s, u"Shift+\"s\""_s, u"collapseAudioInTimeline"_s),
        separator(),
        item(u"Toggle Clip Enabled"_s, u"\"v\""_s, u"toggleClipDisabled"_s),
        item(u"Toggle Mute"_s, u"Option+Shift+\"m\""_s, u"toggleClipMute"_s),
        item(u"Toggle Solo"_s, u"Option+Shift+\"s\""_s, u"toggleClipSolo"_s),
        separator(),
        item(u"Copy Attributes"_s, u"Option+Shift+Command+\"c\""_s, u"copyClipAttributes"_s),
        item(u"Paste Attributes…"_s, u"Option+Shift+Command+\"v\""_s, u"showPasteAttributesSheet"_s),
        separator(),
        item(u"New Compound Clip"_s, u"Option+\"g\""_s, u"makeCompoundClip"_s),
        item(u"Open in Timeline"_s, u"Option+Command+\"e\""_s, u"enterCompoundClip"_s),
        item(u"Exit Compound Clip"_s, u"Option+Shift+Command+\"e\""_s, u"exitCompoundClip"_s),
        item(u"Break Apart Compound Clip"_s, u"Option+Shift+Command+\"g\""_s, u"breakApartCompoundClip"_s),
        separator(),
        item(u"Create Multicam Clip"_s, u""_s, u"createMulticamClip"_s),
        item(u"Open in Angle Editor"_s, u""_s, u"openAngleEditor"_s),
        separator(),
        item(u"Create Audition"_s, u"Option+Command+\"y\""_s, u"addToAudition"_s),
        item(u"Next Pick"_s, u"\"y\""_s, u"pickNextAuditionTake"_s),
        item(u"Previous Pick"_s, u"Option+Shift+\"y\""_s, u"pickPrevAuditionTake"_s),
        item(u"Finalize Audition"_s, u"Option+\"y\""_s, u"finalizeAudition"_s),
        separator(),
        retime(),
        separator(),
        item(u"Transition Browser…"_s, u"Option+Shift+Command+\"b\""_s, u"showTransitionBrowser"_s),
        item(u"Add Cross Dissolve"_s, u"Command+\"t\""_s, u"addCrossDissolve"_s),
        item(u"Analyze with Object Tracker"_s, u"Option+\"t\""_s, u"analyzeObjectTracker"_s),
        separator(),
        item(u"Extend Edit"_s, u"Shift+\"x\""_s, u"extendEdit"_s),
        item(u"Synchronize Clips…"_s, u""_s, u"synchronizeClips"_s),
        separator(),
        item(u"Freeze Frame…"_s, u"Option+Shift+Command+\"f\""_s, u"showFreezeFramePanel"_s),
        item(u"Auto Subtitles…"_s, u"Option+Shift+Command+\"u\""_s, u"showAutoSubtitlesPanel"_s),
        item(u"Voiceover Recorder…"_s, u"Option+\"8\""_s, u"showVoiceoverRecorder"_s),
        separator(),
        item(u"Normalize Audio…"_s, u"Option+\"9\""_s, u"showAudioNormalizerPanel"_s),
        item(u"Voice Separator…"_s, u"Option+Shift+\"j\""_s, u"showVoiceSeparatorPanel"_s),
        item(u"Audio Meter"_s, u"Option+\"0\""_s, u"showAudioMeterPanel"_s),
        separator(),
        item(u"Gap Filler…"_s, u"Option+Shift+\"f\""_s, u"showGapFillerPanel"_s),
        separator(),
        item(u"Subclip Library…"_s, u""_s, u"showSubclipLibraryPanel"_s),
        item(u"Clip Rating Browser…"_s, u""_s, u"showClipRatingBrowser"_s),
        item(u"Clip History…"_s, u""_s, u"showClipHistoryPanel"_s),
        item(u"Macro Recorder…"_s, u""_s, u"showMacroRecorderPanel"_s),
        item(u"Caption Lanes…"_s, u""_s, u"showCaptionLanesPanel"_s),
        separator(),
        item(u"Subclip…"_s, u""_s, u"showSubclipPanel"_s),
        item(u"Waveform Trimmer…"_s, u""_s, u"showWaveformTrimmerPanel"_s),
        item(u"Clip Tagging…"_s, u""_s, u"showClipTaggingPanel"_s),
        item(u"Batch Rename…"_s, u""_s, u"showBatchRenamePanel"_s),
        item(u"Audition…"_s, u""_s, u"showAuditionPanel"_s),
        separator(),
        item(u"Synchronize Clips (Panel)…"_s, u""_s, u"showSynchronizeClipsPanel"_s),
        item(u"Trimming Tools…"_s, u""_s, u"showTrimmingToolsPanel"_s),
        item(u"Track Stack…"_s, u""_s, u"showTrackStackPanel"_s),
        item(u"Script Editor…"_s, u""_s, u"showScriptEditorPanel"_s),
        item(u"Focus Clip…"_s, u""_s, u"showFocusClipPanel"_s),
        item(u"Clip Conform…"_s, u""_s, u"showClipConformPanel"_s),
        item(u"Playlist…"_s, u""_s, u"showPlaylistPanel"_s),
        item(u"Scene Organizer…"_s, u""_s, u"showSceneOrganizerPanel"_s),
    };
}

} // namespace oryn::menus
