#include "Core/Store/CloudJob.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const CloudJob& job, size_t seed)
{
    // 0.0 and -0.0 compare equal, so they must hash alike.
    const double progress = job.progress == 0 ? 0.0 : job.progress;
    return qHashMulti(seed, job.id, static_cast<int>(job.kind), static_cast<int>(job.status), progress,
                      job.submittedAtISO8601, job.startedAtISO8601.value_or(QString()),
                      job.startedAtISO8601.has_value(), job.completedAtISO8601.value_or(QString()),
                      job.completedAtISO8601.has_value(), job.resultURL.value_or(QUrl()), job.resultURL.has_value(),
                      job.error.value_or(QString()), job.error.has_value(), job.payloadHint);
}

Json toJson(const CloudJob& job)
{
    const std::optional<QString> resultURL =
        job.resultURL ? std::optional<QString>(job.resultURL->toString(QUrl::FullyEncoded)) : std::nullopt;
    return JsonObjectWriter()
        .put("id", job.id)
        .put("kind", job.kind)
        .put("status", job.status)
        .put("progress", job.progress)
        .put("submittedAtISO8601", job.submittedAtISO8601)
        .put("startedAtISO8601", job.startedAtISO8601)
        .put("completedAtISO8601", job.completedAtISO8601)
        .put("resultURL", resultURL)
        .put("error", job.error)
        .put("payloadHint", job.payloadHint)
        .take();
}

JsonStatus fromJson(const Json& j, CloudJob& out)
{
    CloudJob job;
    std::optional<QString> resultURL;
    JsonObjectReader reader(j);
    reader.required("id", job.id)
        .required("kind", job.kind)
        .required("status", job.status)
        .required("progress", job.progress)
        .required("submittedAtISO8601", job.submittedAtISO8601)
        .optional("startedAtISO8601", job.startedAtISO8601)
        .optional("completedAtISO8601", job.completedAtISO8601)
        .optional("resultURL", resultURL)
        .optional("error", job.error)
        .required("payloadHint", job.payloadHint);
    if (resultURL) {
        const QUrl url(*resultURL, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative())
            reader.fail("resultURL", jsonError(QStringLiteral("not an absolute URL")));
        job.resultURL = url;
    }
    if (!reader.ok())
        return reader.status();
    out = std::move(job);
    return {};
}

} // namespace oryn
