/*
 * Keeps a capped, newest-first list of entries and sends both change signals whenever it is logged
 * to or cleared. Callers reach one instance through shared(), which prefers the substitute.
 */
#include "Core/Activity/ActivityCenter.h"

#include <QCoreApplication>
#include <QPointer>

namespace oryn {

namespace {

ActivityCenter* g_substitute = nullptr;

} // namespace

ActivityCenter::ActivityCenter(std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
{
}

ActivityCenter& ActivityCenter::shared()
{
    if (g_substitute)
        return *g_substitute;
    // The application object owns the center and deletes it; the QPointer then turns null, so a
    // later call makes a new one instead of returning a dangling reference.
    static QPointer<ActivityCenter> center;
    if (!center)
        center = new ActivityCenter({}, QCoreApplication::instance());
    return *center;
}

void ActivityCenter::setShared(ActivityCenter* center)
{
    g_substitute = center;
}

void ActivityCenter::log(ActivityEntry::Kind kind, const QString& title, const QString& detail)
{
    m_entries.prepend(ActivityEntry{QUuid::createUuid(), m_now(), kind, title, detail});
    if (m_entries.size() > kCap)
        m_entries.resize(kCap);
    Q_EMIT entriesChanged();
    Q_EMIT changed();
}

void ActivityCenter::clear()
{
    m_entries.clear();
    // Both signals go out even when the list was already empty.
    Q_EMIT entriesChanged();
    Q_EMIT changed();
}

} // namespace oryn
