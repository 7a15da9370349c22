#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// One card, drive or folder listed for ingest, with where its pass stands.
struct IngestSource {
    enum class IngestMediaType { camera, drone, phone, externalDrive, cloudDownload, folder };
    enum class IngestStatus { ready, copying, verifying, creatingProxy, complete, error };

    QString id;
    QString path;
    QString deviceName;
    IngestMediaType mediaType = IngestMediaType::folder;
    int clipCount = 0;
    double totalSizeGB = 0;
    IngestStatus status = IngestStatus::ready;
    double progress = 0;
    /// Why the source ended in error; empty otherwise. Not serialised.
    QString message;

    bool operator==(const IngestSource&) const = default;
};

template <>
struct EnumTraits<IngestSource::IngestMediaType> {
    static constexpr std::array<EnumCase<IngestSource::IngestMediaType>, 6> cases{{
        {IngestSource::IngestMediaType::camera, "Camera Card"},
        {IngestSource::IngestMediaType::drone, "Drone"},
        {IngestSource::IngestMediaType::phone, "iPhone"},
        {IngestSource::IngestMediaType::externalDrive, "External Drive"},
        {IngestSource::IngestMediaType::cloudDownload, "Cloud Download"},
        {IngestSource::IngestMediaType::folder, "Folder"},
    }};
};

template <>
struct EnumTraits<IngestSource::IngestStatus> {
    static constexpr std::array<EnumCase<IngestSource::IngestStatus>, 6> cases{{
        {IngestSource::IngestStatus::ready, "Ready"},
        {IngestSource::IngestStatus::copying, "Copying"},
        {IngestSource::IngestStatus::verifying, "Verifying"},
        {IngestSource::IngestStatus::creatingProxy, "Proxy"},
        {IngestSource::IngestStatus::complete, "Complete"},
        {IngestSource::IngestStatus::error, "Error"},
    }};
};

Json toJson(const IngestSource& source);
/// Strict: every key is required and enumerations must name a case.
JsonStatus fromJson(const Json& j, IngestSource& out);

} // namespace oryn
