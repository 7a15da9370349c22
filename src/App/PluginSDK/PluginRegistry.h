#pragma once

#include "App/PluginSDK/PluginError.h"
#include "App/PluginSDK/PluginManifest.h"
#include "App/PluginSDK/PluginSandbox.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

/// The editor's catalogue of plugins for the life of the process: the three
/// built-ins, then the bundles the user installs, each with its sandbox record.
///
/// A catalogue only. Installing reads one file, the bundle's manifest.json, which
/// must be a regular file directly inside the bundle folder (no link out of it, no
/// FIFO or device) of at most kManifestCap bytes and read strictly; no code, library
/// or program of a bundle is ever loaded or run, and nothing is written anywhere,
/// so every launch starts again from the built-ins. A manifest whose id or name
/// holds an invisible character, or passes for a plugin already listed or built in
/// (PluginIdentity), is refused with the reason.
///
/// Main thread only; every change emits changed().
class PluginRegistry : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kManifestCap = 256 * 1024;

    explicit PluginRegistry(QObject* parent = nullptr);
    ~PluginRegistry() override;

    static PluginRegistry& shared();

    static QList<PluginManifest> builtIns();

    const QList<PluginManifest>& plugins() const { return m_plugins; }
    /// The sandbox of an installed plugin; null for built-ins and unknown ids.
    const PluginSandbox* sandbox(const QString& id) const;
    qsizetype sandboxCount() const { return m_sandboxes.size(); }

    /// Adds the plugin whose bundle folder is `bundleDir`. On failure nothing changes.
    std::expected<void, PluginError> install(const QString& bundleDir);
    void uninstall(const QString& id);
    void toggleEnabled(const QString& id);

Q_SIGNALS:
    void changed();

private:
    /// Why `manifest` may not join the list under its id or name: an invisible
    /// character, or an id or name that passes for one already there or built in.
    std::optional<QString> misleadingIdentity(const PluginManifest& manifest) const;

    QList<PluginManifest> m_plugins;
    QHash<QString, std::shared_ptr<PluginSandbox>> m_sandboxes;
};

} // namespace oryn
