/*
 * Cuts pictures to a window held as fractions of the picture, for three kinds of effect record.
 * For the two that can follow a subject, analyse() samples face and salient boxes along the clip;
 * the kernel later fetches them under the node's type, subjectAt() turns them into one box for the
 * frame, window() places the cut round it and cut() copies the pixels. Without a usable subject
 * the window falls back to the static bias. The third record places its window from its own
 * numbers and needs no analysis. Nothing is remembered between frames, so a window depends only on
 * the values, the samples, the picture's shape and the clip frame.
 */
#include "Core/Engine/Picture/VerticalReframeNode.h"

#include "Core/Models/Timeline/Clip.h"
#include "Platform/Vision/SalientRegions.h"
#include "Platform/Vision/SubjectDetector.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace oryn::VerticalReframeNode {

namespace {

constexpr int kSmoothingRadius = 2; ///< samples on each side averaged with smooth tracking

// The fallback is for values that are not finite; finite ones are clamped. A zoom of 9 becomes 4,
// a NaN zoom becomes 1.
double within(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// The window's size before it is placed.
QSizeF windowSize(const ReframeSettings& s, double pictureAspect)
{
    const double a = std::isfinite(pictureAspect) && pictureAspect > 0 ? pictureAspect : 16.0 / 9.0;
    const double r = s.widthToHeightRatio();
    const double zoom = within(s.zoom, 1.0, 4.0, 1.0);
    // One side stays full and the other shrinks. A 9:16 target on a 16:9 picture gives 0.5625 /
    // 1.7778 ≈ 0.316 of the width at full height; a 16:9 target on a square picture gives full
    // width and 0.5625 of the height.
    const QSizeF base = r <= a ? QSizeF(r / a, 1.0) : QSizeF(1.0, a / r);
    return base / zoom;
}

// A start `at` for a span `size` of the unit line that keeps [low, high] inside
// where it fits, then the span inside the line.
double placed(double at, double size, double low, double high)
{
    // Starting no later than `low` and no earlier than `high - size` keeps both ends inside: a
    // span of 0.3 round [0.5, 0.7] may start from 0.4 to 0.5. The test also keeps the clamp's
    // bounds in order, which std::clamp requires.
    if (high - low <= size)
        at = std::clamp(at, high - size, low);
    // Staying inside the picture comes last and wins, so padding that reaches past the edge is
    // given up.
    return std::clamp(at, 0.0, std::max(0.0, 1.0 - size));
}

// A face goes before the salient region, sample by sample, so with both kinds of tracking on a
// clip can switch between them. With both off no sample counts and the window stays static.
std::optional<QRectF> subjectOf(const ReframeSettings& s, const ReframeSubjectSample& sample)
{
    if (s.trackFaces && sample.face)
        return sample.face;
    if (s.trackSaliency && sample.salient)
        return sample.salient;
    return std::nullopt;
}

QRectF mixed(const QRectF& a, const QRectF& b, double u)
{
    const auto at = [u](double p, double q) { return p + (q - p) * u; };
    return QRectF(at(a.x(), b.x()), at(a.y(), b.y()), at(a.width(), b.width()), at(a.height(), b.height()));
}

// The subject at `frame`: between the samples that found one, linear; held past
// the first and last; averaged over neighbouring samples with smooth tracking.
std::optional<QRectF> subjectAt(const ReframeSettings& s, const QList<ReframeSubjectSample>& samples, double frame)
{
    // Samples without a subject are left out, so a gap is bridged by the boxes on either side of
    // it. The samples must come in ascending clip frames, as analyse() makes them, for the binary
    // search below.
    QList<std::pair<qint64, QRectF>> found;
    for (const ReframeSubjectSample& sample : samples)
        if (const auto box = subjectOf(s, sample))
            found.append({sample.clipFrame, *box});
    if (found.isEmpty())
        return std::nullopt;
    if (s.smoothTracking && found.size() > 1) {
        // The averages go into a copy, so each one is taken from the raw boxes and not from boxes
        // already smoothed.
        QList<std::pair<qint64, QRectF>> smooth = found;
        for (qsizetype i = 0; i < found.size(); ++i) {
            double x = 0, y = 0, w = 0, h = 0;
            int n = 0;
            // The range shrinks at the ends and `n` counts what was really added: the first box is
            // averaged with up to two after it. Neighbours are counted among the samples that
            // found a subject, however far apart in time.
            for (qsizetype k = std::max<qsizetype>(0, i - kSmoothingRadius);
                 k <= std::min(found.size() - 1, i + kSmoothingRadius); ++k, ++n) {
                const QRectF& b = found[k].second;
                x += b.x(), y += b.y(), w += b.width(), h += b.height();
            }
            smooth[i].second = QRectF(x / n, y / n, w / n, h / n);
        }
        found = std::move(smooth);
    }
    // Finds the first sample strictly after `frame`, so a frame exactly on a sample takes that
    // sample's box.
    const auto after = std::upper_bound(found.begin(), found.end(), frame,
                                        [](double f, const auto& p) { return f < double(p.first); });
    if (after == found.begin())
        return found.front().second;
    if (after == found.end())
        return found.back().second;
    const auto& a = *(after - 1);
    const double span = double(after->first - a.first);
    // Between samples at frames 8 and 16, frame 10 lies a quarter of the way from the first box to
    // the second.
    return span > 0 ? mixed(a.second, after->second, (frame - double(a.first)) / span) : a.second;
}

ReframeSettings settingsOf(const EffectValues& values)
{
    const CodableValue stored = values.value(QStringLiteral("settingsJSON"));
    const QString* text = stored.asString();
    // Missing or unreadable text gives default settings, so the record still draws.
    ReframeSettings s =
        text ? ReframeSettings::fromJson(text->toUtf8()).value_or(ReframeSettings{}) : ReframeSettings{};
    // The inspector edits these two rows; they win over the stored document.
    const CodableValue aspect = values.value(QStringLiteral("aspect"));
    // An aspect that is not a known raw value leaves the document's aspect in place.
    if (const QString* raw = aspect.asString())
        s.aspect = enumFromRaw<TargetAspect>(QStringView(*raw)).value_or(s.aspect);
    if (const auto bias = values.value(QStringLiteral("horizontalBias")); bias.asDouble())
        s.horizontalBias = *bias.asDouble();
    return s;
}

// The part `window` (normalised) of `picture`, or the picture itself when that is all of it.
QImage cut(const QImage& picture, const QRectF& w)
{
    // Start and size are rounded separately and can overrun by a pixel. A 9:16 window hard right
    // on a 1920-wide picture starts at 1313 and is 608 wide, ending one past the edge; the
    // intersection trims it to 607. The minimum of 1 keeps a very thin window from rounding away.
    const QRect pixels = QRect(int(std::lround(w.x() * picture.width())), int(std::lround(w.y() * picture.height())),
                               std::max(1, int(std::lround(w.width() * picture.width()))),
                               std::max(1, int(std::lround(w.height() * picture.height()))))
                             .intersected(picture.rect());
    return pixels.isEmpty() || pixels == picture.rect() ? picture : picture.copy(pixels);
}

EffectParameterSchema textParameter(const char* key, const char* label)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = QString::fromLatin1(label);
    schema.kind = EffectParameterSchema::Kind::text;
    schema.defaultValue = QString();
    return schema;
}

EffectParameterSchema numberParameter(const char* key, const char* label, double fallback, double low, double high)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = QString::fromLatin1(label);
    schema.defaultValue = fallback;
    schema.minimum = low;
    schema.maximum = high;
    schema.keyframable = true;
    return schema;
}

/// The reframe a platform record asks for: its target aspect ("9:16", "1:1",
/// "4:5", "16:9"), following the subject when "subjectTracking" is "true".
std::optional<ReframeSettings> platformSettingsOf(const EffectValues& values)
{
    const CodableValue stored = values.value(QStringLiteral("targetAspect"));
    const QString* aspect = stored.asString();
    if (!aspect)
        return std::nullopt;
    ReframeSettings s;
    s.enabled = true;
    // Spaces round the text are tolerated; otherwise the spelling must match exactly, and an
    // unknown shape gives no settings, so the picture stays whole.
    const QString shape = aspect->trimmed();
    if (shape == u"9:16")
        s.aspect = TargetAspect::vertical916;
    else if (shape == u"1:1")
        s.aspect = TargetAspect::square11;
    else if (shape == u"4:5")
        s.aspect = TargetAspect::portrait45;
    else if (shape == u"16:9")
        s.aspect = TargetAspect::wide169;
    else
        return std::nullopt;
    const CodableValue tracking = values.value(QStringLiteral("subjectTracking"));
    const bool follows = tracking.asString() && *tracking.asString() == u"true";
    // Both flags go together: a face where one was found, else the salient region. Zoom, padding
    // and bias keep their defaults.
    s.trackFaces = follows;
    s.trackSaliency = follows;
    return s;
}

QVariant analyseClip(const Clip& clip, const std::function<QImage(qint64)>& frameAt)
{
    // The list type wrapped here must be the one followingKernel() unwraps, or the samples read as
    // empty.
    return QVariant::fromValue(analyse(clip.durationFrames, frameAt, *SubjectDetector::shared()));
}

// Crops each picture to the window its settings give, following the clip's subject
// samples; a picture whose settings read as off comes back as it is.
decltype(EffectNode::kernel) followingKernel(const QString& type,
                                             std::optional<ReframeSettings> (*settings)(const EffectValues&))
{
    // `type` is captured by value, as the kernel is called long after this function has returned.
    return [type, settings](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QImage picture = inputs.value(0);
        const std::optional<ReframeSettings> s = settings(values);
        if (picture.isNull() || !s)
            return picture;
        // Without a stored analysis this is an empty list and window() gives the static window.
        const auto samples = context.analyses.value(type).value<QList<ReframeSubjectSample>>();
        return cut(picture, window(*s, double(picture.width()) / picture.height(), samples, double(context.clipFrame)));
    };
}

} // namespace

QRectF smartWindow(double positionX, double positionY, double scale)
{
    const double zoom = std::isfinite(scale) ? std::clamp(scale, 1.0, 4.0) : 1.0;
    const double size = 1.0 / zoom;
    // At scale 2 an X of 480 puts the centre at 0.75 and the window from 0.5 to 1. An X of 960
    // gives the same window, since the clamp stops it at the edge. At scale 1 there is no room to
    // move and the position has no effect.
    const double cx = 0.5 + within(positionX, -960, 960, 0) / kSmartFrame.width();
    const double cy = 0.5 + within(positionY, -540, 540, 0) / kSmartFrame.height();
    return QRectF(std::clamp(cx - size / 2, 0.0, 1.0 - size), std::clamp(cy - size / 2, 0.0, 1.0 - size), size, size);
}

QRectF staticWindow(const ReframeSettings& settings, double pictureAspect)
{
    const QSizeF size = windowSize(settings, pictureAspect);
    // The bias shares out the space the window leaves free: 0 is hard left, 1 hard right. A 9:16
    // window on a 16:9 picture leaves about 0.684, so 0.5 starts it at 0.342. A side at full size
    // has no free space and ignores its bias.
    const double x = (1.0 - size.width()) * within(settings.horizontalBias, 0, 1, 0.5);
    const double y = (1.0 - size.height()) * within(settings.verticalBias, 0, 1, 0.4);
    return QRectF(QPointF(x, y), size);
}

QRectF window(const ReframeSettings& settings, double pictureAspect, const QList<ReframeSubjectSample>& samples,
              double clipFrame)
{
    const auto subject = subjectAt(settings, samples, clipFrame);
    if (!subject)
        return staticWindow(settings, pictureAspect);
    const QSizeF size = windowSize(settings, pictureAspect);
    // Despite its name this is a fraction of the picture, not of the window: 0.05 adds a twentieth
    // of its width or height on each side.
    const double pad = within(settings.paddingPercent, 0, 0.5, 0.05);
    const double vbias = within(settings.verticalBias, 0, 1, 0.4);
    const QPointF c = subject->center();
    const double x = placed(c.x() - size.width() / 2, size.width(), subject->left() - pad, subject->right() + pad);
    // Puts the subject's centre `vbias` of the way down the window. With a height of 0.5, a bias
    // of 0.4 and a centre at 0.5, the window starts at 0.3, before the padding and the picture's
    // edges are applied.
    const double y =
        placed(c.y() - size.height() * vbias, size.height(), subject->top() - pad, subject->bottom() + pad);
    return QRectF(QPointF(x, y), size);
}

QList<ReframeSubjectSample> analyse(qint64 durationFrames, const std::function<QImage(qint64)>& frameAt,
                                    const SubjectDetector& detector)
{
    QList<ReframeSubjectSample> samples;
    if (durationFrames <= 0)
        return samples;
    // Rounds up, so the count stays within kMaxSamples: 960 frames keep the step of 8 and give 120
    // samples, 1000 frames take a step of 9 and give 112.
    const qint64 step = std::max(kSampleStep, (durationFrames + kMaxSamples - 1) / kMaxSamples);
    for (qint64 f = 0; f < durationFrames; f += step) {
        ReframeSubjectSample sample;
        sample.clipFrame = f;
        const QImage picture = frameAt(f);
        if (!picture.isNull()) {
            // Only shrinks, to keep detection cheap on large pictures. window() reads the boxes as
            // fractions of the picture, so they must not be in pixels of this small copy.
            const QImage small = picture.width() > 320 || picture.height() > 320
                ? picture.scaled(320, 320, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : picture;
            const SubjectDetection found = detector.detect(small, SubjectDetector::faces);
            if (!found.faces.isEmpty())
                sample.face = found.faces.front().box;
            // Looked for even when a face was found, because the choice between them is made later
            // from the record's settings.
            const QList<QRectF> regions = SalientRegions::find(small);
            if (!regions.isEmpty())
                sample.salient = regions.front();
        }
        // Appended even when nothing was found; subjectAt() passes over such samples.
        samples.append(sample);
    }
    return samples;
}

EffectNode node()
{
    EffectNode node;
    // Set before followingKernel() copies it below: the kernel looks up its samples under this
    // name.
    node.type = kType.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.cutsPicture = true;
    EffectParameterSchema document;
    document.key = QStringLiteral("settingsJSON");
    document.label = QStringLiteral("Reframe Settings");
    document.kind = EffectParameterSchema::Kind::text;
    document.defaultValue = QString();
    EffectParameterSchema aspect;
    aspect.key = QStringLiteral("aspect");
    aspect.label = QStringLiteral("Aspect");
    aspect.kind = EffectParameterSchema::Kind::choice;
    // The choices are the enum's raw values, the same strings settingsOf() parses back.
    for (const auto& c : EnumTraits<TargetAspect>::cases)
        aspect.choices.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    aspect.defaultValue = rawValue(TargetAspect::vertical916);
    EffectParameterSchema bias;
    bias.key = QStringLiteral("horizontalBias");
    bias.label = QStringLiteral("Horizontal Position");
    bias.defaultValue = 0.5;
    node.parameters = {document, aspect, bias};
    node.analyse = analyseClip;
    node.kernel = followingKernel(node.type, [](const EffectValues& values) -> std::optional<ReframeSettings> {
        const ReframeSettings s = settingsOf(values);
        // No settings means no cut: the kernel then hands the picture through.
        return s.enabled ? std::optional(s) : std::nullopt;
    });
    return node;
}

EffectNode platformNode()
{
    EffectNode node;
    node.type = EffectTypeName::platformReframe.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.cutsPicture = true;
    node.parameters = {textParameter("targetAspect", "Target Aspect"), textParameter("platform", "Platform"),
                       textParameter("subjectTracking", "Subject Tracking")};
    // The analysis is cached by clip and media, not by the record's settings, so it
    // is made whether or not this record follows the subject.
    node.analyse = analyseClip;
    node.kernel = followingKernel(node.type, platformSettingsOf);
    return node;
}

EffectNode smartNode()
{
    EffectNode node;
    node.type = EffectTypeName::smartReframe.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.cutsPicture = true;
    // The position limits repeat those smartWindow() clamps to, so change them together. A scale
    // below 1 is accepted here but acts as 1 there.
    node.parameters = {numberParameter("positionX", "Subject X", 0, -960, 960),
                       numberParameter("positionY", "Subject Y", 0, -540, 540),
                       numberParameter("scale", "Zoom", 1, 0, 4)};
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        const QImage picture = inputs.value(0);
        if (picture.isNull())
            return picture;
        // A missing or non-numeric value takes its fallback; with all three missing the window is
        // the whole picture.
        const auto number = [&](const char* key, double fallback) {
            const CodableValue v = values.value(QString::fromLatin1(key));
            return v.asDouble() ? *v.asDouble() : fallback;
        };
        return cut(picture, smartWindow(number("positionX", 0), number("positionY", 0), number("scale", 1)));
    };
    return node;
}

} // namespace oryn::VerticalReframeNode
