/*
 * Checks how service addresses are put together from a scheme, a host and fixed ports, with the
 * inputs taken from a process environment and a map of fallback values. Most checks pass both to
 * resolve directly and so do not depend on the machine; the last test covers current, which keeps
 * its first result.
 */
#include "Core/ServiceConfiguration.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

QProcessEnvironment env(std::initializer_list<std::pair<const char*, const char*>> values)
{
    QProcessEnvironment e;
    for (const auto& [k, v] : values)
        e.insert(QString::fromLatin1(k), QString::fromLatin1(v));
    return e;
}

TEST(ServiceConfiguration, DerivesEachServiceFromHostSchemeAndFixedPorts)
{
    const auto defaults = ServiceConfiguration::resolve(QProcessEnvironment(), {});
    EXPECT_EQ(defaults.protectedAI, QStringLiteral("https://localhost:3004"));
    EXPECT_EQ(defaults.channelRef, QStringLiteral("https://localhost:3005"));
    EXPECT_EQ(defaults.mediaGen, QStringLiteral("https://localhost:3006/media-gen"));
    EXPECT_EQ(defaults.mediaGenToken, QString());

    const QMap<QString, QString> info{{QStringLiteral("ORYN_API_HOST"), QStringLiteral("info.host")}};
    struct Case {
        QProcessEnvironment environment;
        QMap<QString, QString> info;
        const char* host;
        const char* protectedAI;
    };
    // The environment comes before the map, and an empty variable counts as not set. An empty host
    // therefore falls back to info.host, and without a map entry to localhost; an empty scheme
    // falls back to https.
    const Case cases[] = {
        {env({{"ORYN_API_HOST", "api.example.org"}}), info, "api.example.org", "https://api.example.org:3004"},
        {env({{"ORYN_API_HOST", ""}}), info, "info.host", "https://info.host:3004"},
        {env({{"ORYN_API_SCHEME", "http"}}), {}, "localhost", "http://localhost:3004"},
        {env({{"ORYN_API_SCHEME", ""}}), {}, "localhost", "https://localhost:3004"},
    };
    for (const auto& c : cases) {
        const auto v = ServiceConfiguration::resolve(c.environment, c.info);
        EXPECT_EQ(v.apiHost, QString::fromLatin1(c.host));
        EXPECT_EQ(v.protectedAI, QString::fromLatin1(c.protectedAI));
    }
    EXPECT_EQ(ServiceConfiguration::resolve(env({{"ORYN_MEDIA_GEN_TOKEN", "t0k"}}), {}).mediaGenToken,
              QStringLiteral("t0k"));
}

TEST(ServiceConfiguration, CurrentValuesAreFixedOnFirstRead)
{
    // This read has to come before the variable is changed, so that the values are already fixed
    // by then.
    const auto first = ServiceConfiguration::current();
    qputenv("ORYN_API_HOST", "changed.example");
    EXPECT_EQ(ServiceConfiguration::current(), first);
    qunsetenv("ORYN_API_HOST");
}

} // namespace
} // namespace oryn
