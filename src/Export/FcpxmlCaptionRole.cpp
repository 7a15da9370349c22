/*
 * Decides which clips are captions and reads or builds their FCPXML role text, in the form
 * name?captionFormat=FORMAT.language. roleOf keeps a clip's own subrole when isCaptionRole accepts
 * it and otherwise composes one from the caption lane on the clip's layer. languageOf relies on
 * the same test, so it returns empty text for a role that is not well formed.
 */
#include "Export/FcpxmlCaptionRole.h"

#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"

#include <QRegularExpression>

#include <algorithm>

namespace oryn::FcpxmlCaptionRole {

namespace {

constexpr QStringView kFormatKey = u"?captionFormat=";

/// A language tag: two or three letters, then subtags of letters and digits.
bool isLanguageTag(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$"));
    return tag.match(text).hasMatch();
}

} // namespace

bool isCaption(const Clip& clip)
{
    const auto& role = clip.details().semanticRole;
    return ClipKind::isTitle(clip.type) && clip.layerIndex != 0 && role
        && role->compare(u"caption", Qt::CaseInsensitive) == 0;
}

bool isCaptionRole(const QString& role)
{
    const qsizetype key = role.indexOf(kFormatKey);
    // Rejects both a missing key (-1) and a key with no role name in front of it (0).
    if (key <= 0)
        return false;
    const QString format = role.mid(key + kFormatKey.size());
    const qsizetype dot = format.indexOf(u'.');
    // A format name must precede the dot: "SRT?captionFormat=SRT.en-GB" leaves "SRT.en-GB", with
    // the dot at 3 and the tag "en-GB".
    return dot > 0 && isLanguageTag(format.mid(dot + 1));
}

QString languageOf(const QString& role)
{
    if (!isCaptionRole(role))
        return {};
    const QString format = role.mid(role.indexOf(kFormatKey) + kFormatKey.size());
    return format.mid(format.indexOf(u'.') + 1);
}

QString roleOf(const Clip& clip, const std::optional<QList<CaptionLane>>& lanes)
{
    if (const auto& kept = clip.details().subrole; kept && isCaptionRole(*kept))
        return *kept;
    const CaptionLane* lane = nullptr;
    if (lanes)
        for (const CaptionLane& candidate : *lanes)
            if (candidate.layerIndex == clip.layerIndex)
                lane = &candidate;
    // Falling back to "en" keeps the composed role acceptable to isCaptionRole when the lane is
    // absent or its language is malformed.
    const QString language = lane && isLanguageTag(lane->language) ? lane->language : QStringLiteral("en");
    CaptionFormat format = lane ? lane->format : CaptionFormat::srt;
    switch (format) {
    case CaptionFormat::itt: return u"iTT?captionFormat=ITT." + language;
    case CaptionFormat::scc:
    case CaptionFormat::ceaTEA: return u"CEA-608?captionFormat=CEA608." + language;
    case CaptionFormat::srt:
    case CaptionFormat::vtt:
    case CaptionFormat::ceaTEN: break;
    }
    return u"SRT?captionFormat=SRT." + language;
}

qint64 laneOf(qint64 layerIndex)
{
    // The first caption layer becomes lane 1 and the one two above it lane 3; layers below it are
    // also held at 1, so the result is never zero or negative.
    return std::max<qint64>(1, layerIndex - CaptionClipLayout::kCaptionLane + 1);
}

} // namespace oryn::FcpxmlCaptionRole
