/*
 * Builds new clip names from a pattern and decides which of them may be applied. Each name goes
 * through fixed stages: tokens are filled in, find and replace runs over the result, prefix and
 * suffix are added, and the case change comes last. names() numbers a whole list, and renameMap()
 * keeps only the names that differ and pass nameProblem(). Settings are capped on entry, so
 * nameFrom() relies on their limits.
 */
#include "Core/Store/ClipMetadata/BatchRenameNaming.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/CountText.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn::BatchRenameNaming {

namespace {

// Raises the first letter of each space-separated word and leaves the rest: "my CLIP" becomes "My
// CLIP". Runs of spaces shrink to one, and outer spaces go.
QString titled(const QString& text)
{
    QStringList words;
    for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts)) {
        // A character outside the basic plane takes two QChars; cutting between them would break
        // it.
        const qsizetype first = piece.at(0).isHighSurrogate() && piece.size() > 1 ? 2 : 1;
        words << piece.left(first).toUpper() + piece.mid(first);
    }
    return words.join(u' ');
}

} // namespace

const QList<RenameToken>& tokens()
{
    // nameFrom() matches the tokens itself and does not read this list, so a new token needs a
    // branch there too.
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
    // Two decimals guarantee a point, so stripping zeros stops there: "30.00" becomes "30." and
    // then "30", while 23.976 becomes "23.98".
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
    // A leading dot does not start an extension: ".cache" gives nothing, "a.tar.gz" gives "gz".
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

namespace {

/// buildName over settings already capped.
QString nameFrom(const BatchRenameSettings& s, const MediaAsset& asset, qint64 index, const QString& date)
{
    QString text;
    text.reserve(s.pattern.size() + asset.name.size() + 16);
    const QStringView pattern(s.pattern);
    qsizetype at = 0;
    // One pass from left to right; inserted values are not scanned again, so a clip named "{date}"
    // keeps that text. Each turn moves on by at least one character, which ends the loop.
    while (at < pattern.size()) {
        const qsizetype brace = pattern.indexOf(u'{', at);
        if (brace < 0) {
            text += pattern.mid(at);
            break;
        }
        text += pattern.mid(at, brace - at);
        const QStringView rest = pattern.mid(brace);
        qsizetype used = 0;
        if (rest.startsWith(u"{name}")) {
            text += asset.name;
            used = 6;
        } else if (rest.startsWith(u"{index}")) {
            // The padding is a minimum width: 7 at padding 3 gives "007", 1234 at padding 2 stays
            // "1234".
            text += QStringLiteral("%1").arg(index, int(s.indexPadding), 10, QLatin1Char('0'));
            used = 7;
        } else if (rest.startsWith(u"{date}")) {
            text += date;
            used = 6;
        } else if (rest.startsWith(u"{resolution}")) {
            text += resolutionText(asset);
            used = 12;
        } else if (rest.startsWith(u"{fps}")) {
            text += fpsText(asset);
            used = 5;
        } else if (rest.startsWith(u"{ext}")) {
            text += extension(asset.filePath);
            used = 5;
        } else {
            // An unknown brace is copied alone and the text after it scanned as usual, so "{foo}"
            // stays as typed and "{{name}" yields a brace and the name.
            text += u'{';
            used = 1;
        }
        at = brace + used;
    }
    // An empty search text would match between all characters. Running before the prefix and
    // suffix are added leaves those two untouched.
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

} // namespace

QString buildName(const BatchRenameSettings& settings, const MediaAsset& asset, qint64 index, const QString& date)
{
    return nameFrom(capped(settings), asset, index, date);
}

QList<QString> names(const BatchRenameSettings& settings, const QList<MediaAsset>& assets, const QString& date)
{
    const BatchRenameSettings s = capped(settings);
    QList<QString> result;
    result.reserve(assets.size());
    // The cap holds for the start only: from 9999 the second asset gets 10000.
    for (qsizetype i = 0; i < assets.size(); ++i)
        result.append(nameFrom(s, assets[i], s.startIndex + i, date));
    return result;
}

// Reports the first rule broken. An empty name passes here; renameMap() drops it.
std::optional<QString> nameProblem(const QString& name)
{
    if (name.contains(u'/'))
        return QStringLiteral("A name cannot contain “/”.");
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("A name cannot contain control characters.");
    if (name.size() > kMaxNameLength)
        return QStringLiteral("A name can be at most %1.").arg(CountText::of(kMaxNameLength, u"character"));
    return std::nullopt;
}

QMap<QString, QString> renameMap(const BatchRenameSettings& settings, const QList<MediaAsset>& assets,
                                 const QString& date)
{
    QMap<QString, QString> map;
    const QList<QString> built = names(settings, assets, date);
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const QString& name = built[i];
        // An id listed twice follows its last entry, so a rejected name also removes one stored
        // earlier.
        if (name.isEmpty() || name == assets[i].name || nameProblem(name))
            map.remove(assets[i].id);
        else
            map.insert(assets[i].id, name);
    }
    return map;
}

} // namespace oryn::BatchRenameNaming
