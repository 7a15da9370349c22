#pragma once

#include "App/PluginSDK/PluginManifest.h"

#include <QSet>

namespace oryn {

/// What one installed plugin is allowed. It records the grant and enforces
/// nothing: no plugin code is ever run.
///
/// Only the built-ins may be unsandboxed. A plugin from disk gets at most
/// read_media and notifications of what it asks for, whatever its manifest says
/// about its own sandboxing.
class PluginSandbox {
public:
    explicit PluginSandbox(PluginManifest manifest);

    const PluginManifest& manifest() const { return m_manifest; }
    const QSet<PluginPermission>& grantedPermissions() const { return m_granted; }
    bool isTerminated() const { return m_terminated; }
    void terminate() { m_terminated = true; }

private:
    PluginManifest m_manifest;
    QSet<PluginPermission> m_granted;
    bool m_terminated = false;
};

} // namespace oryn
