#include "App/PluginSDK/PluginManifest.h"

#include "App/PluginSDK/PluginError.h"
#include "App/PluginSDK/PluginSandbox.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const PluginManifest& manifest)
{
    return RecordJson::write(manifest);
}

JsonStatus fromJson(const Json& j, PluginManifest& out)
{
    return RecordJson::read(j, out);
}

PluginSandbox::PluginSandbox(PluginManifest manifest)
    : m_manifest(std::move(manifest))
{
    // A bundle from disk cannot vouch for itself: only a built-in is trusted with
    // what it asks for; everything else is held to the sandboxed grant.
    const bool trusted = !m_manifest.isSandboxed && m_manifest.isBuiltIn();
    for (PluginPermission permission : m_manifest.permissions) {
        if (trusted || permission == PluginPermission::readMedia || permission == PluginPermission::notifications)
            m_granted.insert(permission);
    }
}

QString PluginError::description() const
{
    switch (code) {
    case Code::sandboxViolation: return QStringLiteral("Sandbox violation: ") + detail;
    case Code::alreadyInstalled: return QStringLiteral("Plugin is already installed");
    case Code::incompatibleVersion: return QStringLiteral("Plugin requires a newer version of ORYN");
    case Code::missingManifest: return QStringLiteral("Plugin bundle is missing manifest.json");
    case Code::unreadableManifest: return detail;
    case Code::misleadingIdentity: return detail;
    }
    return detail;
}

} // namespace oryn
