#include "App/CommandLine.h"

#include "App/CommandLineSwitches.h"

#include <QCoreApplication>

#include <cstdio>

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
    const SwitchOutcome outcome = runCommandLineSwitch(*match);
    for (const QString& line : outcome.standardOutput)
        writeLine(stdout, line);
    for (const QString& line : outcome.standardError)
        writeLine(stderr, line);
    return outcome.exitStatus;
}

} // namespace oryn::app
