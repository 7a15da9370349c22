#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace oryn {

enum class CloudJobKind {
    exportRender,
    generativeBRoll,
    voiceoverSynth,
    musicCompose,
    lowerThirdRender,
    variantExport,
    storyModeAssembly
};

template <>
struct EnumTraits<CloudJobKind> {
    static constexpr std::array<EnumCase<CloudJobKind>, 7> cases{{
        {CloudJobKind::exportRender, "exportRender"},
        {CloudJobKind::generativeBRoll, "generativeBRoll"},
        {CloudJobKind::voiceoverSynth, "voiceoverSynth"},
        {CloudJobKind::musicCompose, "musicCompose"},
        {CloudJobKind::lowerThirdRender, "lowerThirdRender"},
        {CloudJobKind::variantExport, "variantExport"},
        {CloudJobKind::storyModeAssembly, "storyModeAssembly"},
    }};
};

enum class CloudJobStatus { queued, running, succeeded, failed, canceled };

template <>
struct EnumTraits<CloudJobStatus> {
    static constexpr std::array<EnumCase<CloudJobStatus>, 5> cases{{
        {CloudJobStatus::queued, "queued"},
        {CloudJobStatus::running, "running"},
        {CloudJobStatus::succeeded, "succeeded"},
        {CloudJobStatus::failed, "failed"},
        {CloudJobStatus::canceled, "canceled"},
    }};
};

/// One cloud job (a render, generated media or an assembly) as the editor lists it.
struct CloudJob {
    QString id;
    CloudJobKind kind = CloudJobKind::exportRender;
    CloudJobStatus status = CloudJobStatus::queued;
    /// Fraction done, 0 to 1.
    double progress = 0;
    QString submittedAtISO8601;
    std::optional<QString> startedAtISO8601;
    std::optional<QString> completedAtISO8601;
    std::optional<QUrl> resultURL;
    std::optional<QString> error;
    QString payloadHint;

    /// Queued or running.
    bool isActive() const { return status == CloudJobStatus::queued || status == CloudJobStatus::running; }

    bool operator==(const CloudJob&) const = default;
};

size_t qHash(const CloudJob& job, size_t seed = 0);

Json toJson(const CloudJob& job);
JsonStatus fromJson(const Json& j, CloudJob& out);

} // namespace oryn
