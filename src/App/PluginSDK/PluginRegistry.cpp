#include "App/PluginSDK/PluginRegistry.h"

#include "App/PluginSDK/PluginIdentity.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/ShownText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace oryn {

namespace {

/// Ids are equal when canonically equivalent.
bool samePluginId(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

PluginManifest builtIn(const char* id, const char* name, const char* description, PluginCategory category,
                       PluginCapability capability, QList<PluginPermission> permissions, const char* icon,
                       const char* path, const char* entry)
{
    PluginManifest m;
    m.id = QString::fromLatin1(id);
    m.name = QString::fromUtf8(name);
    m.version = QStringLiteral("1.0.0");
    m.description = QString::fromUtf8(description);
    m.author = QStringLiteral("ORYN");
    m.iconName = QString::fromLatin1(icon);
    m.bundlePath = QString::fromLatin1(path);
    m.entryPoint = QString::fromLatin1(entry);
    m.capabilities = {capability};
    m.permissions = std::move(permissions);
    m.minimumORYNVersion = QStringLiteral("1.0");
    m.category = category;
    m.isEnabled = true;
    m.isSandboxed = false;
    return m;
}

} // namespace

std::optional<QString> PluginRegistry::misleadingIdentity(const PluginManifest& manifest) const
{
    const std::pair<const char*, const QString&> texts[] = {{"id", manifest.id}, {"name", manifest.name}};
    for (const auto& [what, text] : texts) {
        if (const auto invisible = PluginIdentity::invisibleCharacter(text))
            return QStringLiteral("The plugin %1 holds an invisible character (%2)")
                .arg(QLatin1String(what), *invisible);
    }
    // The other texts a row shows: a line break or a bidi control there would
    // speak for the program under the plugin's name.
    const std::pair<const char*, const QString&> shown[] = {
        {"version", manifest.version}, {"description", manifest.description}, {"author", manifest.author}};
    for (const auto& [what, text] : shown) {
        if (const auto unshowable = ShownText::firstUnshowable(text))
            return QStringLiteral("The plugin %1 holds a line break or formatting character (%2)")
                .arg(QLatin1String(what), *unshowable);
    }
    const QString idKey = PluginIdentity::lookAlikeKey(manifest.id);
    const QString nameKey = PluginIdentity::lookAlikeKey(manifest.name);
    // The built-ins count even when removed for this run: their names are the trusted ones.
    const QList<PluginManifest> builtInList = builtIns();
    for (const QList<PluginManifest>* list : {&builtInList, &m_plugins}) {
        for (const PluginManifest& existing : *list) {
            // The very id is "already installed"; one that only looks like it is refused.
            if (!samePluginId(existing.id, manifest.id) && PluginIdentity::lookAlikeKey(existing.id) == idKey)
                return QStringLiteral("The plugin id \"%1\" looks like the id of \"%2\"")
                    .arg(ShownText::escaped(manifest.id), ShownText::escaped(existing.name));
        }
    }
    for (const PluginManifest& builtIn : builtInList) {
        if (PluginIdentity::lookAlikeKey(builtIn.name) == nameKey)
            return QStringLiteral("The plugin name \"%1\" is taken by the built-in plugin \"%2\"")
                .arg(ShownText::escaped(manifest.name), builtIn.name);
    }
    return std::nullopt;
}

PluginRegistry::PluginRegistry(QObject* parent)
    : QObject(parent)
    , m_plugins(builtIns())
{
}

PluginRegistry::~PluginRegistry() = default;

PluginRegistry& PluginRegistry::shared()
{
    static QPointer<PluginRegistry> registry;
    if (!registry)
        registry = new PluginRegistry(QCoreApplication::instance());
    return *registry;
}

QList<PluginManifest> PluginRegistry::builtIns()
{
    return {
        builtIn("app.oryn.plugins.chromakey", "Chroma Key", "Green/blue screen removal with edge refinement",
                PluginCategory::effect, PluginCapability::videoEffect, {}, "scissors", "built-in://chromakey",
                "ChromaKeyEffect"),
        builtIn("app.oryn.plugins.countdown", "Countdown Generator", "Animated countdown title sequences",
                PluginCategory::generator, PluginCapability::generator, {}, "timer", "built-in://countdown",
                "CountdownGenerator"),
        builtIn("app.oryn.plugins.metadataexport", "Metadata Export", "Embed custom XMP/ID3 metadata on export",
                PluginCategory::export_, PluginCapability::exportHook, {PluginPermission::writeMedia}, "doc.badge.plus",
                "built-in://metadataxport", "MetadataExportHook"),
    };
}

const PluginSandbox* PluginRegistry::sandbox(const QString& id) const
{
    const auto found = m_sandboxes.constFind(id);
    return found == m_sandboxes.constEnd() ? nullptr : found->get();
}

std::expected<void, PluginError> PluginRegistry::install(const QString& bundleDir)
{
    using Code = PluginError::Code;
    const QFileInfo bundle(bundleDir);
    if (!bundle.isDir())
        return std::unexpected(
            PluginError{Code::unreadableManifest, QStringLiteral("%1: not a plugin bundle folder").arg(bundleDir)});
    const QString folder = bundle.absoluteFilePath();
    const QString manifestPath = QDir(folder).filePath(QStringLiteral("manifest.json"));
    if (!QFileInfo::exists(manifestPath) && !QFileInfo(manifestPath).isSymLink())
        return std::unexpected(PluginError{Code::missingManifest, {}});
    // A regular file inside the bundle, capped: a FIFO, a device, a link out of
    // the bundle or a huge file is refused before anything is parsed.
    auto bytes = RegularFile::read(manifestPath, kManifestCap, folder);
    if (!bytes)
        return std::unexpected(PluginError{Code::unreadableManifest, bytes.error().message()});
    auto decoded = decodeValue<PluginManifest>(*bytes);
    if (!decoded)
        return std::unexpected(
            PluginError{Code::unreadableManifest,
                        QStringLiteral("The plugin manifest could not be read: ") + decoded.error().message()});
    PluginManifest manifest = std::move(*decoded);
    manifest.bundlePath = folder;
    if (auto refused = misleadingIdentity(manifest))
        return std::unexpected(PluginError{Code::misleadingIdentity, *refused});
    for (const PluginManifest& existing : std::as_const(m_plugins)) {
        if (samePluginId(existing.id, manifest.id))
            return std::unexpected(PluginError{Code::alreadyInstalled, {}});
    }
    m_plugins.append(manifest);
    m_sandboxes.insert(manifest.id, std::make_shared<PluginSandbox>(manifest));
    Q_EMIT changed();
    return {};
}

void PluginRegistry::uninstall(const QString& id)
{
    bool changedAny = false;
    for (auto it = m_sandboxes.begin(); it != m_sandboxes.end();) {
        if (samePluginId(it.key(), id)) {
            (*it)->terminate();
            it = m_sandboxes.erase(it);
            changedAny = true;
        } else {
            ++it;
        }
    }
    changedAny |= m_plugins.removeIf([&](const PluginManifest& m) { return samePluginId(m.id, id); }) > 0;
    if (changedAny)
        Q_EMIT changed();
}

void PluginRegistry::toggleEnabled(const QString& id)
{
    for (PluginManifest& manifest : m_plugins) {
        if (samePluginId(manifest.id, id)) {
            manifest.isEnabled = !manifest.isEnabled;
            Q_EMIT changed();
            return;
        }
    }
}

} // namespace oryn
