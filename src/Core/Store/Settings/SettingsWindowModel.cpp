#include "Core/Store/Settings/SettingsWindowModel.h"

namespace oryn {

SettingsWindowModel::SettingsWindowModel(QObject* parent)
    : QObject(parent)
{
}

void SettingsWindowModel::open()
{
    m_open = true;
    m_category = m_initial;
    Q_EMIT changed();
}

void SettingsWindowModel::openAt(SettingsCategory category)
{
    m_initial = category;
    open();
}

void SettingsWindowModel::select(SettingsCategory category)
{
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void SettingsWindowModel::dismissed()
{
    if (!m_open && m_initial == SettingsCategory::account)
        return;
    m_open = false;
    m_initial = SettingsCategory::account;
    Q_EMIT changed();
}

} // namespace oryn
