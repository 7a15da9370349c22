#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNNovelFeaturesPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"person.crop.circle.badge.checkmark", u"im-user"},
        {u"wrench.and.screwdriver", u"tools"},
        {u"doc.on.doc", u"edit-copy"},
        {u"person.circle", u"user-identity"},
        {u"chart.line.downtrend.xyaxis", u"office-chart-line"},
        {u"clock.arrow.2.circlepath", u"view-history"},
        {u"person.2.wave.2", u"system-users"},
        {u"crown", u"games-highscores"},
        {u"rectangle.grid.1x2", u"view-split-top-bottom"},
        {u"person.badge.plus", u"list-add-user"},
    };
    // clang-format on
    table.declare(entries);
}
