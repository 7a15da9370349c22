#pragma once

#include "App/Editor/FloatingPanels/FloatingPanelBuild.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace oryn {

/// The panels the floating panel host can build, by flag. Each owning part of the
/// editor registers its panel's factory as the panel lands; a flag without a factory
/// is unavailable: its commands are disabled and the host shows nothing for it, so a
/// panel that is not built yet never appears as an empty frame.
///
/// Main thread only. Registering twice replaces the factory.
class FloatingPanelRegistry {
public:
    /// Builds the panel widget (unparented; the host frames and owns it).
    using Factory = std::function<QWidget*(const FloatingPanelBuild&)>;

    /// The registry the editor windows use.
    static FloatingPanelRegistry& shared();

    /// False (and nothing registered) for a name that is no hosted panel's flag.
    bool registerPanel(const QString& flag, Factory factory);
    bool isRegistered(const QString& flag) const { return m_factories.contains(flag); }
    /// The predicate the command wiring takes: true for a registered flag.
    std::function<bool(const QString& flag)> availability() const;

    /// A new panel for `build.flag`; null when the flag has no factory.
    QWidget* build(const FloatingPanelBuild& build) const;

    /// The hosted flags without a factory, in host order.
    QStringList unregisteredFlags() const;
    qsizetype registeredCount() const { return m_factories.size(); }

private:
    QHash<QString, Factory> m_factories;
};

} // namespace oryn
