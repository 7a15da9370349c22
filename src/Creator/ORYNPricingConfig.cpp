/*
 * Loads the pricing tiers from a JSON resource and looks them up by id. shared() registers the
 * resource, then calls readFrom() once and keeps the result. readFrom() checks size, syntax, root
 * type and fields in turn, and each failure is logged and ends in an empty configuration.
 */
#include "Creator/ORYNPricingConfig.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <QFile>
#include <QLoggingCategory>

#include <QtCore/qresource.h>

// The pricing file is compiled into this static library; its resource initialiser
// is reached only through a call, or the linker would leave it out.
static void initCreatorResources()
{
    // Qt requires this macro to be used outside any namespace, which is why the function stands at
    // file scope.
    Q_INIT_RESOURCE(CreatorResources);
}

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcPricing, "ORYNPricingConfig")

const QString kResourcePath = QStringLiteral(":/creator/pricing.json");

} // namespace

Json toJson(const ORYNCreatorTierConfig& tier)
{
    return RecordJson::write(tier);
}

JsonStatus fromJson(const Json& j, ORYNCreatorTierConfig& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const ORYNCreatorTierConfig& tier, size_t seed)
{
    return RecordJson::hash(tier, seed);
}

const ORYNPricingConfig& ORYNPricingConfig::shared()
{
    // A function-local static is initialised once, even when several threads arrive together. The
    // resource has to be registered before the read, or the path would not be found.
    static const ORYNPricingConfig config = [] {
        initCreatorResources();
        return readFrom(kResourcePath);
    }();
    return config;
}

// Hand-written codec: the shipped pricing resource is checked key by key so that its log names
// what is missing; each tier inside it is read from its own field description.
ORYNPricingConfig ORYNPricingConfig::readFrom(const QString& path)
{
    ORYNPricingConfig config;
    QFile file(path);
    if (!file.exists()) {
        qCCritical(lcPricing) << "pricing.json not found among the application's resources — Policy 2 requires "
                                 "this resource to ship with the app.";
        return config;
    }
    // Returns a fresh object rather than `config`, so no failure path can hand out partly filled
    // data.
    const auto failed = [&](const QString& reason) {
        qCCritical(lcPricing).noquote() << "pricing.json decode failed —" << reason;
        return ORYNPricingConfig();
    };
    if (file.size() > kMaxFileBytes)
        return failed(QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileBytes));
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    // Asks for one byte more than the limit, 1048577 in all, so that content longer than the size
    // reported earlier is noticed instead of being cut off silently.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return failed(QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileBytes));
    const JsonResult<Json> parsed = parseJson(bytes);
    if (!parsed)
        return failed(parsed.error().message());
    const Json& root = *parsed;
    if (!root.is_object())
        return failed(jsonTypeMismatch("object", root).message());
    // Only the schema version has to be present. A file without "creatorTiers" still loads, with
    // an empty tier list.
    QString schemaVersion;
    std::optional<QString> lastUpdated;
    std::optional<QList<ORYNCreatorTierConfig>> tiers;
    JsonObjectReader reader(root);
    reader.required("schemaVersion", schemaVersion)
        .optional("lastUpdated", lastUpdated)
        .optional("creatorTiers", tiers);
    if (!reader.ok())
        return failed(reader.status().error().message());
    // Members are filled only after the reader has reported success.
    config.m_schemaVersion = schemaVersion;
    config.m_creatorTiers = tiers.value_or(QList<ORYNCreatorTierConfig>());
    qCDebug(lcPricing).noquote() << "Loaded pricing.json schema=" + schemaVersion
            + ", creatorTiers=" + QString::number(config.m_creatorTiers.size());
    return config;
}

std::optional<ORYNCreatorTierConfig> ORYNPricingConfig::tierConfig(const QString& id) const
{
    // Both sides are brought to the same composed form, so "é" as one character equals "e"
    // followed by a combining accent. The tier is returned as a copy, which the caller owns.
    const QString wanted = id.normalized(QString::NormalizationForm_C);
    for (const ORYNCreatorTierConfig& tier : m_creatorTiers)
        if (tier.id.normalized(QString::NormalizationForm_C) == wanted)
            return tier;
    return std::nullopt;
}

} // namespace oryn
