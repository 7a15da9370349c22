/*
 * Keeps the tags of each clip in memory, fills them from background classification and writes them
 * to a sidecar after every change. analyze queues one job per asset; the jobs' results collect in
 * m_results until the last one arrives, and only then does finish merge them into m_tags, rebuild
 * the bins and persist. Manual edits go straight to m_tags and persist. Because merging waits for
 * the end, a cancelled run leaves the tags as they were.
 */
#include "Core/Store/ClipMetadata/ClipTaggingStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/ClipMetadata/ClipMetadataSidecar.h"
#include "Core/Store/ClipMetadata/ClipTagging.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/ImageClassifier.h"

namespace oryn {

ClipTaggingStore::ClipTaggingStore(const QString& packagePath, JobRegistry* jobs,
                                   std::shared_ptr<const ImageClassifier> classifier, QObject* parent)
    : QObject(parent)
    , m_sidecar(std::make_unique<ClipMetadataSidecar>(packagePath, QString::fromLatin1(kDocumentName)))
    , m_jobs(std::make_unique<JobSlot<Classified>>(jobs ? *jobs : JobRegistry::media()))
    , m_classifier(std::move(classifier))
{
    const std::optional<Json>& document = m_sidecar->loaded();
    if (!document)
        return;
    // Both parts are read into locals and moved into the members only when the whole read
    // succeeded, so a document that fails halfway leaves the store empty rather than half filled.
    QMap<QString, QList<ClipTag>> tags;
    QList<SmartBin> bins;
    const Json* byClip = document->is_object() && document->contains("tags") ? &(*document)["tags"] : nullptr;
    JsonStatus read = byClip ? fromJson(*byClip, tags) : std::unexpected(jsonError(QStringLiteral("no tags")));
    // Bins are optional in the document, while missing tags count as a read error.
    if (read && document->contains("smartBins"))
        read = fromJson((*document)["smartBins"], bins);
    if (!read) {
        m_sidecar->setAside(read.error().message());
        return;
    }
    m_tags = std::move(tags);
    m_bins = std::move(bins);
}

// Defined here because the header only forward-declares the sidecar and JobSlot, and unique_ptr
// needs their complete types to destroy them.
ClipTaggingStore::~ClipTaggingStore() = default;

bool ClipTaggingStore::isAnalyzing() const
{
    return m_running;
}

const QStringList& ClipTaggingStore::problems() const
{
    return m_sidecar->problems();
}

void ClipTaggingStore::setSelectedClipID(std::optional<QString> id)
{
    // An unchanged value emits nothing, so a view that writes the value back on changed() does not
    // loop.
    if (m_selected == id)
        return;
    m_selected = std::move(id);
    Q_EMIT changed();
}

void ClipTaggingStore::setNewTagText(const QString& text)
{
    if (m_newTagText == text)
        return;
    m_newTagText = text;
    Q_EMIT changed();
}

void ClipTaggingStore::setNewTagCategory(ClipTagCategory category)
{
    if (m_newTagCategory == category)
        return;
    m_newTagCategory = category;
    Q_EMIT changed();
}

// Static and free of member access, so workers can run it beside the main thread. The checks go
// from file information to decoding, and each failure returns its own text, which finish stores as
// the asset's message.
ClipTaggingStore::Classified ClipTaggingStore::classifyFile(const QString& path, const ImageClassifier& classifier,
                                                            const JobContext& job)
{
    const auto info = loadMediaFileInfo(path);
    if (!info)
        return std::unexpected(QStringLiteral("The file could not be read."));
    // Written as a negated "greater than zero" so that a NaN length is refused along with zero and
    // negative ones.
    if (!info->duration || !(info->duration->seconds() > 0))
        return std::unexpected(QStringLiteral("The file has no length to take a frame from."));
    if (info->videoTracks.isEmpty())
        return std::unexpected(QStringLiteral("The file has no picture."));
    // Last chance to stop before the decoder is opened.
    if (job.isCancelled())
        return std::unexpected(QStringLiteral("Cancelled."));
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return std::unexpected(QStringLiteral("The picture could not be decoded."));
    (*generator)->setMaximumSize(QSize(224, 224));
    (*generator)->setTolerance(MediaTime::fromSeconds(1), MediaTime::fromSeconds(1));
    // A 10-second file is asked for its frame at 4 seconds, with the one-second tolerance set
    // above.
    const auto image = (*generator)->copyImage(MediaTime::fromSeconds(0.4 * info->duration->seconds()));
    if (!image || image->isNull())
        return std::unexpected(QStringLiteral("No frame could be taken from the file."));
    return classifier.classify(*image);
}

void ClipTaggingStore::analyze(const QList<MediaAsset>& assets)
{
    // The earlier run is cancelled before the results and counters are reset, since both runs use
    // the same members.
    m_jobs->cancel();
    m_analysed = assets;
    m_results.clear();
    m_done = 0;
    m_total = int(assets.size());
    m_running = true;
    m_status.clear();
    m_statusIsProblem = false;
    Q_EMIT changed();
    // With no jobs there would be no callback to reach finish, so an empty run is completed here.
    if (assets.isEmpty()) {
        finish();
        return;
    }
    for (const MediaAsset& asset : assets) {
        // Copied for the lambdas, which run after this loop and must not refer to the caller's
        // list.
        const QString path = asset.filePath;
        const QString id = asset.id;
        // The process's classifier loads its detectors on first use: on a worker, not here.
        m_jobs->add(
            [path, classifier = m_classifier](JobContext& job) {
                return classifyFile(path, classifier ? *classifier : *ImageClassifier::shared(), job);
            },
            [this, id](const Classified& result) {
                // Changes members without a lock, so it relies on being called on the main thread.
                m_results.insert(id, result);
                ++m_done;
                Q_EMIT progressChanged();
                // Counts finished jobs, not stored results: two assets with the same id share one
                // entry in m_results, yet the run still reaches its end.
                if (m_done == m_total)
                    finish();
            });
    }
}

void ClipTaggingStore::cancelAnalysis()
{
    if (!m_running)
        return;
    m_jobs->cancel();
    m_running = false;
    m_results.clear();
    m_status = QStringLiteral("Tagging cancelled; no tags were changed.");
    m_statusIsProblem = false;
    Q_EMIT changed();
}

void ClipTaggingStore::finish()
{
    int failed = 0;
    for (auto it = m_results.cbegin(); it != m_results.cend(); ++it) {
        if (!it.value()) {
            // A failure keeps what the asset had.
            m_messages.insert(it.key(), it.value().error());
            ++failed;
            continue;
        }
        // A success clears the message left by an earlier failure; messages of assets outside this
        // run stay.
        m_messages.remove(it.key());
        m_tags.insert(it.key(), ClipTagging::merged(m_tags.value(it.key()), ClipTagging::tagsFromLabels(*it.value())));
    }
    // Must follow the merge, because the bins match against the new tag names. Only the assets of
    // this run are searched.
    m_bins = ClipTagging::smartBins(m_analysed, m_tags);
    m_running = false;
    // With 5 results of which 2 failed, 3 count as tagged.
    const int tagged = int(m_results.size()) - failed;
    m_statusIsProblem = failed > 0;
    m_status = failed ? QStringLiteral("Tagged %1 of %2; %3 could not be read.")
                            .arg(tagged)
                            .arg(CountText::of(m_total, u"clip"))
                            .arg(failed)
                      : QStringLiteral("Tagged ") + CountText::of(tagged, u"clip") + QStringLiteral(".");
    m_results.clear();
    m_analysed.clear();
    // Comes after the status is set, so that a failed write can replace the summary with its own
    // message.
    persist();
    Q_EMIT changed();
}

void ClipTaggingStore::addTag(const QString& clipID, const QString& name, ClipTagCategory category)
{
    if (name.isEmpty())
        return;
    // Exactly 200 is accepted and 201 refused; QString::size counts UTF-16 units, so a character
    // outside the basic plane takes two.
    if (name.size() > kMaxTagLength) {
        m_status = QStringLiteral("A tag can be at most %1.").arg(CountText::of(kMaxTagLength, u"character"));
        m_statusIsProblem = true;
        Q_EMIT changed();
        return;
    }
    ClipTag tag;
    tag.id = newUuidString().toUpper();
    tag.name = name;
    tag.category = category;
    tag.confidence = 1.0;
    // Marks the tag as the user's, which makes ClipTagging::merged keep it through later analyses.
    tag.aiGenerated = false;
    m_tags[clipID].append(std::move(tag));
    persist();
    Q_EMIT changed();
}

void ClipTaggingStore::submitNewTag()
{
    if (m_selected)
        addTag(*m_selected, m_newTagText, m_newTagCategory);
    m_newTagText.clear();
    Q_EMIT changed();
}

void ClipTaggingStore::removeTag(const QString& clipID, const QString& tagID)
{
    const auto it = m_tags.find(clipID);
    // find is used instead of operator[] so that an unknown clip gains no empty entry. When no tag
    // has the id, nothing is written or signalled.
    if (it == m_tags.end() || it->removeIf([&](const ClipTag& tag) { return tag.id == tagID; }) == 0)
        return;
    persist();
    Q_EMIT changed();
}

// Writes tags and bins together as one whole document. It does not signal a failure itself;
// callers emit changed() afterwards, which also announces the new status.
void ClipTaggingStore::persist()
{
    Json document = Json::object();
    document["tags"] = toJson(m_tags);
    document["smartBins"] = toJson(m_bins);
    if (const auto failed = m_sidecar->write(document)) {
        m_status = QStringLiteral("Tags not saved: ") + *failed;
        m_statusIsProblem = true;
    }
}

} // namespace oryn
