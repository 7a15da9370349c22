#include "Core/Store/Settings/ShortcutReference.h"

using namespace Qt::Literals::StringLiterals;

namespace oryn {

const QList<ShortcutReference::Group>& ShortcutReference::groups()
{
    static const QList<Group> all{
        {u"App"_s,
         {{u"Settings"_s, u"Ctrl+,"_s},
          {u"Universal Search"_s, u"Ctrl+Shift+F"_s},
          {u"Keyboard Shortcuts"_s, u"Ctrl+/"_s},
          {u"Activity Center"_s, u"Ctrl+0"_s}}},
        {u"File"_s,
         {{u"New Project"_s, u"Ctrl+N"_s},
          {u"Open Project"_s, u"Ctrl+O"_s},
          {u"Save"_s, u"Ctrl+S"_s},
          {u"Import Media"_s, u"Ctrl+I"_s},
          {u"Export"_s, u"Ctrl+E"_s}}},
        {u"Edit"_s,
         {{u"Undo / Redo"_s, u"Ctrl+Z / Ctrl+Shift+Z"_s},
          {u"Copy / Paste"_s, u"Ctrl+C / Ctrl+V"_s},
          {u"Cut"_s, u"Ctrl+X"_s},
          {u"Duplicate"_s, u"Ctrl+D"_s},
          {u"Delete Clip"_s, u"Backspace"_s},
          {u"Blade"_s, u"Ctrl+B"_s},
          {u"Copy / Paste Attributes"_s, u"Ctrl+Alt+C / Ctrl+Alt+V"_s}}},
        {u"View"_s,
         {{u"Toggle Inspector"_s, u"Ctrl+4"_s},
          {u"Zoom In / Out"_s, u"Ctrl+= / Ctrl+-"_s},
          {u"Fit Timeline to Window"_s, u"Shift+Z"_s}}},
        {u"Playback"_s,
         {{u"Play / Pause"_s, u"Space"_s},
          {u"JKL Transport"_s, u"J / K / L"_s},
          {u"Step Back / Forward"_s, u"Left / Right"_s}}},
        {u"Timeline"_s,
         {{u"Set In / Out Point"_s, u"I / O"_s},
          {u"Clear In/Out Range"_s, u"Alt+X"_s},
          {u"Nudge Left / Right"_s, u", / ."_s},
          {u"Select Tool"_s, u"A"_s}}},
    };
    return all;
}

} // namespace oryn
