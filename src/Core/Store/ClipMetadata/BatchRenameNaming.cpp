#include "Core/Store/ClipMetadata/BatchRenameNaming.h"

#include "Core/Models/MediaAsset.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn::BatchRenameNaming {

namespace {

QString titled(const QString& text)
{
    QStringList words;
    for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype first = piece.at(0).isHighSurrogate() && piece.size() > 1 ? 2 : 1;
        words << piece.left(first).toUpper() + piece.mid(first);
    }
    return words.join(u' ');
}

} // namespace

const QList<RenameToken>& tokens()
{
    static const QList<RenameToken> list = {
        {QStringLiteral("{name}"), QStringLiteral("Original filename"), QStringLiteral("clip001")},
        {QStringLiteral("{index}"), QStringLiteral("Sequence number"), QStringLiteral("01")},
        {QStringLiteral("{date}"), QStringLiteral("Today's date"), QStringLiteral("2026-05-25")},
        {QStringLiteral("{resolution}"), QStringLiteral("Video resolution"), QStringLiteral("1080p")},
        {QStringLiteral("{fps}"), QStringLiteral("Frame rate"), QStringLiteral("30fps")},
        {QStringLiteral("{ext}"), QStringLiteral("File extension"), QStringLiteral("mp4")},
    };
    return list;
}

QString resolutionText(const MediaAsset& asset)
{
    if (!asset.height || *asset.height <= 0)
        return {};
    return QStringLiteral("%1p").arg(*asset.height);
}

QString fpsText(const MediaAsset& asset)
{
    if (asset.type == NLEMediaAssetType::audio || !std::isfinite(asset.frameRate) || asset.frameRate <= 0
        || asset.frameRate > 10000)
        return {};
    QString rate = QString::number(asset.frameRate, 'f', 2);
    while (rate.endsWith(u'0'))
        rate.chop(1);
    if (rate.endsWith(u'.'))
        rate.chop(1);
    return rate + QStringLiteral("fps");
}

QString extension(const QString& filePath)
{
    const QString last = filePath.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    return last.mid(dot + 1);
}

BatchRenameSettings capped(BatchRenameSettings s)
{
    for (QString* text : {&s.pattern, &s.addPrefix, &s.addSuffix, &s.findText, &s.replaceText})
        text->truncate(kMaxFieldLength);
    s.startIndex = std::clamp<qint64>(s.startIndex, 0, 9999);
    s.indexPadding = std::clamp<qint64>(s.indexPadding, 1, 6);
    return s;
}

QString buildName(const BatchRenameSettings& settings, const MediaAsset& asset, qint64 index, const QString& date)
{
    const BatchRenameSettings s = capped(settings);
    QString text;
    text.reserve(s.pattern.size() + asset.name.size());
    const QString number = QStringLiteral("%1").arg(index, int(s.indexPadding), 10, QLatin1Char('0'));
    for (qsizetype at = 0; at < s.pattern.size();) {
        if (s.pattern.at(at) == u'{') {
            const QStringView rest = QStringView(s.pattern).mid(at);
            const auto value = [&]() -> std::optional<QString> {
                if (rest.startsWith(u"{name}"))
                    return asset.name;
                if (rest.startsWith(u"{index}"))
                    return number;
                if (rest.startsWith(u"{date}"))
                    return date;
                if (rest.startsWith(u"{resolution}"))
                    return resolutionText(asset);
                if (rest.startsWith(u"{fps}"))
                    return fpsText(asset);
                if (rest.startsWith(u"{ext}"))
                    return extension(asset.filePath);
                return std::nullopt;
            }();
            if (value) {
                text += *value;
                at = s.pattern.indexOf(u'}', at) + 1;
                continue;
            }
        }
        text += s.pattern.at(at);
        ++at;
    }
    if (!s.findText.isEmpty())
        text.replace(s.findText, s.replaceText, Qt::CaseSensitive);
    QString name = s.addPrefix + text + s.addSuffix;
    switch (s.caseMode) {
    case RenameCaseMode::unchanged: break;
    case RenameCaseMode::lower: name = name.toLower(); break;
    case RenameCaseMode::upper: name = name.toUpper(); break;
    case RenameCaseMode::title: name = titled(name); break;
    }
    return name;
}

std::optional<QString> nameProblem(const QString& name)
{
    if (name.contains(u'/'))
        return QStringLiteral("A name cannot contain “/”.");
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("A name cannot contain control characters.");
    if (name.size() > kMaxNameLength)
        return QStringLiteral("A name can be at most %1 characters.").arg(kMaxNameLength);
    return std::nullopt;
}

QMap<QString, QString> renameMap(const BatchRenameSettings& settings, const QList<MediaAsset>& assets,
                                 const QString& date)
{
    QMap<QString, QString> map;
    const BatchRenameSettings s = capped(settings);
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const QString name = buildName(s, assets[i], s.startIndex + i, date);
        if (name.isEmpty() || name == assets[i].name || nameProblem(name))
            map.remove(assets[i].id);
        else
            map.insert(assets[i].id, name);
    }
    return map;
}

} // namespace oryn::BatchRenameNaming
