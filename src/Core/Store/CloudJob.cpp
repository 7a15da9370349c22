#include "Core/Store/CloudJob.h"

#include "Platform/Foundation/AbsoluteUrlText.h"
#include "Platform/Foundation/RecordJson.h"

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

constexpr auto recordFields(std::type_identity<CloudJob>)
{
    using C = CloudJob;
    return std::tuple{field("id", &C::id),
                      field("kind", &C::kind),
                      field("status", &C::status),
                      field("progress", &C::progress),
                      field("submittedAtISO8601", &C::submittedAtISO8601),
                      field("startedAtISO8601", &C::startedAtISO8601),
                      field("completedAtISO8601", &C::completedAtISO8601),
                      fieldAs<AbsoluteUrlText>("resultURL", &C::resultURL),
                      field("error", &C::error),
                      field("payloadHint", &C::payloadHint)};
}

Json toJson(const CloudJob& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, CloudJob& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
