#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(TimelineCanvasSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"align.horizontal.center", u"align-horizontal-center"},
        {u"arrow.2.squarepath", u"view-refresh"},
        {u"arrow.forward.to.line", u"go-last"},
        {u"arrow.up.square", u"go-up"},
        {u"backward.end", u"media-skip-backward"},
        {u"forward.end", u"media-skip-forward"},
        {u"chevron.left.2", u"arrow-left-double"},
        {u"chevron.right.2", u"arrow-right-double"},
        {u"lock.open", u"object-unlocked"},
        {u"rectangle.3.group.fill", u"object-group"},
        {u"rectangle.3.group.badge.minus", u"object-ungroup"},
        {u"rectangle.lefthalf.inset.filled.arrow.left", u"view-left-new"},
        {u"tag.slash", u"tag-reset"},
        {u"tag.slash.fill", u"tag-reset"},
        {u"tag.square", u"tag-edit"},
        {u"xmark.rectangle", u"window-close"},
        {u"tortoise", u"chronometer"},
        {u"tortoise.fill", u"chronometer"},
        {u"hare.fill", u"media-seek-forward"},
        {u"equal.circle", u"distribute-horizontal-equal"},
        {u"arrow.clockwise.circle", u"object-rotate-right"},
        {u"book.pages", u"documentation"},
    };
    // clang-format on
    table.declare(entries);
}
