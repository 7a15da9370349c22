#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <expected>
#include <optional>
#include <string_view>

namespace oryn::app {

struct SwitchOutcome;

/// What the arguments ask of a normal (windowed) launch, once the headless
/// switches, help and version are out of the way.
struct LaunchRequest {
    /// "--ui-gallery": show every kit widget instead of the editor.
    bool gallery = false;
    /// "--ui-gallery <file.png>": render the gallery to this file and exit.
    std::optional<QString> galleryImage;

    bool operator==(const LaunchRequest&) const = default;
};

/// What the process does for its arguments (the program path first).
struct CommandLineAction {
    enum class Kind { launch, help, version, usageError };
    Kind kind = Kind::launch;
    LaunchRequest launch;
    /// For usageError: what is wrong, without the program name ("unknown option '--x'").
    QString error;
};

/// Reads the arguments of a launch that no headless switch claimed. Known are
/// "-h"/"--help", "-v"/"--version", "--ui-gallery [file.png]", defaults for this run
/// as "-oryn.<key> <value>", and the toolkit's own options ("-platform <name>",
/// "-style <name>", …); anything else is a usage error.
CommandLineAction parseCommandLine(const QStringList& arguments);

/// The text "--help" prints.
QString helpText();
/// The line "--version" prints: the program name and its version.
QString versionText();

/// Runs what needs no window: a headless switch (check suites, maintenance tasks),
/// help, version, or the usage error of an unknown option. Called before any GUI
/// object exists; creates at most a QCoreApplication. Returns the process exit
/// status, or none when the editor should open normally; then `request` holds what
/// the arguments ask of that launch.
std::optional<int> runHeadlessIfRequested(int& argc, char** argv, LaunchRequest* request = nullptr);

/// Writes a switch's lines (standard output first) and returns its exit status.
int writeSwitchOutcome(const SwitchOutcome& outcome, std::FILE* out, std::FILE* err);

/// Prints a check suite's result for its switch (given with its dashes): one
/// "PASS <check>" line per passed check on `out` and status 0, or only
/// "FAIL <switch without dashes>: <message>" on `err` and status 1.
int reportCheckSuite(std::string_view switchName, const std::expected<QStringList, QString>& result, std::FILE* out,
                     std::FILE* err);

/// The exit status of a usage error (an unknown option, a missing value).
inline constexpr int kUsageErrorStatus = 2;

} // namespace oryn::app
