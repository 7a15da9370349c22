/*
 * Bounces a timeline's audio to disk: the full mix, separate stems, or both, with optional
 * loudness normalisation, and offers measurements of the same audio without writing files. A run
 * turns the request into mix settings, then into a list of passes, and renders each pass block by
 * block through a rate converter into an encoder. The measuring functions use the same block loop,
 * or a variant that also reads the buses, and feed a loudness meter instead. No state outlives a
 * call: each pass or measurement builds its mix from the request, and the request has to stay
 * alive while that happens. Errors carry a flag that tells a cancelled run from a failed one.
 */
#include "Core/Engine/Audio/AudioMixdown.h"

#include "Core/Engine/Audio/MixLoudnessMeter.h"
#include "Core/Engine/Project/ExportPartialRecord.h"
#include "Core/Engine/SafeFileName.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/PartialFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <soxr.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace oryn::AudioMixdown {

namespace {

// Frames rendered per step. It also sets how often cancellation is noticed and progress reported:
// 4096 frames at 48 kHz is about 85 ms of audio.
constexpr int kBlock = 4096;

// soxr_t is itself a pointer type, so the owning unique_ptr is declared on the pointed-to type and
// needs this deleter to release the resampler through the library.
struct SoxrDeleter {
    void operator()(soxr_t s) const { soxr_delete(s); }
};

// 48 kHz mix -> the file's rate, streaming; passes through at 48 kHz.
class RateConverter {
public:
    RateConverter(int channels, int rate)
        : m_channels(channels)
    {
        // With equal rates no resampler is created. An empty m_soxr is what convert() and
        // converts() test to choose the pass-through path.
        if (rate == TimelineAudioMix::kSampleRate)
            return;
        soxr_error_t error = nullptr;
        // Interleaved 32-bit float on both sides, the layout the mix renders into and the sinks
        // receive, so no sample format conversion is needed around the resampler.
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
        m_soxr.reset(
            soxr_create(TimelineAudioMix::kSampleRate, rate, unsigned(channels), &error, &io, &quality, nullptr));
        m_ratio = double(rate) / TimelineAudioMix::kSampleRate;
    }

    /// Converted frames of `frames` input frames (null input: the end, flushed); at
    /// the mix's own rate the input itself, not a copy of it.
    const float* convert(const float* in, int frames, int& outFrames)
    {
        // The returned pointer is the caller's own block here, so it holds only as long as that
        // block is left alone. A null input has nothing to flush and reports 0 frames.
        if (!m_soxr) {
            outFrames = in ? frames : 0;
            return in;
        }
        // The extra 1024 frames leave room for output the resampler held back from earlier blocks.
        // For 4096 frames at 44.1 kHz the ratio is 0.91875, giving 3764 + 1024 = 4788 frames. On a
        // flush, where frames is 0, the room is just the 1024, which is why the caller flushes in
        // a loop.
        const size_t capacity = size_t(std::ceil(frames * m_ratio)) + 1024;
        m_out.resize(capacity * size_t(m_channels));
        size_t used = 0, made = 0;
        // A null input tells soxr that the stream has ended, after which it hands out the frames
        // it still holds. No more audio may be fed to this converter after that.
        soxr_process(m_soxr.get(), in, in ? size_t(frames) : 0, &used, m_out.data(), capacity, &made);
        outFrames = int(made);
        return m_out.data();
    }
    bool converts() const { return m_soxr != nullptr; }

private:
    int m_channels;
    // Output frames per input frame, used only to size the buffer.
    double m_ratio = 1;
    std::unique_ptr<std::remove_pointer_t<soxr_t>, SoxrDeleter> m_soxr;
    // Reused from call to call, so a converted block must be consumed before the next convert().
    std::vector<float> m_out;
};

// One render to one file. The settings are a full copy, so a pass can change its roles or gain
// without touching the others.
struct Pass {
    TimelineAudioMixSettings settings;
    QString file; ///< empty: measure only
};

// Turns the stem rows into settings shared by the full mix and the stems: level and pan become
// trims on the stem's roles, while mute and solo become a restriction on which roles sound. The
// full-mix row is left out of both; its level is applied in passesOf().
TimelineAudioMixSettings baseSettings(const AudioMixdownRequest& request)
{
    TimelineAudioMixSettings s;
    s.purpose = TimelineAudioMixSettings::Purpose::render;
    s.layout = request.layout;
    // Solo is decided over all rows before the loop, because one soloed stem silences stems listed
    // ahead of it as well as after it.
    const bool anySolo = std::any_of(request.stems.begin(), request.stems.end(), [](const AudioMixdownStem& stem) {
        return stem.isSoloed && stem.stemType != StemType::fullMix;
    });
    QSet<QString> silenced;
    for (const AudioMixdownStem& stem : request.stems) {
        if (stem.stemType == StemType::fullMix)
            continue;
        // Mute wins over solo: a stem that is both muted and soloed is silent, and its solo still
        // silences the others.
        const bool heard = !stem.isMuted && (!anySolo || stem.isSoloed);
        for (const QString& role : rolesOf(stem.stemType)) {
            s.roleTrims.insert(role, {stem.levelDB, stem.pan});
            if (!heard)
                silenced.insert(role);
        }
    }
    // With nothing silenced, onlyRoles stays unset. That differs from an empty set, which is what
    // results when the clips' roles are all silenced.
    if (!silenced.isEmpty()) {
        // Everything but the silenced stems' roles: clips of other roles stay.
        // Clips inside nested timelines sound on their own roles.
        QSet<QString> roles;
        QList<const Timeline*> timelines{&request.timeline};
        for (const Timeline& nested : request.nested)
            timelines.append(&nested);
        for (const Timeline* timeline : timelines) {
            // Roles are lowercased to match the spelling in rolesOf(); otherwise a clip marked
            // "Dialogue" would survive the subtraction below when dialogue is muted.
            for (const Clip& c : timeline->primaryStoryline)
                roles.insert(c.details().audio.role.toLower());
            for (const Clip& c : timeline->connectedClips)
                roles.insert(c.details().audio.role.toLower());
        }
        // Clips with the roles "dialogue", "music" and "birds" and a muted dialogue stem give
        // {"music", "birds"}: "birds" belongs to no stem and is kept.
        s.onlyRoles = roles - silenced;
    }
    return s;
}

// Puts a stem beside the full mix under a related name. Only the last extension is split off, so
// "Film.v2.wav" becomes "Film.v2_" plus the stem's name without spaces plus ".wav".
QString stemPath(const QString& destination, StemType stem)
{
    const QFileInfo info(destination);
    QString name = rawValue(stem);
    name.replace(QLatin1Char(' '), QString());
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('_') + name + QLatin1Char('.') + info.suffix());
}

/// The stems a run writes: enabled, not muted, and soloed when any is.
QList<StemType> writtenStems(const AudioMixdownRequest& request)
{
    QList<StemType> out;
    if (!request.exportStems)
        return out;
    // A solo counts here even on a row that is disabled or muted, so the other stems are then left
    // out too. Solo on the full-mix row has no effect on stems.
    const bool anySolo = std::any_of(request.stems.begin(), request.stems.end(), [](const AudioMixdownStem& s) {
        return s.isSoloed && s.stemType != StemType::fullMix;
    });
    for (const AudioMixdownStem& stem : request.stems) {
        if (stem.stemType == StemType::fullMix || !stem.isEnabled || stem.isMuted || (anySolo && !stem.isSoloed))
            continue;
        out.append(stem.stemType);
    }
    return out;
}

/// The name of a clip that plays the asset `assetID`, for a message.
QString clipPlaying(const AudioMixdownRequest& request, const QString& assetID, const QString& file)
{
    // Only the request's own timeline is searched, and clips with blank names are passed over. An
    // asset used solely inside a nested timeline therefore falls through to its file name.
    for (const ClipList* clips : {&request.timeline.primaryStoryline, &request.timeline.connectedClips})
        for (const Clip& clip : *clips)
            if (clip.assetId == assetID && !clip.name.trimmed().isEmpty())
                return clip.name;
    return QFileInfo(file).fileName();
}

// Single place where a request becomes a mix, so passes and measurements differ only in their
// settings. The input points at the request's timeline and post instead of holding copies. A mix
// that cannot be made is reported as a failure, not as a cancellation.
std::expected<std::unique_ptr<TimelineAudioMix>, Error> makeMix(const AudioMixdownRequest& request,
                                                                TimelineAudioMixSettings settings)
{
    TimelineAudioMix::Input input;
    input.timeline = &request.timeline;
    input.nested = request.nested;
    input.assetPaths = request.assetPaths;
    input.assetFrames = request.assetFrames;
    input.post = &request.post;
    input.settings = std::move(settings);
    input.sources = request.sources;
    auto mix = TimelineAudioMix::make(std::move(input));
    if (!mix)
        return std::unexpected(Error{false, mix.error().description()});
    return std::move(*mix);
}

// Renders one pass; `sink` takes converted blocks. `done`/`total` drive progress.
std::expected<void, Error> renderPass(TimelineAudioMix& mix, qint64 start, qint64 length, int rate,
                                      const std::function<std::expected<void, QString>(const float*, int)>& sink,
                                      const std::function<void(double)>& progress, const std::atomic<bool>& cancel,
                                      double base, double share)
{
    const int channels = mix.channelCount();
    RateConverter converter(channels, rate);
    std::vector<float> block(size_t(kBlock) * size_t(channels));
    // The last block is cut to what remains: a length of 10000 renders 4096, 4096 and 1808 frames.
    // A length of zero or less renders nothing, so the division in the progress line is never
    // reached with it.
    for (qint64 at = 0; at < length; at += kBlock) {
        if (cancel.load())
            return std::unexpected(Error{true, QStringLiteral("The mixdown was cancelled.")});
        const int n = int(std::min<qint64>(kBlock, length - at));
        mix.render(start + at, n, block.data());
        int made = 0;
        const float* out = converter.convert(block.data(), n, made);
        // A resampler may return no frames for a block while it fills its filter, so an empty
        // result is normal and is not passed to the sink.
        if (made > 0) {
            if (auto r = sink(out, made); !r)
                return std::unexpected(Error{false, r.error()});
        }
        // Maps this pass onto its slice of the whole job. With base 0.25 and share 0.25, a pass
        // that is half done reports 0.375.
        if (progress)
            progress(base + share * double(at + n) / double(length));
    }
    // The converter holds the last few milliseconds back until told the input ended.
    for (int made = 1; converter.converts() && made > 0;) {
        const float* out = converter.convert(nullptr, 0, made);
        if (made > 0) {
            if (auto r = sink(out, made); !r)
                return std::unexpected(Error{false, r.error()});
        }
    }
    return {};
}

// The samples a run bounces: the request's stretch, else to the mix's end.
qint64 stretchLength(const AudioMixdownRequest& request, const TimelineAudioMix& mix)
{
    if (request.lengthSamples)
        return *request.lengthSamples;
    return mix.frameCount() - std::max<qint64>(0, request.startSample);
}

} // namespace

// Gain in dB that brings the measured mix to the target without pushing its true peak over the
// ceiling. For −23 LUFS, a target of −14, a true peak of −3 dBFS and a ceiling of −1, loudness
// asks for +9 dB but the peak allows +2, so the result is 2. The ceiling limits reductions as
// well: the lower gain wins.
double normalisingGainDB(const LoudnessMeasurement& measured, double targetLUFS, const AudioPostModel& post)
{
    // Written as a negated comparison so that NaN, as well as silence at or below −70 LUFS, ends
    // in no gain.
    if (!(measured.integratedLUFS > -70) || !std::isfinite(targetLUFS))
        return 0.0;
    // The limiter's ceiling counts only when it is enabled and finite, and is capped at 0 dBFS.
    // Otherwise full scale is the limit.
    const double ceiling = post.masterBus.limiterEnabled && std::isfinite(post.masterBus.limiterCeiling)
        ? std::min(post.masterBus.limiterCeiling, 0.0)
        : 0.0;
    double gain = targetLUFS - measured.integratedLUFS;
    // At −120 dBFS or below there is no meaningful peak to protect, so loudness alone decides.
    if (measured.truePeakDBFS > -120)
        gain = std::min(gain, ceiling - measured.truePeakDBFS);
    return std::isfinite(gain) ? gain : 0.0;
}

// Measures the request's stretch with the stem trims, mutes and solos in force, but without the
// full-mix row's level. Metering at the mix's own rate means no resampling takes place.
std::expected<LoudnessMeasurement, Error> measureFullMix(const AudioMixdownRequest& request,
                                                         const std::atomic<bool>& cancel)
{
    auto mix = makeMix(request, baseSettings(request));
    if (!mix)
        return std::unexpected(mix.error());
    MixLoudnessMeter meter((*mix)->channelCount(), TimelineAudioMix::kSampleRate);
    auto measured = renderPass(
        **mix, request.startSample, stretchLength(request, **mix), TimelineAudioMix::kSampleRate,
        [&](const float* data, int frames) -> std::expected<void, QString> {
            meter.add(data, frames);
            return {};
        },
        {}, cancel, 0.0, 1.0);
    if (!measured)
        return std::unexpected(measured.error());
    return meter.measurement();
}

// Role names are lowercase, and baseSettings() relies on that. Some stems cover two spellings,
// such as "effects" and "sfx". The full mix yields an empty set, so callers handle it before
// asking.
QSet<QString> rolesOf(StemType stem)
{
    switch (stem) {
    case StemType::dialogue: return {QStringLiteral("dialogue")};
    case StemType::music: return {QStringLiteral("music")};
    case StemType::sfx: return {QStringLiteral("effects"), QStringLiteral("sfx")};
    case StemType::ambience: return {QStringLiteral("ambience")};
    case StemType::voiceover: return {QStringLiteral("narration"), QStringLiteral("voiceover")};
    case StemType::room: return {QStringLiteral("room tone")};
    case StemType::fullMix: break;
    }
    return {};
}

QStringList stemFiles(const AudioMixdownRequest& request)
{
    QStringList files;
    for (const StemType stem : writtenStems(request))
        files.append(stemPath(request.destination, stem));
    return files;
}

// The same files, in the same order, as the passes run() makes. A change to passesOf() must be
// mirrored here, because sourceClash() checks this list.
QStringList outputFiles(const AudioMixdownRequest& request)
{
    QStringList files;
    if (request.exportFullMix)
        files.append(request.destination);
    files.append(stemFiles(request));
    return files;
}

// Finds an output that is also a source of the timeline. Each pass ends by renaming over its
// target, which would replace the media a clip plays, so run() asks this before rendering.
std::optional<QString> sourceClash(const AudioMixdownRequest& request)
{
    for (const QString& file : outputFiles(request)) {
        const bool isMix = request.exportFullMix && file == request.destination;
        for (auto source = request.assetPaths.cbegin(); source != request.assetPaths.cend(); ++source) {
            if (!isSameExistingFile(file, source.value()))
                continue;
            const QString name = QFileInfo(file).fileName();
            const QString clip = clipPlaying(request, source.key(), source.value());
            return isMix ? QStringLiteral("Cannot mix down onto “%1”: the clip “%2” plays it. Choose another "
                                          "name or folder.")
                               .arg(name, clip)
                         : QStringLiteral("Cannot write the stem “%1”: the clip “%2” plays that file. Choose "
                                          "another name or folder.")
                               .arg(name, clip);
        }
    }
    return std::nullopt;
}

/// The full mix and each stem asked for, each a mix of its own into its own file.
QList<Pass> passesOf(const AudioMixdownRequest& request, const TimelineAudioMixSettings& full)
{
    // If several full-mix rows have a finite level, the last one counts; with none the level is 0
    // dB.
    double fullLevelDB = 0;
    for (const AudioMixdownStem& stem : request.stems) {
        if (stem.stemType == StemType::fullMix && std::isfinite(stem.levelDB))
            fullLevelDB = stem.levelDB;
    }
    QList<Pass> passes;
    if (request.exportFullMix) {
        Pass p{full, request.destination};
        // Normalisation decides the full mix's level; without it the row's level does.
        p.settings.masterGainDB = request.normalize ? 0.0 : fullLevelDB;
        passes.append(p);
    }
    for (const StemType stem : writtenStems(request)) {
        Pass p{full, stemPath(request.destination, stem)};
        // Only the role filter is replaced. The trims copied from the full settings remain, so a
        // stem file carries its own level and pan, but not the full-mix row's level.
        p.settings.onlyRoles = rolesOf(stem);
        passes.append(p);
    }
    return passes;
}

/// Writes one pass through a partial file that takes the pass's name only once whole.
std::expected<void, Error> writePass(const AudioMixdownRequest& request, const Pass& pass, TimelineAudioMix& mix,
                                     qint64 length, int channels, const std::function<void(double)>& progress,
                                     const std::atomic<bool>& cancel, double base, double share)
{
    // Hidden, unique, ending in the file's own extension (some writers go by it),
    // and named as partial files are, so a run killed midway is cleaned up later.
    const auto partial = PartialFile::create(pass.file, PartialFile::suffixWithExtension(pass.file, u"partial"));
    if (!partial)
        return std::unexpected(
            Error{false, QStringLiteral("Could not save “%1”: %2").arg(pass.file, partial.error().reason)});
    const QString temporary = *partial;
    // Written down until the pass ends, so a killed one's file goes at the next start.
    const ExportPartialRecord::Noted noted(temporary, pass.file);
    // From here on, each failing path must remove the temporary file itself.
    auto encoder = AudioStreamEncoder::open(temporary, request.format, request.sampleRate, channels);
    if (!encoder) {
        QFile::remove(temporary);
        return std::unexpected(Error{false, encoder.error()});
    }
    auto written = renderPass(
        mix, request.startSample, length, request.sampleRate,
        [&](const float* data, int frames) { return (*encoder)->write(data, frames); }, progress, cancel, base, share);
    // finish() is called only after a complete render; after an error or a cancellation the empty
    // success value stands in and the render's error is reported.
    std::expected<void, QString> finished = written ? (*encoder)->finish() : std::expected<void, QString>();
    // Destroys the encoder before the file is removed or renamed, so nothing here still writes to
    // it.
    encoder->reset();
    if (!written || !finished) {
        QFile::remove(temporary);
        // A render error takes precedence over a finishing error. Cancellation keeps its plain
        // message; other messages are given a closing full stop if they lack one, so the sentence
        // that follows reads correctly.
        Error error = written ? Error{false, finished.error()} : written.error();
        if (!error.cancelled)
            error.message =
                QStringLiteral("The mixdown could not be written: %1 The unfinished file was removed.")
                    .arg(error.message.endsWith(QLatin1Char('.')) ? error.message : error.message + QLatin1Char('.'));
        return std::unexpected(error);
    }
    std::error_code code;
    // The target name appears, or its old content is replaced, only at this step. A run that fails
    // earlier leaves an existing file as it was.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(pass.file).toStdString(),
                            code);
    if (code) {
        QFile::remove(temporary);
        return std::unexpected(Error{
            false, QStringLiteral("Could not save “%1”: %2").arg(pass.file, QString::fromStdString(code.message()))});
    }
    return {};
}

// Checks the request from cheapest to dearest, optionally measures, then writes the passes in
// order. If a later pass fails, files already finished stay on disk although only the error is
// returned.
std::expected<Result, Error> run(const AudioMixdownRequest& request, const std::function<void(double)>& progress,
                                 const std::atomic<bool>& cancel)
{
    if (request.destination.isEmpty())
        return std::unexpected(Error{false, QStringLiteral("Choose where to save the mixdown.")});
    const TimelineAudioMixSettings full = baseSettings(request);
    const QList<Pass> passes = passesOf(request, full);
    if (passes.isEmpty())
        return std::unexpected(Error{false, QStringLiteral("Nothing to export: choose the full mix or some stems.")});
    if (const std::optional<QString> clash = sourceClash(request))
        return std::unexpected(Error{false, *clash});

    // This mix supplies the length and channel count and, when normalising, is the one measured.
    // The length is reused for each pass, so stems come out as long as the full mix even if their
    // own sound ends sooner.
    auto first = makeMix(request, full);
    if (!first)
        return std::unexpected(first.error());
    const qint64 length = stretchLength(request, **first);
    // Separates a timeline that has sound outside the chosen range from one without sound, which
    // the next check reports. The two need different advice.
    if ((*first)->frameCount() > 0 && ((*first)->frameCount() <= request.startSample || length <= 0))
        return std::unexpected(Error{false,
                                     QStringLiteral("No audio plays in the marked range \u2014 move the In "
                                                    "and Out marks over the sound to export.")});
    if (length <= 0)
        return std::unexpected(
            Error{false,
                  QStringLiteral("No audio found in the timeline \u2014 add audio clips or video clips with audio "
                                 "before exporting.")});
    const int channels = (*first)->channelCount();
    // Measuring counts as a step of its own: normalising a full mix with two stems makes 4 steps,
    // each worth a quarter of the progress.
    const int steps = int(passes.size()) + (request.normalize ? 1 : 0);
    int step = 0;
    Result result;
    if (request.normalize) {
        // Metered at the file's rate, after conversion, so the figures describe the samples that
        // will be encoded, before the gain.
        MixLoudnessMeter meter(channels, request.sampleRate);
        auto measured = renderPass(
            **first, request.startSample, length, request.sampleRate,
            [&](const float* data, int frames) -> std::expected<void, QString> {
                meter.add(data, frames);
                return {};
            },
            progress, cancel, 0.0, 1.0 / steps);
        if (!measured)
            return std::unexpected(measured.error());
        ++step;
        const LoudnessMeasurement m = meter.measurement();
        result.measured = m;
        result.appliedGainDB = normalisingGainDB(m, request.targetLUFS, request.post);
    }
    for (const Pass& pass : passes) {
        TimelineAudioMixSettings settings = pass.settings;
        // The gain found on the full mix is added to the stems too, which keeps their balance with
        // it. They are not normalised one by one.
        settings.masterGainDB += result.appliedGainDB;
        // A fresh mix is made per pass because gain and roles are part of the settings it is built
        // from.
        auto mix = makeMix(request, settings);
        if (!mix)
            return std::unexpected(mix.error());
        if (auto written =
                writePass(request, pass, **mix, length, channels, progress, cancel, double(step) / steps, 1.0 / steps);
            !written)
            return std::unexpected(written.error());
        result.files.append(pass.file);
        ++step;
    }
    if (progress)
        progress(1.0);
    return result;
}

// The request is moved into the job, so the data the mixes point at lives as long as the work. The
// cancel flag is likewise held in a local until run() returns.
Job<MixdownOutcome> start(AudioMixdownRequest request, JobRegistry& registry)
{
    return registry.start([request = std::move(request)](JobContext& job) {
        const auto cancel = job.cancelFlag();
        return run(
            request, [&job](double fraction) { job.setProgress(float(fraction)); }, *cancel);
    });
}

// Measures the timeline from its first sample to the end of the mix, ignoring the request's range
// and its stem rows. Unset roles leave the mix unfiltered.
std::expected<LoudnessMeasurement, Error> measureRoles(const AudioMixdownRequest& request,
                                                       const std::optional<QSet<QString>>& roles,
                                                       const std::atomic<bool>& cancel)
{
    TimelineAudioMixSettings settings;
    settings.layout = request.layout;
    settings.onlyRoles = roles;
    auto mix = makeMix(request, settings);
    if (!mix)
        return std::unexpected(mix.error());
    MixLoudnessMeter meter((*mix)->channelCount(), TimelineAudioMix::kSampleRate);
    auto measured = renderPass(
        **mix, 0, (*mix)->frameCount(), TimelineAudioMix::kSampleRate,
        [&](const float* data, int frames) -> std::expected<void, QString> {
            meter.add(data, frames);
            return {};
        },
        {}, cancel, 0.0, 1.0);
    if (!measured)
        return std::unexpected(measured.error());
    return meter.measurement();
}

// Returns one entry per stem row, in the same order, so callers can match by index; an empty entry
// means no suggestion. Each stem is measured without its present level, which makes the result a
// level to set, not a correction to add.
std::expected<QList<std::optional<double>>, Error> suggestedStemLevels(const AudioMixdownRequest& request,
                                                                       const std::function<void(double)>& progress,
                                                                       const std::atomic<bool>& cancel)
{
    QList<std::optional<double>> levels;
    const qsizetype count = request.stems.size();
    for (qsizetype i = 0; i < count; ++i) {
        const AudioMixdownStem& stem = request.stems[i];
        TimelineAudioMixSettings settings;
        settings.layout = request.layout;
        if (stem.stemType != StemType::fullMix)
            settings.onlyRoles = rolesOf(stem.stemType);
        auto mix = makeMix(request, settings);
        if (!mix)
            return std::unexpected(mix.error());
        const qint64 length = (*mix)->frameCount();
        MixLoudnessMeter meter((*mix)->channelCount(), TimelineAudioMix::kSampleRate);
        auto measured = renderPass(
            **mix, 0, length, TimelineAudioMix::kSampleRate,
            [&](const float* data, int frames) -> std::expected<void, QString> {
                meter.add(data, frames);
                return {};
            },
            progress, cancel, double(i) / double(count), 1.0 / double(count));
        if (!measured)
            return std::unexpected(measured.error());
        const double m = meter.measurement().integratedLUFS;
        // Without voices, length or loudness above −70 LUFS there is nothing to base a level on.
        if ((*mix)->report().voiceCount == 0 || length <= 0 || m <= -70)
            levels.append(std::nullopt);
        else
            levels.append(std::clamp(-23.0 - m, -30.0, 6.0));
    }
    return levels;
}

namespace {

// Renders the whole mix once, metering the master and, with `perBus`, every bus.
std::expected<QHash<QString, LoudnessMeasurement>, Error> meterMix(const AudioMixdownRequest& request, bool perBus,
                                                                   const std::function<void(double)>& progress,
                                                                   const std::atomic<bool>& cancel)
{
    TimelineAudioMixSettings settings;
    settings.layout = request.layout;
    auto made = makeMix(request, settings);
    if (!made)
        return std::unexpected(made.error());
    TimelineAudioMix& mix = **made;
    const int buses = perBus ? mix.busCount() : 0;
    // Indexed like the mix's buses. These meters take two channels whatever the layout, while the
    // master's follows the mix's channel count.
    std::vector<std::unique_ptr<MixLoudnessMeter>> meters;
    for (int b = 0; b < buses; ++b)
        meters.push_back(std::make_unique<MixLoudnessMeter>(2, TimelineAudioMix::kSampleRate));
    MixLoudnessMeter master(mix.channelCount(), TimelineAudioMix::kSampleRate);
    const qint64 length = mix.frameCount();
    std::vector<float> block(size_t(kBlock) * size_t(mix.channelCount()));
    mix.prepare(kBlock);
    for (qint64 at = 0; at < length; at += kBlock) {
        if (cancel.load())
            return std::unexpected(Error{true, QStringLiteral("The measurement was cancelled.")});
        const int n = int(std::min<qint64>(kBlock, length - at));
        mix.render(at, n, block.data());
        master.add(block.data(), n);
        for (int b = 0; b < buses; ++b) {
            // Bus output belongs to the block just rendered, so it is read before the next render.
            // A bus that returns null adds nothing to its meter for that block.
            if (const float* out = mix.busOutput(b))
                meters[size_t(b)]->add(out, n);
        }
        if (progress)
            progress(double(at + n) / double(length));
    }
    QHash<QString, LoudnessMeasurement> result;
    for (int b = 0; b < buses; ++b)
        result.insert(mix.busID(b), meters[size_t(b)]->measurement());
    // Inserted last, so this key holds the master's figures even if a bus has the same ID.
    // measureMaster() looks it up by this name.
    result.insert(QStringLiteral("master"), master.measurement());
    return result;
}

} // namespace

std::expected<QHash<QString, LoudnessMeasurement>, Error> measureBuses(const AudioMixdownRequest& request,
                                                                       const std::function<void(double)>& progress,
                                                                       const std::atomic<bool>& cancel)
{
    return meterMix(request, true, progress, cancel);
}

std::expected<LoudnessMeasurement, Error> measureMaster(const AudioMixdownRequest& request,
                                                        const std::function<void(double)>& progress,
                                                        const std::atomic<bool>& cancel)
{
    // Skips the bus meters, but the mix is still rendered from start to end.
    auto measured = meterMix(request, false, progress, cancel);
    if (!measured)
        return std::unexpected(measured.error());
    return measured->value(QStringLiteral("master"));
}

} // namespace oryn::AudioMixdown
