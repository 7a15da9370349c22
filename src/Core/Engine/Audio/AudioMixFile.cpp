#include "Core/Engine/Audio/AudioMixFile.h"

#include "Core/Models/Project/PackageFormats.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace oryn::AudioMixFile {

namespace {
Q_LOGGING_CATEGORY(lcAudioMixFile, "oryn.audiomixfile")
constexpr qint64 kFileCap = 16LL * 1024 * 1024;
} // namespace

namespace {

// The file's mixers; `whole` turns false when the file exists but it, or one of
// its entries, does not read.
// Hand-written codec: the file is one object keyed by timeline id, each value a mixer record
// (written from its own codec), stamped with the package format's version; no record holds the map.
QHash<QString, AudioPostModel> readFile(const QString& folder, bool& whole)
{
    QHash<QString, AudioPostModel> mixers;
    whole = true;
    const QString path = QDir(folder).filePath(QString::fromLatin1(kFileName));
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return mixers;
    whole = false;
    auto bytes = RegularFile::read(path, kFileCap, QFileInfo(path).absolutePath());
    if (!bytes) {
        qCWarning(lcAudioMixFile) << "Mixer settings not read, using the defaults:" << bytes.error().message();
        return mixers;
    }
    auto json = parseJson(*bytes);
    if (json) {
        auto current = PackageFormats::audioMix().upgrade(std::move(*json));
        if (!current) {
            qCWarning(lcAudioMixFile).noquote()
                << "Mixer settings not read, using the defaults:" << path << "—" << current.error().description();
            return mixers;
        }
        json = std::move(*current);
    }
    const Json* timelines = nullptr;
    if (json && json->is_object()) {
        const auto it = json->find("timelines");
        if (it != json->end() && it->is_object())
            timelines = &*it;
    }
    if (!timelines) {
        qCWarning(lcAudioMixFile) << "Mixer settings damaged, using the defaults:" << path;
        return mixers;
    }
    whole = true;
    for (auto it = timelines->begin(); it != timelines->end(); ++it) {
        const QString id = QString::fromStdString(it.key());
        AudioPostModel model;
        if (auto status = fromJson(it.value(), model); !status) {
            qCWarning(lcAudioMixFile) << "Mixer of timeline" << id
                                      << "damaged, using the defaults:" << status.error().message();
            whole = false;
            continue;
        }
        mixers.insert(id, model);
    }
    return mixers;
}

/// Why the file at `path` may not be replaced: a newer build saved it, in a form
/// this one would lose part of. None when it may (absent, older, or unreadable,
/// which the reader already took for the defaults).
std::optional<QString> newerStored(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    auto bytes = RegularFile::read(path, kFileCap, QFileInfo(path).absolutePath());
    if (!bytes)
        return std::nullopt;
    const auto json = parseJson(*bytes);
    if (!json)
        return std::nullopt;
    const DocumentFormat& format = PackageFormats::audioMix();
    const auto version = format.versionOf(*json);
    if (!version || *version <= format.version)
        return std::nullopt;
    return format.newerError(*version).description();
}

} // namespace

QHash<QString, AudioPostModel> read(const QString& packagePath)
{
    bool whole = true;
    return readFile(packagePath, whole);
}

std::optional<QHash<QString, AudioPostModel>> readWhole(const QString& folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(kFileName));
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return std::nullopt;
    bool whole = true;
    auto mixers = readFile(folder, whole);
    if (!whole)
        return std::nullopt;
    return mixers;
}

// Hand-written codec: the file is one object keyed by timeline id, each value a mixer record
// (written from its own codec), stamped with the package format's version; no record holds the map.
std::expected<void, FileError> write(const QString& packagePath, const QHash<QString, AudioPostModel>& mixers)
{
    Json timelines = Json::object();
    for (auto it = mixers.begin(); it != mixers.end(); ++it)
        timelines[it.key().toStdString()] = toJson(it.value());
    Json document = Json::object();
    document["timelines"] = std::move(timelines);
    PackageFormats::audioMix().stamp(document);
    const QString path = QDir(packagePath).filePath(QString::fromLatin1(kFileName));
    if (const auto newer = newerStored(path))
        return std::unexpected(FileError{path, *newer});
    return AtomicFile::writeJson(path, document, JsonStyle::prettySorted());
}

AudioPostModel mixerFor(const QHash<QString, AudioPostModel>& mixers, const QString& timelineId)
{
    const auto it = mixers.constFind(timelineId);
    return it != mixers.constEnd() ? *it : AudioPostModel::defaults();
}

} // namespace oryn::AudioMixFile
