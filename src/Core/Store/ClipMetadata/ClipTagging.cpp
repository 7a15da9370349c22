/*
 * Turns classifier labels into clip tags, joins them with the tags a clip already had, and gathers
 * clips into query bins. tagsFromLabels builds each tag through displayName and tagCategory,
 * merged puts those in front of the user's own tags, and smartBins searches the resulting names.
 * Nothing is kept between calls apart from a constant keyword table.
 */
#include "Core/Store/ClipMetadata/ClipTagging.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/Uuid.h"

#include <array>
#include <utility>
#include <vector>

namespace oryn::ClipTagging {

ClipTagCategory tagCategory(const QString& label)
{
    using Group = std::pair<ClipTagCategory, std::vector<const char*>>;
    // Group order settles labels that fit several groups: "city_night" holds a scene and a
    // technical keyword and becomes a scene, because scene is tested first.
    static const std::array<Group, 6> groups{{
        {ClipTagCategory::person, {"person", "people", "portrait", "face", "baby", "man_", "woman", "child"}},
        {ClipTagCategory::action, {"sport", "running", "exercise", "dance", "jump"}},
        {ClipTagCategory::scene,
         {"outdoor", "indoor", "nature", "forest", "mountain", "beach", "city", "architecture", "sky", "landscape",
          "sunset"}},
        {ClipTagCategory::emotion, {"happy", "smile", "laugh", "emotion"}},
        {ClipTagCategory::audio, {"concert", "music", "instrument", "singing"}},
        {ClipTagCategory::technical, {"blur", "night", "low_light", "hdr", "dark"}},
    }};
    const QString lower = label.toLower();
    for (const Group& group : groups)
        for (const char* keyword : group.second)
            if (lower.contains(QLatin1String(keyword)))
                return group.first;
    return ClipTagCategory::object;
}

QString displayName(const QString& identifier)
{
    QString name = identifier;
    name.replace(u'_', u' ');
    bool start = true;
    for (QChar& c : name) {
        c = start ? c.toUpper() : c.toLower();
        // Set from the character just written, so the letter after a blank is raised and the rest
        // lowered: "HDR_video" becomes "Hdr Video".
        start = c.isSpace();
    }
    return name;
}

QList<ClipTag> tagsFromLabels(const QList<ImageClassification>& labels)
{
    QList<ClipTag> tags;
    for (const ImageClassification& label : labels) {
        // The negated comparison also drops a NaN confidence, which a plain "less or equal" test
        // would let through.
        if (!(label.confidence > kMinimumConfidence))
            continue;
        ClipTag tag;
        tag.id = newUuidString().toUpper();
        tag.name = displayName(label.identifier);
        tag.category = tagCategory(label.identifier);
        tag.confidence = double(label.confidence);
        tag.aiGenerated = true;
        tags.append(std::move(tag));
        if (tags.size() == kMaximumTags)
            break;
    }
    return tags;
}

QList<ClipTag> merged(const QList<ClipTag>& previous, const QList<ClipTag>& found)
{
    QList<ClipTag> tags = found;
    // The aiGenerated flag alone decides whether an earlier tag survives, so manual tags must
    // carry false.
    for (const ClipTag& tag : previous)
        if (!tag.aiGenerated)
            tags.append(tag);
    return tags;
}

QList<SmartBin> smartBins(const QList<MediaAsset>& assets, const QMap<QString, QList<ClipTag>>& tagsByClip)
{
    QList<SmartBin> bins;
    for (const char* query : {"Speaker", "Interview", "Outdoor", "4K", "B-Roll"}) {
        SmartBin bin;
        bin.id = newUuidString().toUpper();
        bin.query = QString::fromLatin1(query);
        bin.name = QStringLiteral("Auto: ") + bin.query;
        for (const MediaAsset& asset : assets) {
            // An asset without an entry yields an empty list and so matches no bin.
            const QList<ClipTag> tags = tagsByClip.value(asset.id);
            for (const ClipTag& tag : tags) {
                if (tag.name.contains(bin.query, Qt::CaseInsensitive)) {
                    bin.matchedClipNames.append(asset.name);
                    break;
                }
            }
        }
        bins.append(std::move(bin));
    }
    return bins;
}

} // namespace oryn::ClipTagging
