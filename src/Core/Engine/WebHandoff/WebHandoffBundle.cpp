#include "Core/Engine/WebHandoff/WebHandoffBundle.h"

#include "Platform/Foundation/JsonCodec.h"

#include "Platform/Foundation/RegularFile.h"

namespace oryn {

namespace {

JsonStatus requireObject(const Json& j)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    return {};
}

template <class T>
JsonStatus finish(JsonObjectReader& reader, T& value, T& out)
{
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

} // namespace

JsonStatus fromJson(const Json& j, WebHandoffAssetDimensions& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    WebHandoffAssetDimensions value;
    JsonObjectReader reader(j);
    reader.required("width", value.width).required("height", value.height);
    return finish(reader, value, out);
}

JsonStatus fromJson(const Json& j, WebHandoffAsset& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    WebHandoffAsset value;
    JsonObjectReader reader(j);
    reader.required("id", value.id)
        .required("name", value.name)
        .required("sizeBytes", value.sizeBytes)
        .required("durationSeconds", value.durationSeconds)
        .optional("dimensions", value.dimensions);
    return finish(reader, value, out);
}

JsonStatus fromJson(const Json& j, WebHandoffMetadata& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    WebHandoffMetadata value;
    JsonObjectReader reader(j);
    reader.required("projectName", value.projectName).optional("prompt", value.prompt).optional("tone", value.tone);
    return finish(reader, value, out);
}

JsonStatus fromJson(const Json& j, WebHandoffBundleContent& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    WebHandoffBundleContent value;
    JsonObjectReader reader(j);
    reader.required("metadata", value.metadata).required("assets", value.assets);
    return finish(reader, value, out);
}

JsonStatus fromJson(const Json& j, WebHandoffBundle& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    WebHandoffBundle value;
    JsonObjectReader reader(j);
    reader.required("schemaVersion", value.schemaVersion)
        .required("source", value.source)
        .required("openIn", value.openIn)
        .required("mediaRelinkRequired", value.mediaRelinkRequired)
        .optional("note", value.note)
        .required("bundle", value.bundle);
    return finish(reader, value, out);
}

std::optional<WebHandoffBundle> WebHandoffBundle::decodeAccepted(QByteArrayView text)
{
    auto decoded = decodeValue<WebHandoffBundle>(text);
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
