#include "Core/Style/InspectorSectionFlags.h"

#include <QSettings>

namespace oryn {

InspectorSectionFlags::InspectorSectionFlags(QSettings* settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    if (!m_settings) {
        m_own = std::make_unique<QSettings>();
        m_settings = m_own.get();
    }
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

bool InspectorSectionFlags::isExpanded(const QString& key) const { return m_settings->value(key, true).toBool(); }

void InspectorSectionFlags::setExpanded(const QString& key, bool expanded)
{
    m_settings->setValue(key, expanded);
    Q_EMIT changed(key);
}

} // namespace oryn
