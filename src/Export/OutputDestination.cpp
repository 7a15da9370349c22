#include "Export/OutputDestination.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

namespace oryn {

Json toJson(const OutputDestination& d)
{
    JsonObjectWriter writer;
    writer.put("id", d.id)
        .put("name", d.name)
        .put("type", d.type)
        .put("path", d.path)
        .put("isDefault", d.isDefault)
        .put("isEnabled", d.isEnabled)
        .put("autoCopyOnExport", d.autoCopyOnExport)
        .put("exportPresets", d.exportPresets);
    if (d.lastUsed)
        writer.put("lastUsed", ReferenceDateSeconds::write(*d.lastUsed));
    writer.put("note", d.note);
    return writer.take();
}

JsonStatus fromJson(const Json& j, OutputDestination& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    OutputDestination d;
    JsonObjectReader reader(j);
    reader.required("id", d.id)
        .required("name", d.name)
        .required("type", d.type)
        .required("path", d.path)
        .required("isDefault", d.isDefault)
        .required("isEnabled", d.isEnabled)
        .required("autoCopyOnExport", d.autoCopyOnExport)
        .required("exportPresets", d.exportPresets)
        .required("note", d.note);
    if (!reader.ok())
        return reader.status();
    if (const Json* used = reader.find("lastUsed"); used && !used->is_null()) {
        QDateTime at;
        if (auto status = ReferenceDateSeconds::read(*used, at); !status)
            return std::unexpected(status.error().within(QStringLiteral("lastUsed")));
        d.lastUsed = at;
    }
    out = std::move(d);
    return {};
}

} // namespace oryn
