/*
 * Takes the voice assistant from text to command and from sound to text. The first tests only
 * resolve text or submit a transcript; the later ones mostly swap the microphone for FedInput,
 * which hands the assistant's sink to the test, so the test itself pushes float blocks in. Control
 * then runs through startListening(), the sink, stopListening() or the length limit, a recognition
 * that ends later, and at last lastResult(). Because recognition finishes asynchronously,
 * waitForRecognition() has to come before a result is read.
 */
#include "AI/Voice/VoiceAssistant.h"
#include "Core/Store/Audio/VoiceoverInputSource.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Speech/SpeechRecognizer.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oryn;

TEST(VoiceAssistant, TextResolvesToTheBestMatchingCommand)
{
    struct Case {
        const char* text;
        const char* command;
    };
    const Case cases[] = {
        {"trim the silences in the interview clip", "remove silent pauses"},
        {"Please clean up the audio, there is a hum", "fix audio"},
        {"color match these shots", "phase4 cross_shot_color_match_suggestions"},
        {"export it", "__export__"},
        {"add captions", "add captions"},
        {"re-layer the lanes", "relayer"},
    };
    for (const Case& c : cases) {
        const VoiceCommandResult r = VoiceAssistant::resolve(QString::fromLatin1(c.text));
        EXPECT_EQ(r.recognizedText, QString::fromLatin1(c.text));
        // The field is an optional, and an unset one is unequal to any string, so this also fails
        // when no command was found.
        EXPECT_EQ(r.resolvedAICommand, QString::fromLatin1(c.command)) << c.text;
        // The bound is strict because 0 is the confidence of text that matched nothing, as the
        // next test shows.
        EXPECT_GT(r.confidence, 0.0);
        EXPECT_LE(r.confidence, 1.0);
    }
    // Every command resolved to is one the assistant lists.
    for (const Case& c : cases)
        EXPECT_TRUE(VoiceAssistant::commands().contains(QString::fromLatin1(c.command)));
}

TEST(VoiceAssistant, AmbiguousTextOffersUpToThreeAlternativesAndNothingMatchesNothing)
{
    const VoiceCommandResult sole = VoiceAssistant::resolve(QStringLiteral("add subtitles"));
    EXPECT_DOUBLE_EQ(sole.confidence, 1.0);
    EXPECT_TRUE(sole.disambiguationOptions.isEmpty());

    const VoiceCommandResult mixed =
        VoiceAssistant::resolve(QStringLiteral("check the audio loudness, fix the color and export a variant"));
    // Stops the test here if no command was found, since the optional is dereferenced below.
    ASSERT_TRUE(mixed.resolvedAICommand);
    EXPECT_LT(mixed.confidence, 1.0);
    // The winner is not among the options, so three here means that the sentence touched commands
    // beyond the one resolved.
    EXPECT_EQ(mixed.disambiguationOptions.size(), 3);
    EXPECT_FALSE(mixed.disambiguationOptions.contains(*mixed.resolvedAICommand));

    const VoiceCommandResult none = VoiceAssistant::resolve(QStringLiteral("hello there"));
    EXPECT_FALSE(none.resolvedAICommand);
    EXPECT_DOUBLE_EQ(none.confidence, 0.0);
    EXPECT_TRUE(none.disambiguationOptions.isEmpty());
    // Without a command the key is left out, and the record reads back the same.
    const QByteArray json = *encodeValue(none);
    EXPECT_FALSE(json.contains("resolvedAICommand"));
    EXPECT_EQ(decodeValue<VoiceCommandResult>(json), none);
    // A record may lack the command, as the line above shows, but this one lacks the list of
    // options too and is refused instead of being filled in.
    EXPECT_FALSE(decodeValue<VoiceCommandResult>(QByteArrayView("{\"recognizedText\":\"x\",\"confidence\":1}")));
}

TEST(VoiceAssistant, ATranscriptBecomesTheLastResult)
{
    VoiceAssistant assistant;
    EXPECT_FALSE(assistant.isListening());
    const VoiceCommandResult r = assistant.submitTranscript(QStringLiteral("suggest the next step"));
    EXPECT_EQ(assistant.transcriptDraft(), QStringLiteral("suggest the next step"));
    EXPECT_EQ(assistant.lastResult(), r);
    EXPECT_EQ(r.resolvedAICommand, QStringLiteral("suggest next step"));
}

namespace {

// A sound input the test speaks into: it hands the sink to the test once started.
struct FedInput final : VoiceoverInputSource {
    // The pointer is not owned, and start(), stop() and the destructor write through it. The
    // test's sink variable must therefore be declared before the assistant that receives this
    // input, so that it outlives it.
    explicit FedInput(VoiceAssistant::Sink* sinkOut, VoiceAssistant::Sink sink)
        : out(sinkOut)
        , held(std::move(sink))
    {
    }
    // Covers an input destroyed without stop(): the test's copy turns empty instead of staying
    // callable after its input has gone.
    ~FedInput() override { *out = {}; }
    bool start() override
    {
        *out = held;
        return true;
    }
    void stop() override { *out = {}; }
    VoiceAssistant::Sink* out;
    VoiceAssistant::Sink held;
};

// Lists one made-up device, so whether listening is offered does not depend on the machine's
// microphones. An empty `recognize` leaves the assistant with the real recogniser.
VoiceAssistant::Listening fedListening(VoiceAssistant::Sink* sink, VoiceAssistant::Recognize recognize)
{
    VoiceAssistant::Listening l;
    l.inputs = QList<AudioInput::Device>{{QByteArrayLiteral("test"), QStringLiteral("Test microphone")}};
    // Every call builds a new FedInput around the same test variable, so a further take fills the
    // sink that the end of the previous one emptied.
    l.opener = [sink](VoiceAssistant::Sink s) -> std::unique_ptr<VoiceoverInputSource> {
        return std::make_unique<FedInput>(sink, std::move(s));
    };
    l.recognize = std::move(recognize);
    return l;
}

// Returns true at once when nothing is being recognised. The state is read again after each
// signal, because changed() alone does not say that recognition has ended.
bool waitForRecognition(VoiceAssistant& assistant)
{
    QSignalSpy changed(&assistant, &VoiceAssistant::changed);
    // The ten minutes apply to each wait, so they start afresh with every signal; false means that
    // a whole period passed without one.
    while (assistant.isRecognizing())
        if (!changed.wait(600'000))
            return false;
    return true;
}

} // namespace

TEST(VoiceAssistant, WithoutAnInputDeviceListeningIsOffAndSaysWhy)
{
    VoiceAssistant::Listening none;
    none.inputs = QList<AudioInput::Device>{};
    // With a recogniser supplied, missing speech models cannot be the cause, which leaves the
    // empty device list as the reason for the refusal.
    none.recognize = [](std::vector<qint16>) { return QString(); };
    VoiceAssistant assistant(none, nullptr);
    EXPECT_FALSE(assistant.canListen());
    EXPECT_EQ(assistant.unavailableReason(),
              QStringLiteral("No microphone is connected. Connect one to give spoken commands."));
    const auto started = assistant.startListening();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), assistant.unavailableReason());
    EXPECT_FALSE(assistant.isListening());

    // This machine's own inputs: listening is offered exactly when there is one and
    // the recogniser's models are here, and otherwise the reason is given.
    VoiceAssistant machine;
    EXPECT_EQ(machine.canListen(), !AudioInput::devices().isEmpty() && SpeechRecognizer::isAvailable());
    if (!machine.canListen()) {
        EXPECT_FALSE(machine.unavailableReason().isEmpty());
        EXPECT_FALSE(machine.startListening());
    } else if (machine.startListening()) {
        // A listed device may still fail to start, and then nothing further is checked.
        EXPECT_TRUE(machine.isListening());
        machine.stopListening();
        EXPECT_FALSE(machine.isListening());
        // Whatever was heard between start and stop may be under recognition, so it is waited out
        // before the assistant goes out of scope.
        EXPECT_TRUE(waitForRecognition(machine));
    }
}

TEST(VoiceAssistant, ASpokenCommandIsRecognisedAndResolved)
{
    if (!SpeechRecognizer::isAvailable())
        GTEST_SKIP() << "no speech models";
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.make(QStringLiteral("voice_assistant_fix_audio_v1.wav"), [](const QString& out) {
        return test::MediaFixtures::run(QStringLiteral("flite"),
                                        {"-voice", "rms", "-t", "please fix the audio", "-o", out});
    });
    std::vector<float> speech;
    auto reader = AudioPcmReader::open(path);
    ASSERT_TRUE(reader);
    (void)(*reader)->readMonoS16Range(VoiceAssistant::kSampleRate, 0, 60, [&](std::span<const qint16> s) {
        // The sink takes floats, so 16-bit samples are scaled to −1 up to just under 1: −32768
        // becomes −1.0 and 16384 becomes 0.5.
        for (qint16 v : s)
            speech.push_back(float(v) / 32768.0f);
        return true;
    });
    // The result of the read is discarded above, so a failed read shows up here.
    ASSERT_FALSE(speech.empty());

    VoiceAssistant::Sink sink;
    VoiceAssistant::Listening listening = fedListening(&sink, {});
    listening.recognize = {}; // the real recogniser
    VoiceAssistant assistant(listening, nullptr);
    ASSERT_TRUE(assistant.canListen()) << assistant.unavailableReason().toStdString();
    ASSERT_TRUE(assistant.startListening());
    ASSERT_TRUE(sink);
    // Feeds blocks as a device would, the last one shorter: 4000 samples would go in as 1600, 1600
    // and 800.
    for (size_t at = 0; at < speech.size(); at += 1600)
        sink(speech.data() + at, qint64(std::min<size_t>(1600, speech.size() - at)));
    EXPECT_NEAR(assistant.listenedSeconds(), double(speech.size()) / VoiceAssistant::kSampleRate, 1e-9);
    assistant.stopListening();
    EXPECT_FALSE(assistant.isListening());
    EXPECT_FALSE(sink); // the input is stopped
    ASSERT_TRUE(waitForRecognition(assistant));
    ASSERT_TRUE(assistant.lastResult());
    // Only one word of the transcript is required, as the recogniser may word the rest
    // differently; the resolved command below must match exactly.
    EXPECT_TRUE(assistant.transcriptDraft().contains(QStringLiteral("audio")))
        << assistant.transcriptDraft().toStdString();
    EXPECT_EQ(assistant.lastResult()->resolvedAICommand, QStringLiteral("fix audio"));
}

TEST(VoiceAssistant, ATakeEndsByItselfAtItsLongestAndNothingPastItIsHeard)
{
    VoiceAssistant::Sink sink;
    size_t heard = 0;
    // The recogniser is replaced by one that notes how many samples it was given and answers with
    // a fixed text. `heard` is meaningful only once waitForRecognition() has returned.
    VoiceAssistant assistant(fedListening(&sink,
                                          [&heard](std::vector<qint16> samples) {
                                              heard = samples.size();
                                              return QStringLiteral("add captions");
                                          }),
                             nullptr);
    ASSERT_TRUE(assistant.startListening());
    const std::vector<float> second(VoiceAssistant::kSampleRate, 0.25f);
    // Offers two seconds more than the limit. The check of `sink` ends the loop early if the input
    // is stopped on the way, so an emptied sink is not called.
    for (int s = 0; s < VoiceAssistant::kMaxListenSeconds + 2 && sink; ++s)
        sink(second.data(), qint64(second.size()));
    QCoreApplication::processEvents(); // the queued end of the take
    EXPECT_FALSE(assistant.isListening());
    ASSERT_TRUE(waitForRecognition(assistant));
    // Exact equality shows that the surplus is cut off at the limit and does not reach the
    // recogniser.
    EXPECT_EQ(heard, size_t(VoiceAssistant::kMaxListenSeconds) * VoiceAssistant::kSampleRate);
    EXPECT_EQ(assistant.lastResult()->resolvedAICommand, QStringLiteral("add captions"));
    // A new take starts from nothing.
    ASSERT_TRUE(assistant.startListening());
    EXPECT_EQ(assistant.listenedSeconds(), 0.0);
    assistant.stopListening(); // nothing heard: nothing to recognise
    EXPECT_FALSE(assistant.isRecognizing());
}
