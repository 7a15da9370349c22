#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

// The menu reads as groups of one kind of work, a divider between each two. The
// panels of each group name it in their descriptors; the layout holds only the
// commands that are no panel's, and the Proxy Manager, which the File menu lists as
// its panel's own place and this one under a shorter title.
MenuLayout modifyLayout()
{
    const MenuLayout groups{
        group(u"colourCorrection"_s,
              {
                  {10, command(u"balanceColor"_s)},
                  {20, command(u"matchColor"_s, u"Match Color…"_s)},
                  {30, command(u"autoEnhanceColor"_s)},
                  {40, command(u"resetColorGrade"_s)},
              }),
        group(u"pictureEffects"_s),
        group(u"colourBoards"_s),
        group(u"audioEffects"_s),
        group(u"correctionPanels"_s),
        group(u"filtersAndTracking"_s),
        group(u"timing"_s,
              {
                  {10, command(u"changeDuration"_s)},
                  {20, command(u"conformToProjectRate"_s)},
              }),
        group(u"media"_s,
              {
                  {10, command(u"relinkMedia"_s)},
                  {20, command(u"showProxyManager"_s, u"Proxy Manager…"_s)},
              }),
        group(u"textAndRoles"_s),
        group(u"aiPictures"_s),
        group(u"colourMatching"_s),
        group(u"audioTools"_s),
        group(u"retiming"_s),
        group(u"audioSources"_s),
        group(u"colourFinishing"_s),
        group(u"titlesAndMotion"_s),
        group(u"formatsAndAudit"_s),
    };
    MenuLayout parts;
    for (const MenuLayoutPart& part : groups) {
        if (!parts.isEmpty())
            parts.append(separator());
        parts.append(part);
    }
    return parts;
}

} // namespace oryn::menus
