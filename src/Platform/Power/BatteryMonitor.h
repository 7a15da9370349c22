#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// Whether the machine runs on battery, as UPower says ("OnBattery" of
/// org.freedesktop.UPower on the system bus), kept up to date from its change
/// notices. All calls are asynchronous: nothing waits for the bus.
///
/// Without UPower (no system bus, no service) the state stays unknown.
/// Main thread only.
class BatteryMonitor : public QObject {
    Q_OBJECT
public:
    /// Watches UPower on the bus at `busAddress`; the system bus when empty.
    explicit BatteryMonitor(const QString& busAddress = {}, QObject* parent = nullptr);
    ~BatteryMonitor() override;

    /// None until UPower has answered.
    std::optional<bool> onBattery() const { return m_onBattery; }

Q_SIGNALS:
    void onBatteryChanged(bool onBattery);
    /// UPower answered a question about the power source, or could not be asked.
    void queried();

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void query();
    void update(bool onBattery);

    QString m_connectionName;
    std::optional<bool> m_onBattery;
};

} // namespace oryn
