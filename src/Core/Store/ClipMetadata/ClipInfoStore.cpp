#include "Core/Store/ClipMetadata/ClipInfoStore.h"

#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/ByteCountText.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcClipInfo, "ClipInfo")

namespace oryn {

namespace {

const QString kNone = QStringLiteral("—");

QString orNone(const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? *value : kNone;
}

QString rateText(double rate)
{
    QString text = QString::number(rate, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text + QStringLiteral(" fps");
}

} // namespace

ClipInfoStore::ClipInfoStore(EditorStore& store, JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_probe(std::make_unique<JobSlot<Probe>>(jobs ? *jobs : JobRegistry::media()))
{
    connect(&m_store, &EditorStore::selectedClipIDsChanged, this, &ClipInfoStore::reload);
    connect(&m_store, &EditorStore::projectChanged, this, &ClipInfoStore::reload);
    connect(&m_store, &EditorStore::timelineChanged, this, &ClipInfoStore::reload);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &ClipInfoStore::reload);
    reload();
}

ClipInfoStore::~ClipInfoStore() = default;

QStringList ClipInfoStore::categories()
{
    return {QStringLiteral("All"), QStringLiteral("Media"), QStringLiteral("Video"), QStringLiteral("Audio"),
            QStringLiteral("Metadata")};
}

QList<ClipProperty> ClipInfoStore::propertiesFor(const QString& clipName, const std::optional<MediaFileFacts>& facts,
                                                 const QList<QString>& timelineValues)
{
    const auto timeline = [&](int i) { return i < timelineValues.size() ? timelineValues[i] : kNone; };
    const auto fact = [&](auto get) -> QString {
        if (!facts)
            return kNone;
        return get(*facts);
    };
    const auto number = [](const std::optional<int>& value, const char* unit) {
        return value ? QStringLiteral("%1%2").arg(*value).arg(QLatin1String(unit)) : kNone;
    };
    const QString media = QStringLiteral("Media");
    const QString video = QStringLiteral("Video");
    const QString audio = QStringLiteral("Audio");
    const QString meta = QStringLiteral("Metadata");
    return {
        {QStringLiteral("Clip Name"), clipName.isEmpty() ? kNone : clipName, media, true},
        {QStringLiteral("Duration"), timeline(0), media},
        {QStringLiteral("Start TC"), timeline(1), media},
        {QStringLiteral("End TC"), timeline(2), media},
        {QStringLiteral("Media Start"), timeline(3), media},
        {QStringLiteral("Format"), fact([](const MediaFileFacts& f) { return orNone(f.format); }), video},
        {QStringLiteral("Video Codec"), fact([](const MediaFileFacts& f) { return orNone(f.videoCodec); }), video},
        {QStringLiteral("Frame Size"), fact([](const MediaFileFacts& f) {
             return f.frameSize ? QStringLiteral("%1 × %2").arg(f.frameSize->width()).arg(f.frameSize->height())
                                : kNone;
         }),
         video},
        {QStringLiteral("Frame Rate"),
         fact([](const MediaFileFacts& f) { return f.frameRate ? rateText(*f.frameRate) : kNone; }), video},
        {QStringLiteral("Color Space"), fact([](const MediaFileFacts& f) { return orNone(f.colorSpace); }), video},
        {QStringLiteral("Field Order"), fact([](const MediaFileFacts& f) { return orNone(f.fieldOrder); }), video},
        {QStringLiteral("Alpha"), fact([](const MediaFileFacts& f) {
             return f.hasAlpha ? (*f.hasAlpha ? QStringLiteral("Yes") : QStringLiteral("No")) : kNone;
         }),
         video},
        {QStringLiteral("Audio Format"), fact([](const MediaFileFacts& f) { return orNone(f.audioCodec); }), audio},
        {QStringLiteral("Sample Rate"), fact([&](const MediaFileFacts& f) { return number(f.sampleRate, " Hz"); }),
         audio},
        {QStringLiteral("Bit Depth"), fact([&](const MediaFileFacts& f) { return number(f.bitDepth, "-bit"); }), audio},
        {QStringLiteral("Channels"), fact([&](const MediaFileFacts& f) { return number(f.channels, ""); }), audio},
        {QStringLiteral("File Size"),
         fact([](const MediaFileFacts& f) { return f.fileSize ? ByteCountText::format(*f.fileSize) : kNone; }), meta},
        {QStringLiteral("Date Created"), fact([](const MediaFileFacts& f) {
             return f.creationTime ? f.creationTime->toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"))
                                   : kNone;
         }),
         meta},
        {QStringLiteral("Camera"), fact([](const MediaFileFacts& f) { return orNone(f.camera); }), meta},
        {QStringLiteral("Reel"), fact([](const MediaFileFacts& f) { return orNone(f.reel); }), meta},
        {QStringLiteral("Scene"), fact([](const MediaFileFacts& f) { return orNone(f.scene); }), meta},
        {QStringLiteral("Take"), fact([](const MediaFileFacts& f) { return orNone(f.take); }), meta},
    };
}

QList<ClipProperty> ClipInfoStore::properties() const
{
    return propertiesFor(m_clipName, m_facts, m_timelineValues);
}

QList<ClipProperty> ClipInfoStore::filteredProperties() const
{
    QList<ClipProperty> rows = properties();
    if (m_category == QLatin1String("All"))
        return rows;
    rows.removeIf([&](const ClipProperty& row) { return row.category != m_category; });
    return rows;
}

void ClipInfoStore::setSelectedCategory(const QString& category)
{
    if (m_category == category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void ClipInfoStore::setNotes(const QString& notes)
{
    if (m_notes == notes)
        return;
    m_notes = notes;
    Q_EMIT changed();
}

QString ClipInfoStore::copyText()
{
    const QList<ClipProperty> rows = filteredProperties();
    QStringList lines;
    for (const ClipProperty& row : rows)
        lines << row.label + QStringLiteral(": ") + row.value;
    qCDebug(lcClipInfo) << "Copy clip info (" << rows.size() << "properties)";
    m_status = QStringLiteral("Copied ") + CountText::of(rows.size(), u"property", u"properties");
    Q_EMIT changed();
    return lines.join(u'\n');
}

void ClipInfoStore::saveNotes()
{
    if (!m_assetID) {
        m_status = QStringLiteral("Notes are kept with a clip's media; this clip has none.");
        Q_EMIT changed();
        return;
    }
    if (m_notes.size() > kMaxNotesLength) {
        m_status = QStringLiteral("Notes can be at most %1.").arg(CountText::of(kMaxNotesLength, u"character"));
        Q_EMIT changed();
        return;
    }
    const QString id = *m_assetID;
    const std::optional<QString> notes = m_notes.isEmpty() ? std::nullopt : std::optional(m_notes);
    bool found = false;
    m_store.commitProjectChange([&](Project& project) {
        for (MediaAsset& asset : project.mediaAssets) {
            if (asset.id == id) {
                asset.assetNotes = notes;
                found = true;
                break;
            }
        }
    });
    m_status = found ? QStringLiteral("Notes saved") : QStringLiteral("The clip's media is no longer in the project.");
    Q_EMIT changed();
}

void ClipInfoStore::reload()
{
    const std::optional<Clip> clip = m_store.selectedClip();
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    QString name;
    std::optional<QString> assetID;
    QString path;
    QList<QString> values;
    QString notes;
    if (clip) {
        name = clip->name.isEmpty() ? QStringLiteral("Untitled Clip") : clip->name;
        const RationalFrameRate rate = RationalFrameRate::fromFramesPerSecond(timeline ? timeline->frameRate : 30.0);
        const auto tc = [&](qint64 frame) { return Timecode::format(frame, TimecodeFormat::hmsf, rate); };
        values = {tc(clip->durationFrames), tc(clip->timelineStartFrame),
                  tc(clip->timelineStartFrame + clip->durationFrames), tc(clip->sourceInFrame)};
        if (clip->assetId) {
            const QList<MediaAsset> assets = m_store.mediaAssets();
            for (const MediaAsset& asset : assets) {
                if (asset.id == *clip->assetId) {
                    assetID = asset.id;
                    path = asset.filePath;
                    notes = asset.assetNotes.value_or(QString());
                    break;
                }
            }
        }
    }
    const bool sameClip = name == m_clipName && assetID == m_assetID;
    const bool sameFile = path == m_filePath;
    m_clipName = name;
    m_timelineValues = values;
    if (!sameClip)
        m_notes = notes;
    m_assetID = assetID;
    if (!sameFile || !sameClip) {
        m_filePath = path;
        m_facts.reset();
        m_probe->cancel();
        m_loading = !path.isEmpty();
        if (m_loading)
            m_probe->start([path](JobContext&) { return MediaFileFacts::read(path); },
                           [this](const Probe& probe) {
                               m_loading = false;
                               if (probe)
                                   m_facts = *probe;
                               else
                                   m_status = QStringLiteral("The media file could not be read: ")
                                       + description(probe.error());
                               Q_EMIT changed();
                           });
    }
    Q_EMIT changed();
}

} // namespace oryn
