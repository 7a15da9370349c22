#include "App/CommandLine.h"

#include "App/CommandLineSwitches.h"

#include <QCoreApplication>

namespace oryn::app {

namespace {

// Output is plain UTF-8, independent of the locale.
void writeLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> runHeadlessIfRequested(int& argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i] ? argv[i] : ""));
    const auto match = findCommandLineSwitch(arguments);
    if (!match)
        return std::nullopt;
    // Checks never need a display, the account store or the secret service.
    QCoreApplication app(argc, argv);
    return writeSwitchOutcome(runCommandLineSwitch(*match), stdout, stderr);
}

int writeSwitchOutcome(const SwitchOutcome& outcome, std::FILE* out, std::FILE* err)
{
    for (const QString& line : outcome.standardOutput)
        writeLine(out, line);
    for (const QString& line : outcome.standardError)
        writeLine(err, line);
    return outcome.exitStatus;
}

int reportCheckSuite(std::string_view switchName, const std::expected<QStringList, QString>& result, std::FILE* out,
                     std::FILE* err)
{
    return writeSwitchOutcome(suiteOutcome(switchName, result), out, err);
}

} // namespace oryn::app
