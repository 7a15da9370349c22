#include "Views/Panels/Video/Mosaic/MosaicLayoutEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Workspace/LayoutCell.h"

#include <nlohmann/json.hpp>

namespace oryn::MosaicLayoutPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;
using Status = std::expected<void, QString>;

// The layout's cells, either as the list itself or as {cells, cellGap}; the gap
// (points) insets every cell when it is drawn.
Piece mosaicCells()
{
    return [](const Json& argument, Parameters& out) -> Status {
        const QString member = argument.is_array() ? QString() : u"cells"_s;
        if (Status done = jsonText(u"cellsJSON"_s, member)(argument, out); !done)
            return done;
        if (Status done = count(u"cellCount"_s, member)(argument, out); !done)
            return done;
        if (member.isEmpty() || !memberOf(argument, u"cellGap"_s))
            return {};
        return number(u"cellGap"_s, u"cellGap"_s)(argument, out);
    };
}

} // namespace
} // namespace oryn::MosaicLayoutPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNMosaicLayoutPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::MosaicLayoutPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"mosaicLayout"_s,
                         .showFlag = u"showMosaicLayoutPanel"_s,
                         .effectType = EffectTypeName::mosaicLayout,
                         .target = Row::Target::firstStorylineClip,
                         .parameters = of({mosaicCells()}),
                         .placement = Row::Placement::append,
                         .undoName = says(u"Mosaic Layout"_s),
                         .message = [](const Json& a) -> QString {
                             const qsizetype n = a.is_array() ? lengthOf(a) : lengthOf(a, u"cells"_s);
                             return u"Mosaic layout applied ("_s + QString::number(n) + u" cells)."_s;
                         },
                         .close = Row::Close::afterCommit});
}

namespace oryn::MosaicLayoutEffectWriter {

using namespace Qt::Literals::StringLiterals;

// Hand-written codec: the effect's parameters, keyed as its picture or sound treatment reads
// them (nested lists and the panel's options in one object); no record holds them together.
void write(const PanelApplyContext& context, const QList<LayoutCell>& cells, double cellGap)
{
    Json list = Json::array();
    for (const LayoutCell& cell : cells)
        list.push_back(toJson(cell));
    EffectWriterRows::apply(context, u"mosaicLayout"_s, Json{{"cells", std::move(list)}, {"cellGap", cellGap}});
}

} // namespace oryn::MosaicLayoutEffectWriter
