#pragma once

#include "Core/Models/Timeline/AuditionGroup.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/NLEClipType.h"
#include "Core/Models/Timeline/SpeedKeyframe.h"
#include "Export/InterchangeSeconds.h"
#include "Export/InterchangeTime.h"
#include "Export/TimelineXMLImporter.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QXmlStreamAttributes>

#include <optional>

namespace oryn {
class SafeXmlReader;
}

namespace oryn {

/// The reader's state machine; use `TimelineXMLImporter::importXML`.
///
/// Every sequence of the document (each project's, and each compound clip's in
/// the resources) is assembled on its own. While a sequence is read, a stack of
/// scopes follows the open spines and clip elements. Each scope knows how its
/// local time maps onto the sequence's timeline: a child at local time t sits at
/// `base + (t - localStart)`. For the primary spine that is `t - tcStart`; for a
/// clip it is the clip's place plus `t - start`; for a secondary storyline it is
/// the storyline's place in its anchor clip plus `t`. Times stay exact fractions
/// of seconds through the whole chain and become frames once, at the sequence's
/// rate, so no position drifts by a frame.
///
/// Clip elements that only group others (`clip`, `sync-clip`, the active pick of
/// an `audition`) make no clip of their own: their contents take their place,
/// cut to the range the group shows. A `ref-clip` becomes a compound clip whose
/// timeline is the one built from its `media`.
///
/// One instance per document; `parse()` is called once.
///
/// Bounds: every piece of work is linear in the document (text split into many
/// pieces is appended in place), and the timelines built from it are bounded too:
/// a document with more than kMaxElements elements or kMaxTimelineItems clips and
/// markers is refused, since each such item costs far more memory than its few
/// bytes of XML.
class TimelineXMLParser {
public:
    static constexpr qsizetype kMaxElements = 1'000'000;
    static constexpr qsizetype kMaxTimelineItems = 100'000;
    /// Kinds of element named one by one in the "not read" message; the rest are counted.
    static constexpr qsizetype kMaxNamedUnread = 12;

    /// `documentFolder` is where the document lies: relative media sources are
    /// found there (empty: they are not resolved).
    explicit TimelineXMLParser(QByteArray data, QString documentFolder = {});

    std::expected<TimelineXMLImporter::ImportResult, TimelineXMLImportError> parse();

private:
    using Seconds = InterchangeSeconds;

    struct FormatResource {
        QString id;
        QString name;
        InterchangeRate rate;
        qint64 width = 1920;
        qint64 height = 1080;
    };

    struct AssetResource {
        QString id;
        QString name;
        QString src;
        Seconds start;
        Seconds duration;
        bool hasVideo = false;
        bool hasAudio = false;
        /// Its format resource's id, when it names one.
        QString format;
    };

    /// A `media` resource whose sequence has been read: the compound timeline.
    struct CompoundResource {
        QString timelineId;
        QString name;
        Seconds tcStart;
    };

    /// A finished clip of the open sequence, by list and index.
    struct ClipRef {
        bool connected = false;
        qsizetype index = -1;
    };

    struct ClipBuilder {
        QString id;
        std::optional<QString> assetId;
        NLEClipType type = NLEClipType::video;
        QString name = QStringLiteral("Clip");
        qint64 timelineStart = 0;
        qint64 duration = 0;
        qint64 sourceIn = 0;
        qint64 sourceOut = 0;
        std::optional<QString> semanticRole;
        /// A caption's role as the file gives it ("iTT?captionFormat=ITT.en").
        std::optional<QString> subrole;
        qint64 layerIndex = 0;
        QList<QString> keywords;
        /// Text directly in a title's "text" or "param", and text in its styled runs;
        /// the direct text wins when there is any.
        std::optional<QString> titleText;
        std::optional<QString> styledText;
        bool isGap = false;
        bool isConnected = false;
        bool disabled = false;
        std::optional<QString> parentClipId;
        std::optional<QString> compoundTimelineId;
        std::optional<QString> auditionGroupId;
        /// A storyline item of its spine (or of the group it stands in for), so a
        /// transition after it belongs to it.
        bool storylineItem = false;
        Seconds end;
        /// Its own sound is carried by another clip, or it plays none ("video" only).
        bool soundApart = false;
        // Retiming: the local range shown, where the media's time starts, and the
        // speed its container runs at; `speed`, `reversed` and the keyframes as read.
        Seconds localStart;
        Seconds localDuration;
        Seconds origin;
        double containerSpeed = 1;
        std::optional<double> speed;
        std::optional<bool> reversed;
        QList<SpeedKeyframe> speedKeyframes;

        ClipBuilder();
        Clip build() const;
    };

    /// An open spine or clip element.
    struct Scope {
        enum class Kind { spine, clip, group, audition };
        Kind kind = Kind::spine;
        /// Timeline place of local time `localStart`.
        Seconds base;
        Seconds localStart;
        qint64 lane = 0;
        bool primary = true;
        /// The primary-storyline clip that items connected here hang on.
        std::optional<QString> anchorId;
        bool disabled = false;
        /// Contents are cut to [visibleStart, visibleEnd) when set.
        bool cropped = false;
        Seconds visibleStart;
        Seconds visibleEnd;
        /// A container's local time at its end (its start is `localStart`).
        Seconds localEnd;
        /// Timeline seconds per local second (first ÷ second) inside a retimed
        /// container; none for one to one.
        std::optional<std::pair<Seconds, Seconds>> scale;
        /// `srcEnable`: only the sound, or only the picture, of what is inside is used.
        bool soundOnly = false;
        bool pictureOnly = false;
        /// Index into m_clipBuilders of a clip scope's builder.
        qsizetype builder = -1;
        /// A storyline item of its parent (a group standing in the parent's storyline);
        /// a connected group's contents never stand for what it hangs on.
        bool storylineItem = false;
        /// A clip element wholly outside what its container shows: it places nothing
        /// of its own, but what hangs on it is read and cut to the container's range.
        bool hidden = false;
        // Groups: the name their contents take, the clip standing in for them.
        std::optional<QString> groupName;
        std::optional<ClipRef> content;
        std::optional<QString> contentId;
        /// A spine that is a group's own storyline, standing where the group stands.
        bool groupStoryline = false;
        // Spines and groups: the last storyline item, for a transition after it.
        std::optional<ClipRef> lastItem;
        Seconds lastItemEnd;
        // Auditions: where the pick goes, the group, the alternates' assets.
        std::optional<Seconds> pickPlace;
        bool pickTaken = false;
        QString auditionGroupId;
        QList<QString> alternates;
    };

    /// The sequence being read and what was placed in it.
    struct SequenceBuilder {
        QString timelineId;
        QString name;
        std::optional<QString> mediaId;
        InterchangeRate rate;
        qint64 width = 1920;
        qint64 height = 1080;
        Seconds tcStart;
        qint64 durationFrames = 0;
        QList<Clip> primary;
        QList<Clip> connected;
        QList<Marker> markers;
        QList<AuditionGroup> auditions;
    };

    /// Reads every token of the document, raising the reader's error at the first
    /// bound it passes.
    void readDocument(SafeXmlReader& xml);
    /// Whether the element `name` starting now stays within the document's bounds
    /// (depth, elements, clips and markers); raises the reader's error if not.
    bool admitsElement(SafeXmlReader& xml, QStringView name);
    /// The timelines, assets and notes read, once the whole document has been.
    TimelineXMLImporter::ImportResult finishDocument();
    void startElement(const QString& name, const QXmlStreamAttributes& attributes);
    void endElement(const QString& name);
    void characters(QStringView text);

    void readFormat(const QXmlStreamAttributes& attributes);
    void readAsset(const QXmlStreamAttributes& attributes);
    void readMediaRepresentation(const QXmlStreamAttributes& attributes);
    void startSequence(const QXmlStreamAttributes& attributes);
    void startMedia(const QString& name, const QXmlStreamAttributes& attributes);
    void openSequence(const QString& name, const QXmlStreamAttributes& attributes);
    void startStory(const QString& name, const QXmlStreamAttributes& attributes);
    void readAudioRoleSource(const QString& name, const QXmlStreamAttributes& attributes);
    void readConformRate(const QString& name, const QXmlStreamAttributes& attributes);
    void startTimeMap(const QString& name);
    void startTimePoint(const QString& name, const QXmlStreamAttributes& attributes);
    void finishSequence();
    void ensureSequence();
    void startSpine(const QXmlStreamAttributes& attributes);
    void startStoryElement(const QString& element, const QXmlStreamAttributes& attributes);
    /// Where a story element goes and what it hangs on.
    struct StoryPlace {
        bool storylineItem = false;
        bool primary = false;
        qint64 layer = 0;
        std::optional<QString> anchor;
        bool cropped = false;
        bool disabled = false;
        std::optional<QString> groupName;
        bool parentIsGroup = false;
    };
    /// A story element's place on the timeline and its own local time.
    struct StoryTime {
        Seconds position;
        /// In the element's own time.
        Seconds duration;
        /// On the timeline.
        Seconds span;
        Seconds start;
        bool soundOnly = false;
        bool pictureOnly = false;
        /// Wholly outside the group that crops it: the times are the uncut ones.
        bool outside = false;
    };
    StoryPlace storyPlace(const Scope& parent, std::optional<qint64> lane,
                          const QXmlStreamAttributes& attributes) const;
    /// `outside` is set when the element falls wholly outside the group that crops it.
    StoryTime storyTime(const QString& element, const QXmlStreamAttributes& attributes, const Scope& parent,
                        bool cropped, const AssetResource* asset);
    void openStoryGroup(const QString& element, const QXmlStreamAttributes& attributes, const Scope& parent,
                        const StoryPlace& at, const StoryTime& t);
    ClipBuilder storyClipBuilder(const QString& element, const Scope& parent, const StoryPlace& at, const StoryTime& t);
    /// Fills in what the element's kind says; false when it cannot be read.
    bool describeStoryClip(ClipBuilder& builder, const QString& element, const QXmlStreamAttributes& attributes,
                           const Scope& parent, const StoryPlace& at, const StoryTime& t, std::optional<qint64> lane,
                           const QString& ref, const AssetResource* asset);
    void describeMediaClip(ClipBuilder& builder, const QString& element, const QXmlStreamAttributes& attributes,
                           const Scope& parent, const StoryPlace& at, const StoryTime& t, const QString& ref,
                           const AssetResource* asset);
    void openClipScope(ClipBuilder builder, const QString& element, const Scope& parent, const StoryPlace& at,
                       const StoryTime& t);
    /// Opens a clip element outside what its container shows (see Scope::hidden).
    void openHiddenScope(const Scope& parent, const StoryPlace& at, const StoryTime& t);
    /// Whether a walk outward from a storyline item goes on past `scope`: through a
    /// group's own storyline and groups standing in their parent's storyline.
    static bool standsInOuterStoryline(const Scope& scope);
    /// Hangs what was connected to a hidden element on the primary clip it plays over.
    void anchorOnShownClips(SequenceBuilder& sequence) const;
    void readTransition(const QXmlStreamAttributes& attributes);
    void finishScope();
    void finishClip(qsizetype builderIndex);
    void finishAudition(const Scope& scope);
    void addMarker(const QString& element, const QXmlStreamAttributes& attributes);
    void addKeywords(const QString& element, const QXmlStreamAttributes& attributes);
    void addTimePoint(const QXmlStreamAttributes& attributes);
    /// Applies the time map just read to the clip or container it is in.
    void finishTimeMap();
    void retimeClip(ClipBuilder& builder);
    void retimeContainer(Scope& scope);
    /// The value of the time map just read at local time `t`.
    std::optional<Seconds> mappedTime(const Seconds& t) const;
    /// Opens the sequence of clips kept outside any project (see m_browser).
    void startBrowserClip(const QXmlStreamAttributes& attributes);
    void finishBrowserClip();
    void ensureAsset(const QString& assetId);

    /// Skips the element just opened and everything in it; when `report` is set it
    /// counts toward the "not read" message.
    void skipElement(const QString& name, bool report);
    void noteUnread(const QString& what);

    Scope sequenceScope() const;
    const Scope& innermostScope() const;
    Clip* clipAt(const ClipRef& ref);
    /// The timeline place of local time `local` in `scope`.
    Seconds place(const Scope& scope, const Seconds& local, QStringView element);
    Seconds sum(const Seconds& a, const Seconds& b, QStringView element);
    /// `local` seconds of `scope` as timeline seconds, or (`inverse`) the reverse.
    Seconds scaled(const Scope& scope, const Seconds& local, bool inverse, QStringView element);
    Seconds difference(const Seconds& a, const Seconds& b, QStringView element);
    /// A time attribute; a missing one is "0s" (or `fallback`).
    Seconds time(const QXmlStreamAttributes& attributes, QStringView attribute, QStringView element,
                 const Seconds& fallback = {});
    /// A time attribute as frames at the current rate; a missing one is "0s".
    qint64 frames(const QXmlStreamAttributes& attributes, QStringView attribute, QStringView element);
    qint64 framesOf(const Seconds& seconds) const;
    /// A time that lies within 1/kFrameSnapParts of a frame of a whole frame at the
    /// current rate is that frame, in whatever form it is written: "0.99999999s"
    /// and "999999999/1000000000s" at 30 fps are frame 30, as their writer rounded
    /// them, so sums of such times stay on frames. Other times are kept exact.
    Seconds onWrittenFrame(const Seconds& exact) const;
    static constexpr qint64 kFrameSnapParts = 10'000;
    /// A timeline position: never before frame 0.
    qint64 timelinePosition(qint64 frames, QStringView element);
    void warn(const QString& warning);
    Timeline buildTimeline(const SequenceBuilder& sequence) const;
    QString notReadMessage() const;

    static QString normalizeRole(const QString& role);
    /// The name of the innermost container (a clip or group) being read; empty outside one.
    QString containerName() const;
    static MarkerKind parseMarkerKind(const std::optional<QString>& completed, const std::optional<QString>& note);

    struct TimePoint {
        Seconds time;
        Seconds value;
        bool linear = true;
    };

    QByteArray m_data;
    QString m_documentFolder;
    /// The points of the "timeMap" being read; set while inside one.
    std::optional<QList<TimePoint>> m_timeMap;
    /// Clips kept in a library or event, or at the document's top level, outside
    /// any project: laid end to end on a sequence of their own, which becomes the
    /// timeline when the document has no project.
    std::optional<SequenceBuilder> m_browser;
    Seconds m_browserEnd;
    qsizetype m_browserClips = 0;
    bool m_inBrowserClip = false;
    Seconds m_browserPendingEnd;
    /// The "sync-source" being read: its source and the roles it switches on and off
    /// ("*" for a role source that names none).
    std::optional<QString> m_syncSource;
    QSet<QString> m_syncRolesOn;
    QSet<QString> m_syncRolesOff;
    QString m_note;
    QStringList m_warnings;
    qsizetype m_droppedWarnings = 0;
    QHash<QString, FormatResource> m_formats;
    QHash<QString, AssetResource> m_assetResources;
    QHash<QString, CompoundResource> m_compounds;
    QList<MediaAsset> m_parsedAssets;
    QSet<QString> m_parsedAssetIds;
    QList<Timeline> m_timelines;
    QMap<QString, Timeline> m_compoundTimelines;
    std::optional<SequenceBuilder> m_sequence;
    /// The sequence was opened by content outside any "sequence" element.
    bool m_implicitSequence = false;
    QString m_lastName = QStringLiteral("Imported Timeline");
    std::optional<QString> m_projectName;
    /// The open "media" resource: id and name.
    std::optional<std::pair<QString, QString>> m_openMedia;
    InterchangeRate m_rate;
    QStringList m_elementStack;
    QList<Scope> m_scopes;
    QList<ClipBuilder> m_clipBuilders;
    /// The "asset" element being read, for its "media-rep" children.
    std::optional<QString> m_openAssetId;
    /// Depth inside an element being skipped; 0 when reading.
    qsizetype m_skipDepth = 0;
    /// The group being skipped for lying outside what its container shows (its
    /// element and the container's name), so what hangs on it is named too.
    std::optional<std::pair<QString, QString>> m_droppedGroup;
    /// Anchors of hidden elements (see Scope::hidden), replaced when the sequence ends.
    QSet<QString> m_hiddenAnchors;
    QMap<QString, qint64> m_unread;
    qint64 m_unreadOther = 0;
    qsizetype m_elementCount = 0;
    qsizetype m_itemCount = 0;
};

} // namespace oryn
