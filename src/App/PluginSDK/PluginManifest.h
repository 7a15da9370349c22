#pragma once

#include "App/PluginSDK/PluginCategory.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One plugin of the catalogue, as its bundle's manifest.json describes it. JSON:
/// the fields by name in this order; every one is required with its JSON type
/// except `authorURL` and `iconName` (missing or null read as absent); enumeration
/// strings must match exactly; unknown keys are ignored.
struct PluginManifest {
    QString id;
    QString name;
    QString version;
    QString description;
    QString author;
    std::optional<QString> authorURL;
    std::optional<QString> iconName;
    /// The bundle's folder for an installed plugin; "built-in://…" for the built-ins.
    QString bundlePath;
    QString entryPoint;
    QList<PluginCapability> capabilities;
    QList<PluginPermission> permissions;
    /// Stored only, never compared.
    QString minimumORYNVersion;
    PluginCategory category = PluginCategory::utility;
    bool isEnabled = true;
    bool isSandboxed = true;

    bool operator==(const PluginManifest&) const = default;

    static constexpr auto fields()
    {
        using M = PluginManifest;
        return std::tuple{field("id", &M::id),
                          field("name", &M::name),
                          field("version", &M::version),
                          field("description", &M::description),
                          field("author", &M::author),
                          field("authorURL", &M::authorURL),
                          field("iconName", &M::iconName),
                          field("bundlePath", &M::bundlePath),
                          field("entryPoint", &M::entryPoint),
                          field("capabilities", &M::capabilities),
                          field("permissions", &M::permissions),
                          field("minimumORYNVersion", &M::minimumORYNVersion),
                          field("category", &M::category),
                          field("isEnabled", &M::isEnabled),
                          field("isSandboxed", &M::isSandboxed)};
    }

    bool isBuiltIn() const { return bundlePath.startsWith(QStringLiteral("built-in://")); }
};

Json toJson(const PluginManifest& manifest);
JsonStatus fromJson(const Json& j, PluginManifest& out);

} // namespace oryn
