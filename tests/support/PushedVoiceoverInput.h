#pragma once

#include "Core/Store/Audio/VoiceoverInputSource.h"
#include "Core/Store/Audio/VoiceoverRecordingEngine.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace oryn::test {

/// A made-up microphone for the voice-over recording engine: hands the engine the
/// sound the test pushes, in 10 ms blocks, while it runs.
class PushedVoiceoverInput final : public VoiceoverInputSource {
public:
    explicit PushedVoiceoverInput(VoiceoverRecordingEngine::Sink sink)
        : m_sink(std::move(sink))
    {
    }
    bool start() override { return running = true; }
    void stop() override
    {
        running = false;
        if (stopped)
            *stopped = true;
    }
    /// `seconds` of a 1 kHz tone at `rmsDB`.
    void push(double seconds, double rmsDB = -20.0)
    {
        const double amplitude = std::pow(10.0, rmsDB / 20.0) * std::sqrt(2.0);
        std::vector<float> block(kBlock);
        const qint64 blocks = qint64(std::llround(seconds * 100));
        for (qint64 b = 0; b < blocks && running; ++b) {
            for (int i = 0; i < kBlock; ++i)
                block[size_t(i)] = float(
                    amplitude
                    * std::sin(2 * std::numbers::pi * 1000.0 * double(m_at++) / VoiceoverRecordingEngine::kSampleRate));
            m_sink(block.data(), kBlock);
        }
    }
    /// The given samples, block by block.
    void push(const std::vector<float>& samples)
    {
        for (size_t at = 0; at < samples.size() && running; at += kBlock)
            m_sink(samples.data() + at, qint64(std::min<size_t>(kBlock, samples.size() - at)));
    }

    /// An opener for the engine that makes one of these and keeps it in `*made`.
    static VoiceoverRecordingEngine::InputOpener opener(PushedVoiceoverInput** made, bool* stopped = nullptr)
    {
        return [made, stopped](const QByteArray&, VoiceoverRecordingEngine::Sink sink) {
            auto input = std::make_unique<PushedVoiceoverInput>(std::move(sink));
            input->stopped = stopped;
            *made = input.get();
            return std::unique_ptr<VoiceoverInputSource>(std::move(input));
        };
    }

    bool running = false;
    bool* stopped = nullptr; ///< set when stopped; outlives the input

private:
    static constexpr int kBlock = 480;
    VoiceoverRecordingEngine::Sink m_sink;
    qint64 m_at = 0;
};

} // namespace oryn::test
