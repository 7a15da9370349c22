/*
 * Reads a web hand-off bundle from JSON into the record types, and accepts it only at the one
 * schema version known here. A file goes through a capped read, then decoding, then the version
 * check; a failure at any step gives an empty result, so callers cannot tell which one it was. The
 * field lists map JSON keys to members, and each fromJson hands its record to the shared reader.
 */
#include "Core/Engine/WebHandoff/WebHandoffBundle.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include "Platform/Foundation/RegularFile.h"

namespace oryn {

// The web app's bundle as this system reads it; unknown keys are ignored, so a
// newer web app may add to it.
constexpr auto recordFields(std::type_identity<WebHandoffAssetDimensions>)
{
    using R = WebHandoffAssetDimensions;
    // The return type is deduced, so these lists must be defined above the code that uses them.
    return std::tuple{field("width", &R::width), field("height", &R::height)};
}

constexpr auto recordFields(std::type_identity<WebHandoffAsset>)
{
    using R = WebHandoffAsset;
    return std::tuple{field("id", &R::id), field("name", &R::name), field("sizeBytes", &R::sizeBytes),
                      field("durationSeconds", &R::durationSeconds), field("dimensions", &R::dimensions)};
}

constexpr auto recordFields(std::type_identity<WebHandoffMetadata>)
{
    using R = WebHandoffMetadata;
    return std::tuple{field("projectName", &R::projectName), field("prompt", &R::prompt), field("tone", &R::tone)};
}

constexpr auto recordFields(std::type_identity<WebHandoffBundleContent>)
{
    using R = WebHandoffBundleContent;
    return std::tuple{field("metadata", &R::metadata), field("assets", &R::assets)};
}

constexpr auto recordFields(std::type_identity<WebHandoffBundle>)
{
    using R = WebHandoffBundle;
    // The strings are the keys of the incoming JSON, so a member can be renamed freely but a
    // string cannot.
    return std::tuple{field("schemaVersion", &R::schemaVersion),
                      field("source", &R::source),
                      field("openIn", &R::openIn),
                      field("mediaRelinkRequired", &R::mediaRelinkRequired),
                      field("note", &R::note),
                      field("bundle", &R::bundle)};
}

JsonStatus fromJson(const Json& j, WebHandoffAssetDimensions& out)
{
    return RecordJson::read(j, out);
}

JsonStatus fromJson(const Json& j, WebHandoffAsset& out)
{
    return RecordJson::read(j, out);
}

JsonStatus fromJson(const Json& j, WebHandoffMetadata& out)
{
    return RecordJson::read(j, out);
}

JsonStatus fromJson(const Json& j, WebHandoffBundleContent& out)
{
    return RecordJson::read(j, out);
}

JsonStatus fromJson(const Json& j, WebHandoffBundle& out)
{
    return RecordJson::read(j, out);
}

std::optional<WebHandoffBundle> WebHandoffBundle::decodeAccepted(QByteArrayView text)
{
    auto decoded = decodeValue<WebHandoffBundle>(text);
    // The order matters: the version is read only once decoding has succeeded. The match is exact,
    // so a newer version is refused even though unknown keys alone are not.
    if (!decoded || decoded->schemaVersion != QLatin1String(kSchemaVersion))
        return std::nullopt;
    return std::move(*decoded);
}

std::optional<WebHandoffBundle> WebHandoffBundle::readAccepted(const QString& filePath)
{
    const auto bytes = RegularFile::read(filePath, RegularFile::kHandoffCap);
    if (!bytes)
        return std::nullopt;
    return decodeAccepted(*bytes);
}

} // namespace oryn
