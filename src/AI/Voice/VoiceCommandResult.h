#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One spoken (or typed) command and what it resolved to. JSON: the fields by
/// name; `resolvedAICommand` is left out when absent and may be missing when
/// read, the other three are required.
struct VoiceCommandResult {
    QString recognizedText;
    /// The AI command the text resolved to; none when nothing matched.
    std::optional<QString> resolvedAICommand;
    /// 0…1: the resolved intent's share of the keywords that matched.
    double confidence = 0;
    /// The next best commands, best first, at most three.
    QList<QString> disambiguationOptions;

    bool operator==(const VoiceCommandResult&) const = default;
};

size_t qHash(const VoiceCommandResult& result, size_t seed = 0);
Json toJson(const VoiceCommandResult& result);
JsonStatus fromJson(const Json& j, VoiceCommandResult& out);

} // namespace oryn
