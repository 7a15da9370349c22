#include "Export/ExportFilenameTemplate.h"

#include "Core/Models/Project/ProjectFolderName.h"
#include "Export/ExportDestination.h"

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
    const QString base = safeProjectFolderName(name);
    const QString extension = u'.' + safeProjectFolderName(fileExtension);
    // Common file systems hold 255 bytes per name; the base gives way, whole
    // characters at a time, so the extension survives.
    const qsizetype room = kMaxFileNameBytes - extension.toUtf8().size();
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < base.size()) {
        const bool pair = base[end].isHighSurrogate() && end + 1 < base.size() && base[end + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype size = QStringView(base).mid(end, units).toUtf8().size();
        if (bytes + size > room)
            break;
        bytes += size;
        end += units;
    }
    const QString kept = base.left(end);
    return kept.trimmed() + extension;
}

} // namespace oryn
