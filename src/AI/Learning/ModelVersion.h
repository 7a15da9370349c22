#pragma once

#include "AI/Learning/ModelKind.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

/// One trained version of an in-house model: metadata only. `sha256Fingerprint`
/// holds the expected 64-bit FNV-1a fingerprint in lower-case hexadecimal (the name
/// is part of the stored form); empty means "not checked".
struct ModelVersion {
    QString id;
    ModelKind kind = ModelKind::localLLM;
    QString semanticVersion;
    QString sha256Fingerprint;
    QString trainedAt;
    QString signatureHex;
    bool isDeviceCompatible = false;
    bool isActive = false;
    bool isQuarantined = false;
    QString notes;

    bool operator==(const ModelVersion&) const = default;

    static constexpr auto fields()
    {
        using R = ModelVersion;
        return std::tuple{field("id", &R::id),
                          field("kind", &R::kind),
                          field("semanticVersion", &R::semanticVersion),
                          field("sha256Fingerprint", &R::sha256Fingerprint),
                          field("trainedAt", &R::trainedAt),
                          field("signatureHex", &R::signatureHex),
                          field("isDeviceCompatible", &R::isDeviceCompatible),
                          field("isActive", &R::isActive),
                          field("isQuarantined", &R::isQuarantined),
                          field("notes", &R::notes)};
    }
};

Json toJson(const ModelVersion& version);
JsonStatus fromJson(const Json& j, ModelVersion& out);

} // namespace oryn
