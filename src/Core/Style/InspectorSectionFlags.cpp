#include "Core/Style/InspectorSectionFlags.h"

#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

InspectorSectionFlags::InspectorSectionFlags(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
{
}

InspectorSectionFlags::~InspectorSectionFlags() = default;

InspectorSectionFlags& InspectorSectionFlags::shared()
{
    static InspectorSectionFlags instance;
    return instance;
}

QString InspectorSectionFlags::key(const QString& title)
{
    // QString::toLower uses the Unicode default case mapping, never the user's locale.
    QString lower = title.toLower();
    lower.replace(u' ', u'_');
    return QStringLiteral("oryn.inspector.section.") + lower;
}

bool InspectorSectionFlags::isExpanded(const QString& key) const
{
    return m_defaults.boolValue(key).value_or(true);
}

void InspectorSectionFlags::setExpanded(const QString& key, bool expanded)
{
    m_defaults.setBool(key, expanded);
    Q_EMIT changed(key);
}

} // namespace oryn
