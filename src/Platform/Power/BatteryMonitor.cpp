/*
 * Follows UPower's OnBattery property over a D-Bus connection of its own and caches the last value
 * received. The constructor subscribes to change notices and then asks for the current value;
 * answers and notices both end in update(), which signals only real changes. Replies and notices
 * arrive through the event loop, so the object's thread must run one.
 */
#include "Platform/Power/BatteryMonitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QUuid>

namespace oryn {

namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower");
const QString kInterface = QStringLiteral("org.freedesktop.UPower");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

BatteryMonitor::BatteryMonitor(const QString& busAddress, QObject* parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("oryn-battery-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QDBusConnection bus = busAddress.isEmpty()
        ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_connectionName)
        : QDBusConnection::connectToBus(busAddress, m_connectionName);
    if (!bus.isConnected()) {
        // Queued, so a caller can still connect to queried() after construction and hear that no
        // bus was reachable.
        QMetaObject::invokeMethod(this, &BatteryMonitor::queried, Qt::QueuedConnection);
        return;
    }
    // Subscribed before the first query, so a change made while that query is under way is not
    // missed.
    bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    query();
}

BatteryMonitor::~BatteryMonitor()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void BatteryMonitor::query()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    call << kInterface << QStringLiteral("OnBattery");
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(m_connectionName).asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError()) {
            const QVariant value = reply.value().variant();
            if (value.metaType() == QMetaType::fromType<bool>())
                update(value.toBool());
        }
        w->deleteLater();
        Q_EMIT queried();
    });
}

void BatteryMonitor::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                       const QStringList& invalidated)
{
    if (interface != kInterface)
        return;
    const auto it = changed.find(QStringLiteral("OnBattery"));
    // A notice may carry the new value or just name the property as invalidated; the latter needs
    // a fresh query.
    if (it != changed.end() && it->metaType() == QMetaType::fromType<bool>())
        update(it->toBool());
    else if (invalidated.contains(QStringLiteral("OnBattery")))
        query();
}

void BatteryMonitor::update(bool onBattery)
{
    // An empty optional equals neither true nor false, so the first answer always signals, even
    // when it is false.
    if (m_onBattery == onBattery)
        return;
    m_onBattery = onBattery;
    Q_EMIT onBatteryChanged(onBattery);
}

} // namespace oryn
