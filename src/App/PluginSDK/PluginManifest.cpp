#include "App/PluginSDK/PluginManifest.h"

#include "App/PluginSDK/PluginError.h"
#include "App/PluginSDK/PluginSandbox.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ShownText.h"

namespace {

/// What a refusal quotes of a bundle, at most.
constexpr qsizetype kDetailBound = 600;

} // namespace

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
    case Code::sandboxViolation:
        return QStringLiteral("Sandbox violation: ") + ShownText::escaped(detail, kDetailBound);
    case Code::alreadyInstalled: return QStringLiteral("Plugin is already installed");
    case Code::incompatibleVersion: return QStringLiteral("Plugin requires a newer version of ORYN");
    case Code::missingManifest: return QStringLiteral("Plugin bundle is missing manifest.json");
    case Code::unreadableManifest:
    case Code::misleadingIdentity: break;
    }
    // The detail quotes the bundle (names, paths, the JSON reader's words on its
    // bytes): shown as data.
    return ShownText::escaped(detail, kDetailBound);
}

} // namespace oryn
