// oryn-standins: deterministic stand-ins of the backend services on loopback.
//
//   oryn-standins [--port N] [--token-lifetime SECONDS] [--seed-user NAME:EMAIL:PASSWORD]...
//                 [--request-timeout SECONDS] [--max-connections N]
//                 [--media-gen-port N] [--media-gen-token TOKEN] [--media-gen-polls N]
//                 [--edit-llm-port N] [--edit-llm-health-status N] [--edit-llm-delay-ms N] [--edit-llm-fault TAG]
//                 [--protected-ai-port N] [--protected-ai-delay-ms N] [--protected-ai-fault KIND]
//   oryn-standins --smoke-test
//
// Serving prints one line per service ("account-backend http://127.0.0.1:<port>",
// "review …", "publish …", "channel-reference …") and runs until interrupted. Point the editor at it with the user
// defaults oryn.backend.auth.baseURL.v1 (switch oryn.auth.useRealProvider.v1 on)
// and oryn.review.baseURL.v1 and oryn.publish.baseURL.v1, and CHANNEL_REFERENCE_URL at it. The media-generation
// service ("media-gen …") listens on a port of its own: with --media-gen-port 3006,
// ORYN_API_SCHEME=http and ORYN_API_HOST=127.0.0.1 the editor finds it, and
// ORYN_MEDIA_GEN_TOKEN must match --media-gen-token when one is set. The edit-model service ("edit-llm …")
// has a port of its own too: point ORYN_EDIT_LLM_URL at it, or give it --edit-llm-port 8105. So has the
// protected-AI service ("protected-ai …"): with --protected-ai-port 3004, ORYN_API_SCHEME=http and
// ORYN_API_HOST=127.0.0.1 the editor finds it.

#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/AccountBackendStandin.h"
#include "Tools/Standins/ChannelReferenceStandin.h"
#include "Tools/Standins/EditLLMStandin.h"
#include "Tools/Standins/MediaGenerationStandin.h"
#include "Tools/Standins/ProtectedAIStandin.h"
#include "Tools/Standins/PublishServiceStandin.h"
#include "Tools/Standins/ReviewServiceStandin.h"
#include "Tools/Standins/StandinsSmokeTest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace {

/// The command line's options, each with its help text and default.
struct StandinOptions {
    // With the default the port differs from run to run, so a caller has to read it from the line
    // printed at start.
    const QCommandLineOption port{QStringLiteral("port"),
                                  QStringLiteral("Port of the account backend (0 picks a free one)."),
                                  QStringLiteral("port"), QStringLiteral("0")};
    // The default of 900 seconds is 15 minutes.
    const QCommandLineOption lifetime{QStringLiteral("token-lifetime"),
                                      QStringLiteral("Access-token lifetime in seconds."), QStringLiteral("seconds"),
                                      QStringLiteral("900")};
    // May be given more than once. There is no default, so no account is created unless this is
    // used.
    const QCommandLineOption seed{QStringLiteral("seed-user"), QStringLiteral("An account to create at start."),
                                  QStringLiteral("name:email:password")};
    // Takes no value. When it is set, the settings of the other options are not read.
    const QCommandLineOption smoke{QStringLiteral("smoke-test"),
                                   QStringLiteral("Run one sign-in round trip and exit.")};
    const QCommandLineOption requestTimeout{QStringLiteral("request-timeout"),
                                            QStringLiteral("Seconds a connection has to send its whole request."),
                                            QStringLiteral("seconds"), QStringLiteral("30")};
    const QCommandLineOption channelFailure{
        QStringLiteral("channel-ref-failure"),
        QStringLiteral("Make the channel-reference stand-in fail: none, resolve-404, style-dna-500, malformed-json, "
                       "slow or huge-body."),
        QStringLiteral("kind"), QStringLiteral("none")};
    const QCommandLineOption maxConnections{QStringLiteral("max-connections"),
                                            QStringLiteral("Connections open at once."), QStringLiteral("count"),
                                            QStringLiteral("128")};
    const QCommandLineOption mediaGenPort{QStringLiteral("media-gen-port"),
                                          QStringLiteral("Port of the media-generation service (0 picks a free one)."),
                                          QStringLiteral("port"), QStringLiteral("0")};
    // Has no default: without the option the service is given an empty token.
    const QCommandLineOption mediaGenToken{QStringLiteral("media-gen-token"),
                                           QStringLiteral("Bearer token the media-generation service wants."),
                                           QStringLiteral("token")};
    const QCommandLineOption mediaGenPolls{QStringLiteral("media-gen-polls"),
                                           QStringLiteral("Polls before a media-generation job completes."),
                                           QStringLiteral("count"), QStringLiteral("2")};
    const QCommandLineOption editPort{QStringLiteral("edit-llm-port"),
                                      QStringLiteral("Port of the edit-model service (0 picks a free one)."),
                                      QStringLiteral("port"), QStringLiteral("0")};
    const QCommandLineOption editHealth{QStringLiteral("edit-llm-health-status"),
                                        QStringLiteral("Status the edit-model service's health check answers."),
                                        QStringLiteral("status"), QStringLiteral("204")};
    const QCommandLineOption editDelay{QStringLiteral("edit-llm-delay-ms"),
                                       QStringLiteral("Milliseconds every edit-model reply waits."),
                                       QStringLiteral("ms"), QStringLiteral("0")};
    // The tags begin with #, which a shell takes for the start of a comment at the beginning of a
    // word, so they need quotes there, as in '#stall'.
    const QCommandLineOption editFault{
        QStringLiteral("edit-llm-fault"),
        QStringLiteral("A fault of every edit-model reply: #status:<n>, #fenced, #prose, #empty-choices, "
                       "#no-confidence, #stall or #huge."),
        QStringLiteral("tag")};
    const QCommandLineOption protectedPort{QStringLiteral("protected-ai-port"),
                                           QStringLiteral("Port of the protected-AI service (0 picks a free one)."),
                                           QStringLiteral("port"), QStringLiteral("0")};
    const QCommandLineOption protectedDelay{QStringLiteral("protected-ai-delay-ms"),
                                            QStringLiteral("Milliseconds every protected-AI reply waits."),
                                            QStringLiteral("ms"), QStringLiteral("0")};
    const QCommandLineOption protectedFault{
        QStringLiteral("protected-ai-fault"),
        QStringLiteral("A fault of every video-agent job reply: none, drop, stall or oversized."),
        QStringLiteral("kind"), QStringLiteral("none")};

    QList<QCommandLineOption> all() const
    {
        // A new option must be added here as well as above. The parser refuses an option it was
        // not given, and reading the value of one yields an empty string.
        return {port,           lifetime,     seed,          smoke,          requestTimeout, maxConnections,
                channelFailure, mediaGenPort, mediaGenToken, mediaGenPolls,  editPort,       editHealth,
                editDelay,      editFault,    protectedPort, protectedDelay, protectedFault};
    }
};

/// What the options ask for, every number range-checked and every fault named.
struct StandinSettings {
    // The ports are 16 bits wide, which is just the range 0 to 65535 that `readSettings` lets
    // through.
    quint16 port = 0;
    qint64 lifetimeSeconds = 0;
    // Kept in seconds as typed; `main` turns it into milliseconds for the server limits.
    qint64 timeoutSeconds = 0;
    qint64 connections = 0;
    quint16 mediaPort = 0;
    qint64 mediaPolls = 0;
    quint16 editPort = 0;
    qint64 editHealthStatus = 0;
    qint64 editDelayMs = 0;
    quint16 protectedPort = 0;
    qint64 protectedDelayMs = 0;
    // The braces only give a defined start value; `readSettings` fills both failure kinds from the
    // command line.
    oryn::ProtectedAIFault protectedFault{};
    oryn::ChannelReferenceStandin::Failure channelFailure{};
};

/// Runs one round trip through every stand-in; 0 when each passed.
int runSmokeTest(QTextStream& out)
{
    const QStringList lines = oryn::runAccountStandinSmokeTest() + oryn::runChannelReferenceStandinSmokeTest()
        + oryn::runMediaGenerationStandinSmokeTest() + oryn::runEditLLMStandinSmokeTest()
        + oryn::runProtectedAIStandinSmokeTest();
    for (const QString& line : lines)
        out << line << '\n';
    // An empty list counts as a failure, since otherwise a run that checked nothing would exit
    // with 0. The prefix is the one `smokeLine` writes.
    const bool failed = lines.isEmpty() || std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) {
                            return l.startsWith(QLatin1String("FAIL"));
                        });
    return failed ? 1 : 0;
}

/// The settings the options ask for; nothing, with the reason on `err`, when one
/// does not fit.
std::optional<StandinSettings> readSettings(const QCommandLineParser& parser, const StandinOptions& o, QTextStream& err)
{
    // Every number is range-checked: a value that does not fit is refused, never wrapped.
    const auto number = [&](const QCommandLineOption& option, qint64 lowest, qint64 highest) -> std::optional<qint64> {
        bool ok = false;
        // `ok` turns false for empty text, for text that is not a whole number and for one too
        // large for 64 bits.
        const qint64 value = parser.value(option).toLongLong(&ok);
        // Both bounds are allowed values. A port of 70000 stops here; narrowed to 16 bits it would
        // have become 4464.
        if (!ok || value < lowest || value > highest) {
            err << "FAIL arguments: --" << option.names().constFirst() << " needs a number from " << lowest << " to "
                << highest << '\n';
            return std::nullopt;
        }
        return value;
    };
    using Options = oryn::AccountBackendStandin::Options;
    // All the numbers are read before any is tested, so one run reports every bad number and not
    // just the first.
    const auto portNumber = number(o.port, 0, 65535);
    const auto lifetimeSeconds = number(o.lifetime, 1, Options::kMaxTokenLifetimeSeconds);
    // One hour at most, which is 3,600,000 milliseconds and still fits the int it is later cast
    // to.
    const auto timeoutSeconds = number(o.requestTimeout, 1, 3600);
    const auto connections = number(o.maxConnections, 1, 10'000);
    const auto mediaPort = number(o.mediaGenPort, 0, 65535);
    const auto mediaPolls = number(o.mediaGenPolls, 1, 1000);
    const auto editPortNumber = number(o.editPort, 0, 65535);
    // The span of three-digit HTTP status codes from 1xx to 5xx.
    const auto editHealthStatus = number(o.editHealth, 100, 599);
    // At most 600,000 milliseconds, which is ten minutes.
    const auto editDelayMs = number(o.editDelay, 0, 600'000);
    const auto protectedPortNumber = number(o.protectedPort, 0, 65535);
    const auto protectedDelayMs = number(o.protectedDelay, 0, 600'000);
    // The reasons are already on `err`, written by `number`. Past this point every optional above
    // holds a value, so they can be dereferenced freely.
    if (!portNumber || !lifetimeSeconds || !timeoutSeconds || !connections || !mediaPort || !mediaPolls
        || !editPortNumber || !editHealthStatus || !editDelayMs || !protectedPortNumber || !protectedDelayMs)
        return std::nullopt;
    // An absent option yields its default "none", which goes through the same lookup as a typed
    // name. Unlike the numbers, the fault names are checked one at a time, and the first bad one
    // ends the reading.
    const auto protectedFaultKind = oryn::ProtectedAIStandin::faultNamed(parser.value(o.protectedFault));
    if (!protectedFaultKind) {
        err << "FAIL arguments: --protected-ai-fault needs none, drop, stall or oversized\n";
        return std::nullopt;
    }
    // This option has no default, so it is checked only when it was given; leaving it out is not
    // an error.
    if (parser.isSet(o.editFault) && !oryn::EditLLMStandin::isFaultTag(parser.value(o.editFault))) {
        err << "FAIL arguments: --edit-llm-fault needs #status:<100-599>, #fenced, #prose, #empty-choices, "
               "#no-confidence, #stall or #huge\n";
        return std::nullopt;
    }
    const auto failure = oryn::ChannelReferenceStandin::failureNamed(parser.value(o.channelFailure));
    if (!failure) {
        err << "FAIL arguments: --channel-ref-failure needs none, resolve-404, style-dna-500, malformed-json, slow or "
               "huge-body\n";
        return std::nullopt;
    }
    // The casts lose nothing, as the port numbers were held to 0 to 65535 above. Designated
    // initializers must follow the order of the fields in the struct, so a new field goes in the
    // same place in both.
    return StandinSettings{.port = quint16(*portNumber),
                           .lifetimeSeconds = *lifetimeSeconds,
                           .timeoutSeconds = *timeoutSeconds,
                           .connections = *connections,
                           .mediaPort = quint16(*mediaPort),
                           .mediaPolls = *mediaPolls,
                           .editPort = quint16(*editPortNumber),
                           .editHealthStatus = *editHealthStatus,
                           .editDelayMs = *editDelayMs,
                           .protectedPort = quint16(*protectedPortNumber),
                           .protectedDelayMs = *protectedDelayMs,
                           .protectedFault = *protectedFaultKind,
                           .channelFailure = *failure};
}

/// Listens on `port` with `limits`; says so on `err` when the port is taken.
bool listenOn(oryn::LoopbackHttpServer& server, quint16 port, const oryn::LoopbackHttpServer::Limits& limits,
              QTextStream& err)
{
    // Set before listening, so that the limits already hold for the first connection.
    server.setLimits(limits);
    if (server.listen(port))
        return true;
    err << "FAIL listen: port " << port << " is not free\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the parser processes the arguments and before any server or event loop is
    // used.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("oryn-standins"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-ins of the ORYN backend services on 127.0.0.1."));
    parser.addHelpOption();
    // Kept for the whole of `main`, because the values are looked up later through these same
    // option objects.
    const StandinOptions o;
    parser.addOptions(o.all());
    // Ends the program by itself for --help and for an option it does not know, so the code below
    // sees only command lines that parsed.
    parser.process(app);

    QTextStream out(stdout);
    // Reasons for a refusal go to stderr, so stdout carries only the service lines or the
    // smoke-test lines.
    QTextStream err(stderr);
    // Comes before the settings are read: a smoke run picks its own free ports, and a --port out
    // of range does not stop it.
    if (parser.isSet(o.smoke))
        return runSmokeTest(out);
    const std::optional<StandinSettings> settings = readSettings(parser, o, err);
    if (!settings)
        return 1;

    // One set of limits, applied to each of the four servers below.
    oryn::LoopbackHttpServer::Limits limits;
    // The default of 30 seconds becomes 30000 milliseconds.
    limits.requestTimeoutMs = int(settings->timeoutSeconds * 1000);
    limits.maxConnections = int(settings->connections);
    oryn::LoopbackHttpServer server;
    if (!listenOn(server, settings->port, limits, err))
        return 1;
    oryn::AccountBackendStandin::Options options;
    options.tokenLifetimeSeconds = settings->lifetimeSeconds;
    oryn::AccountBackendStandin account(server, options);
    // Gives each --seed-user in turn; the first one that is refused ends the program.
    for (const QString& seedText : parser.values(o.seed)) {
        // Splits at every colon, so a name, address or password that contains one is refused: a
        // password like ab:cdefghij makes four parts.
        const QStringList parts = seedText.split(u':');
        // The count is tested first, so the three parts exist by the time they are indexed.
        if (parts.size() != 3 || !account.addUser(parts[0], parts[1], parts[2])) {
            err << "FAIL arguments: --seed-user needs name:email:password (password of 10 or more characters)\n";
            return 1;
        }
    }
    // The other services accept the access tokens the account backend hands out.
    const auto signedIn = [&account](const QByteArray& authorization) {
        // The prefix is 7 characters long with its space, hence mid(7). It must match in exactly
        // this case, and a header without it is refused before any token is looked at.
        return authorization.startsWith("Bearer ")
            && account.verifyAccessToken(QString::fromLatin1(authorization.mid(7)), false).has_value();
    };
    oryn::ReviewServiceStandin review(server, {.authorize = signedIn, .intercept = {}});
    // Qt::endl also flushes, so a process reading the output through a pipe gets the line at once
    // although this program keeps running.
    out << "account-backend " << server.url(QString()).toString() << Qt::endl;
    oryn::PublishServiceStandin publish(server, {.authorize = signedIn, .intercept = {}});
    out << "review " << server.url(QString()).toString() << Qt::endl;
    // The first four lines differ only in the service name, because those services share one
    // server and so one address.
    out << "publish " << server.url(QString()).toString() << Qt::endl;
    oryn::ChannelReferenceStandin channelReference(server);
    // The failure is in place before the event loop starts at the end of `main`.
    channelReference.setFailure(settings->channelFailure);
    out << "channel-reference " << server.url(QString()).toString() << Qt::endl;

    oryn::LoopbackHttpServer mediaServer;
    // A taken port still ends the program here, after four lines are already out. Only the last
    // line, "protected-ai", tells a waiting script that every service is up.
    if (!listenOn(mediaServer, settings->mediaPort, limits, err))
        return 1;
    // The poll count is at most 1000, so the cast is exact. The slow reply is fixed at 20 seconds
    // and has no option of its own.
    oryn::MediaGenerationStandin mediaGen(
        mediaServer,
        {.token = parser.value(o.mediaGenToken), .pollsToComplete = int(settings->mediaPolls), .slowReplyMs = 20'000});
    out << "media-gen " << mediaGen.baseURL() << Qt::endl;

    oryn::LoopbackHttpServer editServer;
    if (!listenOn(editServer, settings->editPort, limits, err))
        return 1;
    // The fault text is passed on as typed, since `readSettings` has already tested it. Without
    // the option it is empty.
    oryn::EditLLMStandin editLLM(editServer,
                                 {.healthStatus = int(settings->editHealthStatus),
                                  .replyDelayMs = int(settings->editDelayMs),
                                  .fault = parser.value(o.editFault)});
    out << "edit-llm " << editServer.url(QString()).toString() << Qt::endl;

    oryn::LoopbackHttpServer protectedServer;
    if (!listenOn(protectedServer, settings->protectedPort, limits, err))
        return 1;
    // The fault arrives here as a kind already looked up by name, not as text.
    oryn::ProtectedAIStandin protectedAI(
        protectedServer, {.replyDelayMs = int(settings->protectedDelayMs), .fault = settings->protectedFault});
    out << "protected-ai " << protectedServer.url(QString()).toString() << Qt::endl;
    return QCoreApplication::exec();
}
