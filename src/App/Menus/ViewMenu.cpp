#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

QList<MenuEntry> viewMenu()
{
    QList<MenuEntry> entries{
        item(u"Zoom In"_s, u"Command+\"=\""_s, u"zoomInTimeline"_s),
        item(u"Zoom Out"_s, u"Command+\"-\""_s, u"zoomOutTimeline"_s),
        item(u"Fit Timeline"_s, u"Shift+\"z\""_s, u"fitTimeline"_s),
        item(u"Zoom to Selection"_s, u"Option+\"z\""_s, u"zoomToSelection"_s),
        separator(),
        item(u"Snapping"_s, u""_s, u"toggleTimelineSnapping"_s),
        item(u"Skimming"_s, u""_s, u"toggleTimelineSkimming"_s),
        item(u"Audio Skimming"_s, u""_s, u"toggleTimelineAudioSkimming"_s),
        item(u"Fixed Playhead"_s, u""_s, u"toggleFixedPlayhead"_s),
        separator(),
        item(u"Bypass All Color Grades"_s, u"Shift+Command+\"g\""_s, u"toggleGradesBypass"_s),
        separator(),
        item(u"Audio Roles Mixer"_s, u"Command+\"6\""_s, u"toggleAudioRoleMixer"_s),
        item(u"Show Audio Animation"_s, u"Option+Shift+\"a\""_s, u"toggleAudioAnimation"_s),
        item(u"Show Video Animation"_s, u"Option+Shift+\"v\""_s, u"toggleVideoAnimation"_s),
        item(u"Keyframe Editor…"_s, u"Option+Shift+Command+\"k\""_s, u"showKeyframeEditor"_s),
        separator(),
        item(u"Show/Hide Inspector"_s, u"Command+\"4\""_s, u"toggleInspector"_s),
        item(u"Show/Hide Timeline Index"_s, u"Shift+Command+\"2\""_s, u"toggleTimelineIndex"_s),
        item(u"Edit Roles…"_s, u"Option+Shift+\"e\""_s, u"showRolesEditor"_s),
        item(u"Clip Connections…"_s, u"Option+Command+\"k\""_s, u"showClipConnections"_s),
        item(u"Color Grade Presets…"_s, u"Command+\"7\""_s, u"showGradePresetsPanel"_s),
        item(u"Video Scopes"_s, u"Option+\"7\""_s, u"showVideoScopes"_s),
        item(u"Annotation Tool"_s, u"Option+Shift+\"p\""_s, u"showAnnotationTool"_s),
        item(u"Detached Audio…"_s, u"Option+Shift+Command+\"j\""_s, u"showDetachedAudioPanel"_s),
        separator(),
        item(u"Export Audio Stems…"_s, u"Option+Command+\"8\""_s, u"showStemsExporter"_s),
        separator(),
        item(u"Clip Appearance: All"_s, u""_s, u"setClipAppearance"_s, preset(ORYNClipAppearancePreset::full)),
        item(u"Clip Appearance: Name + Waveform"_s, u""_s, u"setClipAppearance"_s,
             preset(ORYNClipAppearancePreset::nameAndWave)),
        item(u"Clip Appearance: Waveform Only"_s, u""_s, u"setClipAppearance"_s,
             preset(ORYNClipAppearancePreset::waveformOnly)),
        item(u"Clip Appearance: Name Only"_s, u""_s, u"setClipAppearance"_s,
             preset(ORYNClipAppearancePreset::nameOnly)),
        item(u"Clip Appearance: Filmstrip Only"_s, u""_s, u"setClipAppearance"_s,
             preset(ORYNClipAppearancePreset::filmstrip)),
        item(u"Cycle Clip Appearance"_s, u"Option+Command+\"h\""_s, u"cycleClipHeight"_s),
    };
    // The tools group follows the main items directly, without a divider.
    entries.append({
        item(u"Select Tool"_s, u"\"a\""_s, u"selectTool"_s),
        item(u"Trim Tool"_s, u"\"t\""_s, u"trimTool"_s),
        item(u"Blade Tool"_s, u"\"b\""_s, u"bladeTool"_s),
        item(u"Range Tool"_s, u"\"r\""_s, u"rangeTool"_s),
        item(u"Position Tool"_s, u"\"p\""_s, u"positionTool"_s),
        item(u"Zoom Tool"_s, u"\"z\""_s, u"zoomTool"_s),
        item(u"Hand Tool"_s, u"\"h\""_s, u"handTool"_s),
    });
    return entries;
}

} // namespace oryn::menus
