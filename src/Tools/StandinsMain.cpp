// oryn-standins: deterministic stand-ins of the backend services on loopback.
//
//   oryn-standins [--port N] [--token-lifetime SECONDS] [--seed-user NAME:EMAIL:PASSWORD]...
//   oryn-standins --smoke-test
//
// Serving prints one line per service ("account-backend http://127.0.0.1:<port>")
// and runs until interrupted. Point the editor at it with the user default
// oryn.backend.auth.baseURL.v1 and switch oryn.auth.useRealProvider.v1 on.

#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/AccountBackendStandin.h"
#include "Tools/Standins/StandinsSmokeTest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("oryn-standins"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-ins of the ORYN backend services on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port of the account backend (0 picks a free one)."),
        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption lifetime(QStringLiteral("token-lifetime"), QStringLiteral("Access-token lifetime in seconds."),
        QStringLiteral("seconds"), QStringLiteral("900"));
    const QCommandLineOption seed(QStringLiteral("seed-user"), QStringLiteral("An account to create at start."),
        QStringLiteral("name:email:password"));
    const QCommandLineOption smoke(QStringLiteral("smoke-test"), QStringLiteral("Run one sign-in round trip and exit."));
    parser.addOptions({port, lifetime, seed, smoke});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.isSet(smoke)) {
        const QStringList lines = oryn::runAccountStandinSmokeTest();
        for (const QString& line : lines)
            out << line << '\n';
        const bool failed = lines.isEmpty() || std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith(QLatin1String("FAIL")); });
        return failed ? 1 : 0;
    }

    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535) {
        err << "FAIL arguments: --port needs a number from 0 to 65535\n";
        return 1;
    }
    oryn::AccountBackendStandin::Options options;
    options.tokenLifetimeSeconds = parser.value(lifetime).toLongLong(&ok);
    if (!ok || options.tokenLifetimeSeconds <= 0) {
        err << "FAIL arguments: --token-lifetime needs a positive number of seconds\n";
        return 1;
    }

    oryn::LoopbackHttpServer server;
    if (!server.listen(static_cast<quint16>(portNumber))) {
        err << "FAIL listen: port " << portNumber << " is not free\n";
        return 1;
    }
    oryn::AccountBackendStandin account(server, options);
    for (const QString& seedText : parser.values(seed)) {
        const QStringList parts = seedText.split(u':');
        if (parts.size() != 3 || !account.addUser(parts[0], parts[1], parts[2])) {
            err << "FAIL arguments: --seed-user needs name:email:password (password of 10 or more characters)\n";
            return 1;
        }
    }
    out << "account-backend " << server.url(QString()).toString() << Qt::endl;
    return QCoreApplication::exec();
}
