/*
 * Copies a container's metadata dictionary into a hash, adding short aliases for QuickTime keys.
 */
#include "Platform/Media/ContainerTags.h"

#include "Platform/Media/detail/FfmpegInput.h"

extern "C" {
#include <libavutil/dict.h>
}

namespace oryn {

QHash<QString, QString> ContainerTags::read(const QString& path)
{
    QHash<QString, QString> tags;
    auto input = media_detail::openLocalInput(path);
    if (!input)
        return tags;
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with the ignore-suffix flag matches every entry, so passing the previous one
    // back walks the dictionary.
    while ((entry = av_dict_get((*input)->metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        const QString key = QString::fromUtf8(entry->key).toLower();
        const QString value = QString::fromUtf8(entry->value).trimmed();
        tags.insert(key, value);
        static const QString kQuickTime = QStringLiteral("com.apple.quicktime.");
        // A plain tag wins in either order: found earlier it blocks the alias, found later it
        // overwrites it.
        if (key.startsWith(kQuickTime) && !tags.contains(key.mid(kQuickTime.size())))
            tags.insert(key.mid(kQuickTime.size()), value);
    }
    return tags;
}

} // namespace oryn
