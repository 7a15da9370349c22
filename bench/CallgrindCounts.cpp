/*
 * Counts a task's instructions by running this same program under valgrind and reading the dump
 * files it leaves. The child names each dump through callgrindDumpName, and readDumps finds the
 * size again from that name, so the two must keep the same form. The dumps live in a temporary
 * folder that lasts as long as the call.
 */
#include "CallgrindCounts.h"

#include "BenchHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace oryn::bench {

namespace {

// This text goes into the pattern in readDumps unescaped, so it must hold no characters special to
// regular expressions.
constexpr char kDumpPrefix[] = "counted at ";

// The instructions (Ir) of each dump in `folder`, by the size its name gives.
std::map<qint64, double> readDumps(const QString& folder)
{
    std::map<qint64, double> counted;
    const QRegularExpression desc(QStringLiteral("^desc: Trigger: Client Request: ") + QString::fromLatin1(kDumpPrefix)
                                  + QStringLiteral("(\\d+)$"));
    // The sum of the dump's cost lines: its summary line can wrap below zero where
    // the counters were zeroed while another thread was inside a call.
    const QRegularExpression total(QStringLiteral("^totals: (\\d+)"));
    // Files without such a name, like the dump callgrind writes when the program ends, yield no
    // size and are passed over.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        std::optional<qint64> size;
        std::optional<double> instructions;
        while (!file.atEnd() && !(size && instructions)) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (const auto m = desc.match(line); m.hasMatch())
                size = m.captured(1).toLongLong();
            else if (const auto t = total.match(line); t.hasMatch())
                instructions = t.captured(1).toDouble();
        }
        // A 64-bit count that wrapped below zero would read as about 1.8e19; the bound drops it,
        // and its size is then reported as having no count.
        if (size && instructions && *instructions < 1e18)
            counted[*size] = *instructions;
    }
    return counted;
}

} // namespace

QString callgrindDumpName(qint64 size)
{
    return QString::fromLatin1(kDumpPrefix) + QString::number(size);
}

CallgrindCounts countUnderCallgrind(const QString& task, const QStringList& arguments, const std::vector<qint64>& sizes)
{
    CallgrindCounts counted;
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    QTemporaryDir folder;
    if (valgrind.isEmpty() || !folder.isValid()) {
        counted.failure = QStringLiteral("valgrind is not installed");
        return counted;
    }
    // Valgrind's own options must stand before the program's path; what follows the path goes to
    // the child. The output name is only a base, to which callgrind adds a number for each
    // requested dump.
    QStringList all{QStringLiteral("--tool=callgrind"),
                    QStringLiteral("--instr-atstart=no"),
                    QStringLiteral("--callgrind-out-file=") + folder.filePath(QStringLiteral("counts")),
                    QCoreApplication::applicationFilePath(),
                    QStringLiteral("--child-task"),
                    task};
    all << arguments;
    for (const qint64 size : sizes)
        all << QString::number(size);
    const Run run = measureProcess(valgrind, all);
    if (!run.ok) {
        counted.failure = run.failure;
        return counted;
    }
    counted.instructions = readDumps(folder.path());
    // One missing size sets the failure even though the other counts stay in the map, so a caller
    // has to look at `failure` first. With several missing, the last one is named.
    for (const qint64 size : sizes)
        if (!counted.instructions.contains(size))
            counted.failure = QStringLiteral("callgrind wrote no count at %1").arg(size);
    return counted;
}

} // namespace oryn::bench
