/*
 * Holds the switches for an ingest pass, with their defaults and the text form of the bin naming
 * scheme used in JSON.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// What an ingest pass does besides copying.
struct IngestOptions {
    enum class BinNaming { byDate, byCamera, byMediaType, manual };

    bool createProxies = true;
    QString proxyResolution = QStringLiteral("1/2");
    bool organizeIntoBins = true;
    BinNaming binNamingScheme = BinNaming::byDate;
    bool verifyAfterCopy = true;
    bool generateThumbnails = true;
    bool transcodeToOptimizedMedia = false;
    // Starts off, so removing the originals has to be chosen explicitly.
    bool deleteFromCardAfter = false;

    bool operator==(const IngestOptions&) const = default;
};

template <>
struct EnumTraits<IngestOptions::BinNaming> {
    // These strings are the stored values, so byDate is written as "By Date". Rewording one makes
    // saved options with the old text fail to read.
    static constexpr std::array<EnumCase<IngestOptions::BinNaming>, 4> cases{{
        {IngestOptions::BinNaming::byDate, "By Date"},
        {IngestOptions::BinNaming::byCamera, "By Camera"},
        {IngestOptions::BinNaming::byMediaType, "By Media Type"},
        {IngestOptions::BinNaming::manual, "Manual"},
    }};
};

Json toJson(const IngestOptions& options);
/// Strict: every key is required and the scheme must name a case.
JsonStatus fromJson(const Json& j, IngestOptions& out);

} // namespace oryn
