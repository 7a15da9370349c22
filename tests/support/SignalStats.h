#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>

namespace oryn::test {

/// The mean over all frames of one of ffmpeg signalstats' values ("YAVG", "UAVG",
/// "VAVG", ...) of a movie; not a number when ffmpeg gives none.
inline double signalstatsMean(const QString& path, const char* key)
{
    QProcess process;
    process.start(
        QStringLiteral("ffmpeg"),
        {"-nostdin", "-v", "error", "-i", path, "-vf", "signalstats,metadata=print:file=-", "-f", "null", "-"});
    process.waitForFinished(-1);
    const QRegularExpression line(QStringLiteral("lavfi\\.signalstats\\.%1=([-0-9.e]+)").arg(QString::fromLatin1(key)));
    auto it = line.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    double sum = 0;
    int n = 0;
    while (it.hasNext()) {
        sum += it.next().captured(1).toDouble();
        ++n;
    }
    return n > 0 ? sum / n : std::nan("");
}

} // namespace oryn::test
