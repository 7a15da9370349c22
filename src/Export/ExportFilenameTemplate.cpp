#include "Export/ExportFilenameTemplate.h"

#include "Export/ExportDestination.h"
#include "Platform/Foundation/ProposedFileName.h"

#include <cmath>

namespace oryn {

namespace {

QString cleaned(QString text)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : text)
        if (unsafe.contains(c))
            c = u'_';
    return text;
}

} // namespace

QString ExportFilenameTemplate::resolutionText(const ExportDestination& destination)
{
    if (destination.width == 0)
        return QStringLiteral("Audio");
    if (destination.width >= 3840)
        return QStringLiteral("4K");
    if (destination.width >= 1920)
        return QStringLiteral("1080p");
    if (destination.width >= 1280)
        return QStringLiteral("720p");
    return QString::number(destination.height) + u'p';
}

QString ExportFilenameTemplate::resolve(const QString& templateText, const QString& projectName,
                                        const ExportDestination& destination, const QDate& today)
{
    const double fps = destination.frameRate;
    const QString fpsText = fps == 0 || !std::isfinite(fps)
        ? QString()
        : QString::number(qint64(std::trunc(std::clamp(fps, -1e9, 1e9)))) + QStringLiteral("fps");
    QString result = templateText;
    result.replace(QStringLiteral("[Project]"), cleaned(projectName));
    result.replace(QStringLiteral("[Date]"), today.toString(QStringLiteral("yyyy-MM-dd")));
    result.replace(QStringLiteral("[Resolution]"), resolutionText(destination));
    result.replace(QStringLiteral("[Codec]"), cleaned(destination.codec));
    result.replace(QStringLiteral("[Destination]"), cleaned(destination.name));
    result.replace(QStringLiteral("[FPS]"), fpsText);
    return result;
}

QString ExportFilenameTemplate::safeFileName(const QString& name, const QString& fileExtension)
{
    return ProposedFileName::withExtension(name, fileExtension, QStringLiteral("Untitled Project"));
}

} // namespace oryn
