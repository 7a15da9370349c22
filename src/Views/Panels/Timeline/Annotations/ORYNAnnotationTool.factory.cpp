#include "Views/Panels/Timeline/Annotations/ORYNAnnotationTool.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/EditorStore.h"

#include <QStringList>

namespace {

// "Jane Doe" gives "JD"; without a name, the first letter of the address.
QString signedInInitials()
{
    const oryn::MacAccountSession& session = oryn::AccountStore::shared().session();
    QString out;
    for (const QString& word : session.displayName.value_or(QString()).split(u' ', Qt::SkipEmptyParts))
        if (out.size() < 3)
            out += word.front().toUpper();
    if (out.isEmpty() && session.email && !session.email->isEmpty())
        out = session.email->front().toUpper();
    return out;
}

} // namespace

// A jump sets the playhead, never before frame 0.
ORYN_PANEL_FACTORY(ORYNAnnotationTool)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAnnotationTool"), [](const PanelContext& c) -> QWidget* {
        EditorStore* store = &c.store;
        return new ORYNAnnotationTool(
            c.store, [store](qint64 frame) { store->seek(std::max<qint64>(frame, 0)); }, &signedInInitials);
    });
}
