#include "Core/Store/Looks/LensFlarePanelModel.h"

namespace oryn {

LensFlarePanelModel::LensFlarePanelModel(QObject* parent)
    : QObject(parent)
{
}

void LensFlarePanelModel::edit(const std::function<void(Values&)>& change)
{
    Values next = m_values;
    change(next);
    if (next == m_values)
        return;
    m_values = next;
    Q_EMIT changed();
}

QString LensFlarePanelModel::keptStatus(const QString& why)
{
    const QString kept = QStringLiteral("Flare settings kept; no clip was changed");
    if (why.isEmpty())
        return kept + u'.';
    return kept + QStringLiteral(": ") + why + u'.';
}

void LensFlarePanelModel::apply(const QString& why)
{
    // No flare is drawn into any picture yet: the settings are only kept here.
    m_status = keptStatus(why);
    Q_EMIT changed();
}

} // namespace oryn
