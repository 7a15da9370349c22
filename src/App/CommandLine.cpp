/*
 * Decides from the arguments whether the process can finish without a window, and does that work
 * if so. runHeadlessIfRequested looks for a headless switch first and parses the ordinary options
 * only when none applies, so parseCommandLine never has to know the switches. A status returned to
 * the caller means exit; no status means open the editor with the filled-in request. Text for the
 * terminal is written to the given stream and flushed at once.
 */
#include "App/CommandLine.h"

#include "App/CommandLineSwitches.h"
#include "Platform/Foundation/ProductVersion.h"

#include <QCoreApplication>

#include <array>

namespace oryn::app {

namespace {

// Output is plain UTF-8, independent of the locale.
void writeLine(std::FILE* stream, const QString& line)
{
    // The newline joins the bytes before the write, so text and line end go out in one call.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// The toolkit's own options; QGuiApplication and QApplication take them out of the
// argument list. Qt accepts them with one or two leading dashes.
constexpr std::array kToolkitOptionsWithValue = {
    "-platform",        "-platformpluginpath", "-platformtheme", "-plugin",
    "-qwindowgeometry", "-qwindowicon",        "-qwindowtitle",  "-session",
    "-display",         "-geometry",           "-style",         "-stylesheet",
};
// These stand alone, so the parser skips one argument for them and two for an option with a value.
constexpr std::array kToolkitFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

// N is deduced, so the two option lists can differ in length.
template <size_t N>
bool isOneOf(const QString& text, const std::array<const char*, N>& list)
{
    for (const char* name : list)
        if (text == QLatin1String(name))
            return true;
    return false;
}

// Starts from a fresh action, so launch settings gathered before the bad argument are dropped.
CommandLineAction usageError(QString error)
{
    CommandLineAction action;
    action.kind = CommandLineAction::Kind::usageError;
    action.error = std::move(error);
    return action;
}

} // namespace

// Goes left to right and stops at the first argument that settles the outcome: "--help --bogus"
// shows the help, while "--bogus --help" is a usage error. Index 0 is the program path and is
// skipped.
CommandLineAction parseCommandLine(const QStringList& arguments)
{
    CommandLineAction action;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasNext = i + 1 < arguments.size();
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            action.kind = CommandLineAction::Kind::help;
            return action;
        }
        if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            action.kind = CommandLineAction::Kind::version;
            return action;
        }
        if (argument == QLatin1String("--ui-gallery")) {
            action.launch.gallery = true;
            // The file name is optional, so a next argument with a leading dash is left for the
            // loop to read as an option: "--ui-gallery -style fusion" opens the gallery window
            // with no image file.
            if (hasNext && !arguments.at(i + 1).startsWith(QLatin1Char('-')))
                action.launch.galleryImage = arguments.at(++i);
            continue;
        }
        if (argument.startsWith(QLatin1String("-oryn."))) {
            // The prefix "-oryn." is six characters long, so an argument of that size has no key
            // after it.
            if (argument.size() <= 6)
                return usageError(QStringLiteral("option '%1' names no setting").arg(argument));
            if (!hasNext)
                return usageError(QStringLiteral("option '%1' needs a value").arg(argument));
            // Steps over the value unread, so it may look like an option: in "-oryn.x --help" the
            // second word is a value and no help is shown. Neither key nor value is put into the
            // action.
            ++i;
            continue;
        }
        // "--platform x" and "-style=fusion" are the toolkit's too.
        QString single = argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        // With "--style=fusion", single is "-style=fusion", equals is 6 and the left part "-style"
        // is in the list, so the one argument is complete and nothing after it is skipped. A flag
        // written this way, such as "-reverse=1", is not matched here and ends as an unknown
        // option.
        if (const qsizetype equals = single.indexOf(QLatin1Char('='));
            equals > 0 && isOneOf(single.left(equals), kToolkitOptionsWithValue))
            continue;
        if (isOneOf(single, kToolkitFlags))
            continue;
        if (isOneOf(single, kToolkitOptionsWithValue)) {
            if (!hasNext)
                return usageError(QStringLiteral("option '%1' needs a value").arg(argument));
            ++i;
            continue;
        }
        if (argument.startsWith(QLatin1Char('-')))
            return usageError(QStringLiteral("unknown option '%1'").arg(argument));
        return usageError(QStringLiteral("unexpected argument '%1'").arg(argument));
    }
    return action;
}

QString versionText()
{
    return QStringLiteral("ORYN ") + ProductVersion::full();
}

QString helpText()
{
    QString text = QStringLiteral("Usage: oryn [options]\n"
                                  "Opens the ORYN video editor.\n"
                                  "\n"
                                  "Options:\n"
                                  "  -h, --help                 Show this help and exit.\n"
                                  "  -v, --version              Show the version and exit.\n"
                                  "  --ui-gallery [file.png]    Show every widget of the interface kit, or render\n"
                                  "                             them to a PNG file and exit.\n"
                                  "  -oryn.<key> <value>        Use <value> for the setting <key> in this run only.\n"
                                  "  -platform <name>, -style <name>, ...\n"
                                  "                             Options of the Qt toolkit.\n"
                                  "\n"
                                  "Checks and maintenance (no window; PASS and FAIL lines, exit status 0 or 1):\n");
    // The switch lines come from the table the matcher uses, so a new row shows up in the help by
    // itself; the row for "--vision-train" gives "  --vision-train <dataset>".
    for (const CommandLineSwitch& entry : commandLineSwitches()) {
        QString line = QStringLiteral("  ") + QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
        if (!entry.valueName.empty())
            line += QStringLiteral(" <")
                + QString::fromLatin1(entry.valueName.data(), qsizetype(entry.valueName.size())) + QLatin1Char('>');
        text += line + QLatin1Char('\n');
    }
    return text;
}

std::optional<int> runHeadlessIfRequested(int& argc, char** argv, LaunchRequest* request)
{
    QStringList arguments;
    // A null entry becomes an empty string, which keeps the indexes in line with argv.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i] ? argv[i] : ""));
    // A switch is looked for first: its value may be any text, "--help" included.
    if (const auto match = findCommandLineSwitch(arguments)) {
        // Checks never need a display, the account store or the secret service.
        QCoreApplication app(argc, argv);
        // The switch runs while app is still alive, since the whole return expression is evaluated
        // before app is destroyed.
        return writeSwitchOutcome(runCommandLineSwitch(*match), stdout, stderr);
    }
    const CommandLineAction action = parseCommandLine(arguments);
    switch (action.kind) {
    case CommandLineAction::Kind::help:
        // The help text already ends in a newline, so writeLine would add an empty line.
        std::fputs(helpText().toUtf8().constData(), stdout);
        std::fflush(stdout);
        return 0;
    case CommandLineAction::Kind::version: writeLine(stdout, versionText()); return 0;
    case CommandLineAction::Kind::usageError:
        writeLine(stderr, QStringLiteral("oryn: ") + action.error);
        writeLine(stderr, QStringLiteral("Try 'oryn --help' for more information."));
        return kUsageErrorStatus;
    case CommandLineAction::Kind::launch: break;
    }
    // Reached only for a normal launch; on the paths that return a status, request keeps what the
    // caller put in it.
    if (request)
        *request = action.launch;
    return std::nullopt;
}

int writeSwitchOutcome(const SwitchOutcome& outcome, std::FILE* out, std::FILE* err)
{
    // The two lists are written one after the other, so their lines do not interleave in the order
    // they arose.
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
