/*
 * Works out the service addresses from environment variables, then the installation table, then
 * built-in defaults. The result is computed once per process, so a variable changed later has no
 * effect on `current()`.
 */
#include "Core/ServiceConfiguration.h"

#include "Platform/Net/UrlHelpers.h"

namespace oryn {

namespace {

// Gives an empty text both for an unset variable and for one set to nothing, so the isEmpty()
// checks in resolve() treat the two alike.
QString nonEmptyVariable(const QProcessEnvironment& environment, const QString& name)
{
    return environment.contains(name) ? environment.value(name) : QString();
}

} // namespace

ServiceConfiguration::Values ServiceConfiguration::resolve(const QProcessEnvironment& environment,
                                                           const QMap<QString, QString>& info)
{
    const QString hostKey = QStringLiteral("ORYN_API_HOST");
    Values values;
    values.apiHost = nonEmptyVariable(environment, hostKey);
    if (values.apiHost.isEmpty())
        values.apiHost = info.value(hostKey);
    if (values.apiHost.isEmpty())
        values.apiHost = QString::fromLatin1(kDefaultHost);

    values.apiScheme = nonEmptyVariable(environment, QStringLiteral("ORYN_API_SCHEME"));
    // Unlike the host, the scheme has no entry in the installation table, so the default follows
    // directly.
    if (values.apiScheme.isEmpty())
        values.apiScheme = QString::fromLatin1(kDefaultScheme);

    // The services share scheme and host and differ by port and path. The host must come without a
    // port, since one is appended here.
    const auto url = [&](int port, const QString& path) {
        return joinedText(values.apiScheme + QStringLiteral("://") + values.apiHost + u':' + QString::number(port),
                          path);
    };
    values.protectedAI = url(3004, QString());
    values.channelRef = url(3005, QString());
    values.mediaGen = url(3006, QStringLiteral("/media-gen"));
    // Has no fallback: the token stays empty unless the environment sets it.
    values.mediaGenToken = nonEmptyVariable(environment, QStringLiteral("ORYN_MEDIA_GEN_TOKEN"));
    return values;
}

const ServiceConfiguration::Values& ServiceConfiguration::current()
{
    // A function-local static is initialised exactly once, even across threads.
    static const Values values = resolve(QProcessEnvironment::systemEnvironment(), installationInfo());
    return values;
}

QMap<QString, QString> ServiceConfiguration::installationInfo()
{
    QMap<QString, QString> info;
#ifdef ORYN_INFO_API_HOST
    info.insert(QStringLiteral("ORYN_API_HOST"), QStringLiteral(ORYN_INFO_API_HOST));
#endif
    return info;
}

} // namespace oryn
