#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// A source file with its proxy and optimised copies and where its proxy stands.
struct ProxyRecord {
    enum class ProxyStatus { none, generating, ready, failed, missing };

    QString id;
    QString originalPath;
    std::optional<QString> proxyPath;
    std::optional<QString> optimizedPath;
    ProxyStatus proxyStatus = ProxyStatus::none;
    double proxyProgress = 0;

    bool operator==(const ProxyRecord&) const = default;
};

template <>
struct EnumTraits<ProxyRecord::ProxyStatus> {
    static constexpr std::array<EnumCase<ProxyRecord::ProxyStatus>, 5> cases{{
        {ProxyRecord::ProxyStatus::none, "none"},
        {ProxyRecord::ProxyStatus::generating, "generating"},
        {ProxyRecord::ProxyStatus::ready, "ready"},
        {ProxyRecord::ProxyStatus::failed, "failed"},
        {ProxyRecord::ProxyStatus::missing, "missing"},
    }};
};

/// The two paths only when present.
Json toJson(const ProxyRecord& record);
/// Requires `id`, `originalPath`, `proxyStatus` (a known raw value) and `proxyProgress`;
/// the paths may be missing or null.
JsonStatus fromJson(const Json& j, ProxyRecord& out);

} // namespace oryn
