#include "Core/Store/Settings/ShortcutReference.h"

using namespace Qt::Literals::StringLiterals;

namespace oryn {

const QList<ShortcutReference::Group>& ShortcutReference::groups()
{
    static const QList<Group> all{
        {u"App"_s,
         {{u"Settings"_s, u"Ctrl+,"_s, {u"openSettings"_s}},
          {u"Command Palette / AI"_s, u"Ctrl+K"_s, {u"Hidden/sheets/Open Command Palette"_s}},
          {u"Universal Search"_s, u"Ctrl+Shift+F"_s, {u"Hidden/edit/Universal Search"_s}},
          {u"Keyboard Shortcuts"_s, u"Ctrl+/"_s, {u"showKeyboardHelp"_s}},
          {u"Activity Center"_s, u"Ctrl+0"_s, {u"Hidden/edit/Activity Center"_s}},
          {u"Project Hub"_s, u"Ctrl+1"_s, {u"File/Back to Projects"_s}}}},
        {u"File"_s,
         {{u"New Project"_s, u"Ctrl+N"_s, {u"File/New Project"_s}},
          {u"Open Project"_s, u"Ctrl+O"_s, {u"File/Open File…"_s}},
          {u"Save"_s, u"Ctrl+S"_s, {u"saveProject"_s}},
          {u"Import Media"_s, u"Ctrl+Shift+I"_s, {u"importMedia"_s}},
          {u"Export"_s, u"Ctrl+E"_s, {u"exportProject"_s}}}},
        {u"Edit"_s,
         {{u"Undo / Redo"_s, u"Ctrl+Z / Ctrl+Shift+Z"_s, {u"undo"_s, u"redo"_s}},
          {u"Copy / Paste"_s, u"Ctrl+C / Ctrl+V"_s, {u"copySelection"_s, u"pasteAtPlayhead"_s}},
          {u"Cut"_s, u"Ctrl+X"_s, {u"cutSelection"_s}},
          {u"Duplicate"_s, u"Ctrl+D"_s, {u"duplicateSelection"_s}},
          {u"Delete Clip"_s, u"Backspace"_s, {u"deleteSelection"_s}},
          {u"Blade"_s, u"Ctrl+B"_s, {u"bladeAtPlayhead"_s}},
          {u"Copy / Paste Attributes"_s,
           u"Ctrl+Alt+C / Ctrl+Alt+V"_s,
           {u"copyClipAttributes"_s, u"showPasteAttributesSheet"_s}}}},
        {u"View"_s,
         {{u"Toggle Inspector"_s, u"Ctrl+I"_s, {u"toggleInspector"_s}},
          {u"Zoom In / Out"_s, u"Ctrl+= / Ctrl+-"_s, {u"zoomInTimeline"_s, u"zoomOutTimeline"_s}},
          {u"Fit Timeline to Window"_s, u"Shift+Z"_s, {u"fitTimeline"_s}}}},
        {u"Playback"_s,
         {{u"Play / Pause"_s, u"Space"_s, {u"playPause"_s}},
          {u"JKL Transport"_s, u"J / K / L"_s, {u"reversePlayback"_s, u"pausePlayback"_s, u"forwardPlayback"_s}},
          {u"Step Back / Forward"_s, u"Left / Right"_s, {u"previousFrame"_s, u"nextFrame"_s}}}},
        {u"Timeline"_s,
         {{u"Set In / Out Point"_s, u"I / O"_s, {u"setInPoint"_s, u"setOutPoint"_s}},
          {u"Clear In/Out Range"_s, u"X"_s, {u"clearIORange"_s}},
          {u"Nudge Left / Right"_s, u", / ."_s, {u"nudgeLeft1"_s, u"nudgeRight1"_s}},
          {u"Trim Start / End"_s, u"[ / ]"_s, {u"trimStartToPlayhead"_s, u"trimEndToPlayhead"_s}},
          {u"Select Tool"_s, u"V"_s, {u"selectTool"_s}}}},
        {u"Account"_s, {{u"Sign Out"_s, u"Ctrl+Shift+Q"_s, {u"signOut"_s}}}},
    };
    return all;
}

ShortcutReference::ShownKeys ShortcutReference::shown(const Row& row, const KeyOf& keyOf)
{
    QStringList keys;
    for (const QString& command : row.commands) {
        const std::optional<QString> key = keyOf ? keyOf(command) : std::nullopt;
        if (!key || key->isEmpty())
            return {row.keys, false};
        keys.append(*key);
    }
    if (keys.isEmpty())
        return {row.keys, false};
    return {keys.join(u" / "_s), true};
}

} // namespace oryn
