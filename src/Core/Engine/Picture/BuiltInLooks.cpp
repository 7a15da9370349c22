#include "Core/Engine/Picture/BuiltInLooks.h"

#include "Core/Engine/Picture/BuiltInLookFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace oryn::BuiltInLooks {

QString folder()
{
    static const QString found = [] {
        QStringList candidates;
        if (QCoreApplication::instance()) {
            const QString app = QCoreApplication::applicationDirPath();
            candidates << app + u"/looks" << app + u"/../share/oryn/looks";
        }
#ifdef ORYN_BUILT_LOOKS_DIR
        candidates << QStringLiteral(ORYN_BUILT_LOOKS_DIR);
#endif
        const QString probe = QString::fromLatin1(BuiltInLookFiles::kFiles.front().fileName.data(),
                                                  qsizetype(BuiltInLookFiles::kFiles.front().fileName.size()));
        for (const QString& c : candidates)
            if (QFileInfo(c + u'/' + probe).isFile())
                return QDir(c).absolutePath();
        return QString();
    }();
    return found;
}

std::optional<QString> fileFor(const QString& id)
{
    const QByteArray key = id.toUtf8();
    for (const auto& file : BuiltInLookFiles::kFiles) {
        if (file.id != std::string_view(key.constData(), size_t(key.size())))
            continue;
        const QString base = folder();
        if (base.isEmpty())
            return std::nullopt;
        const QString path = base + u'/' + QString::fromLatin1(file.fileName.data(), qsizetype(file.fileName.size()));
        return QFileInfo(path).isFile() ? std::optional(path) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace oryn::BuiltInLooks
