#include "Platform/Foundation/FileNameBytes.h"

#include <QFile>

#include <unistd.h>

namespace oryn {

qsizetype FileNameBytes::maxIn(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : 255;
}

QString FileNameBytes::fitted(const QString& name, qsizetype bytes)
{
    if (QFile::encodeName(name).size() <= bytes)
        return name;
    QString fitted;
    qsizetype used = 0;
    for (qsizetype i = 0; i < name.size();) {
        // A surrogate pair is one character: kept or dropped whole.
        const qsizetype step = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const qsizetype size = QFile::encodeName(name.mid(i, step)).size();
        if (used + size > bytes)
            break;
        fitted += name.mid(i, step);
        used += size;
        i += step;
    }
    return fitted;
}

} // namespace oryn
