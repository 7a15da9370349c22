/*
 * Decodes a source block by block, runs it in place through a list of processors and streams the
 * result to a CAF file. renderProcessed() just supplies the standard stages; renderThrough() does
 * the work: it checks the source, prepares the stages, and only then opens the writer. The decoder
 * callback interleaves the planes into one reused block, and each full block goes through
 * Chain::run(). After decoding come the partly filled last block, the delayed tail of the stages
 * and finally finish().
 */
#include "Core/Engine/Audio/Repair/ORYNAudioRenderEngine.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Repair/DynamicsProcessor.h"
#include "Core/Engine/Audio/Repair/EqualizerProcessor.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/CafStream.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcAudioRender, "oryn.audiorender")

namespace oryn {

namespace {

using Error = ORYNAudioRenderError;
using Kind = ORYNAudioRenderError::Kind;

// Serves functions with different value types, since std::unexpected converts to any std::expected
// that has the same error type.
std::unexpected<Error> fail(Kind kind, QString detail)
{
    return std::unexpected(Error{kind, std::move(detail)});
}

/// Runs the stages over one block in slices and writes what comes out, holding
/// back the first `latency` frames so the output lines up with the source.
struct Chain {
    std::vector<std::unique_ptr<AudioProcessor>> stages;
    // Not owned: renderThrough() holds the writer and sets this pointer before the first run().
    AudioFileWriter::CafStream* writer = nullptr;
    int channels = 1;
    // Counts down across slices and calls, because the latency can be longer than one slice.
    qint64 toSkip = 0;

    std::expected<void, Error> run(float* interleaved, int frames)
    {
        for (int done = 0; done < frames;) {
            // The stages are prepared with kSliceFrames, so no call may exceed it: 10,000 frames
            // run as 4,096, 4,096 and 1,808.
            const int n = std::min(ORYNAudioRenderEngine::kSliceFrames, frames - done);
            float* slice = interleaved + size_t(done) * size_t(channels);
            for (auto& stage : stages)
                stage->process(slice, n);
            // With a latency of 5,000 the first full slice is dropped whole and the second loses
            // 904 frames before anything is written.
            int skip = int(std::min<qint64>(toSkip, n));
            toSkip -= skip;
            if (n > skip) {
                if (auto w = writer->append(slice + size_t(skip) * size_t(channels), n - skip); !w)
                    return fail(Kind::renderFailed, w.error());
            }
            done += n;
        }
        return {};
    }
};

} // namespace

QString ORYNAudioRenderEngine::outputPath(const QString& sourcePath, const QString& outputSuffix)
{
    const QFileInfo info(sourcePath);
    // Only the last extension is removed: "talk.final.wav" with the suffix "clean" becomes
    // "talk.final.clean.caf".
    return QDir(info.absolutePath())
        .filePath(info.completeBaseName() + QLatin1Char('.') + outputSuffix + QStringLiteral(".caf"));
}

std::vector<std::unique_ptr<AudioProcessor>>
ORYNAudioRenderEngine::standardStages(const QList<ORYNEQBand>& eqBands, std::optional<ORYNAudioCompression> compression,
                                      std::optional<float> highPassHz)
{
    std::vector<std::unique_ptr<AudioProcessor>> stages;
    // A frequency that is zero, negative or not finite leaves this stage out. The bandwidth given
    // here has no effect, as the equaliser uses a fixed Q for a high-pass.
    if (highPassHz && std::isfinite(*highPassHz) && *highPassHz > 0.0f)
        stages.push_back(std::make_unique<EqualizerProcessor>(
            QList<ORYNEQBand>{{*highPassHz, 0.0f, 1.0f, false, ORYNEQFilterType::highPass}}));
    // Added even when there are no bands; the equaliser then leaves the samples as they are.
    stages.push_back(std::make_unique<EqualizerProcessor>(eqBands));
    if (compression) {
        DynamicsStage::Settings s;
        s.thresholdDB = compression->threshold;
        s.ratio = compression->ratio;
        s.kneeDB = 5.0;
        s.attackMs = 1.0;
        s.releaseMs = 50.0;
        stages.push_back(std::make_unique<DynamicsProcessor>(s));
    }
    return stages;
}

std::expected<QString, ORYNAudioRenderError>
ORYNAudioRenderEngine::renderProcessed(const QString& sourcePath, const QString& outputSuffix,
                                       const QList<ORYNEQBand>& eqBands,
                                       std::optional<ORYNAudioCompression> compression, std::optional<float> highPassHz,
                                       const Progress& progress, const std::atomic<bool>* cancel)
{
    return renderThrough(
        sourcePath, outputSuffix,
        [&](const AudioProcessSetup&) { return standardStages(eqBands, compression, highPassHz); }, progress, cancel);
}

std::expected<QString, ORYNAudioRenderError>
ORYNAudioRenderEngine::renderThrough(const QString& sourcePath, const QString& outputSuffix, const ChainFactory& chain,
                                     const Progress& progress, const std::atomic<bool>* cancel)
{
    const QFileInfo source(sourcePath);
    if (sourcePath.isEmpty() || !source.exists())
        return fail(Kind::sourceUnreadable, sourcePath + QStringLiteral(" does not exist"));
    auto reader = AudioPcmReader::open(sourcePath);
    if (!reader)
        return fail(Kind::sourceUnreadable, description(reader.error()));
    const int rate = (*reader)->sampleRate();
    const int channels = (*reader)->channelCount();
    const std::optional<qint64> estimate = (*reader)->estimatedSampleCount();
    // The estimate counts the samples of all channels, so 96,000 in stereo are 48,000 frames.
    // Without an estimate the length is 0, which holds back progress until the end.
    const qint64 length = estimate && channels > 0 ? *estimate / channels : 0;
    if (rate <= 0 || channels <= 0)
        return fail(Kind::sourceUnreadable, QStringLiteral("no usable audio format"));
    if (estimate && *estimate <= 0)
        return fail(Kind::sourceUnreadable, QStringLiteral("zero-length audio"));

    AudioProcessSetup setup{rate, channels, kSliceFrames};
    Chain run;
    run.channels = channels;
    if (chain)
        run.stages = chain(setup);
    qint64 latency = 0;
    for (auto& stage : run.stages) {
        if (!stage)
            return fail(Kind::engineSetupFailed, QStringLiteral("a stage could not be made"));
        // The delay is read after prepare(), once the stage knows the format. Stages run in
        // series, so their delays add up.
        stage->prepare(setup);
        latency += std::max(0, stage->latencyFrames());
    }
    run.toSkip = latency;

    const QString output = outputPath(sourcePath, outputSuffix);
    // Opened after the stages are ready, so a failed setup never gets as far as the output.
    auto writer = AudioFileWriter::CafStream::open(output, rate, channels);
    if (!writer)
        return fail(Kind::writerFailed, writer.error());
    run.writer = writer->get();

    std::vector<float> block(size_t(kSourceBlockFrames) * size_t(channels));
    int filled = 0;
    qint64 framesRead = 0;
    // The decoder callback can answer only with a bool, so the reason for a stop is kept here and
    // checked before the decoder's own result.
    std::optional<Error> error;
    auto isCancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    auto flushBlock = [&]() -> bool {
        if (auto r = run.run(block.data(), filled); !r) {
            error = r.error();
            return false;
        }
        // Counts source frames only, not the silence pushed through at the end. The length is an
        // estimate that the real count may exceed, hence the cap at 1.0 below.
        framesRead += filled;
        filled = 0;
        if (progress && length > 0)
            progress(std::min(1.0, double(framesRead) / double(length)));
        if (isCancelled()) {
            error = Error{Kind::cancelled, {}};
            return false;
        }
        return true;
    };
    // Catches a cancel that is already set; flushBlock() would notice it only after processing and
    // writing a block.
    if (isCancelled())
        return fail(Kind::cancelled, {});
    const auto decoded = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        // The block, stages and writer are laid out for `channels`, so a chunk with another plane
        // count is passed over. The check also ensures that front() has a plane to return.
        if (planes.size() != channels)
            return true;
        const size_t n = planes.front().size();
        for (size_t at = 0; at < n;) {
            // Chunks need not match the block size: with 30,000 frames held, a chunk of 5,000
            // gives 2,768, the block is flushed, and the other 2,232 start the next one.
            const size_t take = std::min(n - at, size_t(kSourceBlockFrames - filled));
            for (int c = 0; c < channels; ++c) {
                const float* src = planes[c].data() + at;
                // Starts at channel c of the first free frame and steps by whole frames, so in
                // stereo plane 0 fills samples 0, 2, 4 and plane 1 fills 1, 3, 5.
                float* dst = block.data() + size_t(filled) * size_t(channels) + size_t(c);
                for (size_t i = 0; i < take; ++i)
                    dst[i * size_t(channels)] = src[i];
            }
            filled += int(take);
            at += take;
            if (filled == kSourceBlockFrames && !flushBlock())
                return false;
        }
        return true;
    });
    if (error)
        return std::unexpected(*error);
    if (!decoded)
        return fail(Kind::renderFailed, description(decoded.error()));
    // The callback flushes full blocks only, so the remainder of the source is still waiting here.
    if (filled > 0 && !flushBlock())
        return std::unexpected(*error);
    // Covers a source whose length was unknown or estimated above zero but which delivered no
    // usable frames.
    if (framesRead == 0)
        return fail(Kind::sourceUnreadable, QStringLiteral("zero-length audio"));
    // Push the delayed tail out of the stages.
    if (latency > 0) {
        // Feeds as many silent frames as were held back at the start, so the output ends up with
        // the same frame count as the source.
        for (qint64 left = latency; left > 0;) {
            const int n = int(std::min<qint64>(left, kSourceBlockFrames));
            // Cleared on each round because the stages overwrite the block in place.
            std::fill(block.begin(), block.end(), 0.0f);
            if (auto r = run.run(block.data(), n); !r)
                return std::unexpected(r.error());
            left -= n;
        }
    }
    // Sends the closing 1.0 when the length was unknown or estimated too high; otherwise the last
    // block has already reported it.
    if (progress && (length <= 0 || framesRead < length))
        progress(1.0);
    if (auto done = (*writer)->finish(); !done)
        return fail(Kind::renderFailed, done.error());
    qCInfo(lcAudioRender) << "Rendered" << framesRead << "frames to" << QFileInfo(output).fileName();
    return output;
}

} // namespace oryn
