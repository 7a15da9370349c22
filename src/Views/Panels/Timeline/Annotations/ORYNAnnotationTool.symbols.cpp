#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAnnotationTool)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle", u"draw-rectangle"},
        {u"line.diagonal", u"draw-line"},
        {u"oval", u"draw-ellipse"},
        {u"scribble", u"draw-freehand"},
        {u"text.cursor", u"draw-text"},
        {u"highlighter", u"draw-highlight"},
    };
    // clang-format on
    table.declare(entries);
}
