#include "Core/Engine/Audio/BuiltinSoundGenerator.h"

#include "Core/Engine/Audio/SpokenBabble.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace oryn::BuiltinSoundGenerator {
namespace {

using Kind = BuiltinSoundRecipe::Kind;
constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// splitmix64: small, fast and the same on every machine.
struct Random {
    quint64 state;
    quint64 next()
    {
        quint64 z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); } ///< [0, 1)
    double signedUniform() { return uniform() * 2.0 - 1.0; }
};

quint64 seedOf(const BuiltinSoundRecipe& r)
{
    const QByteArray text = QByteArray::number(int(r.kind)) + '|' + r.seed.toUtf8() + '|'
        + QByteArray::number(r.durationSeconds, 'f', 6) + '|' + QByteArray::number(r.bpm, 'f', 6) + '|' + r.key.toUtf8()
        + '|' + (r.loop ? '1' : '0');
    quint64 h = 0xCBF29CE484222325ull;
    for (const char c : text) {
        h ^= quint8(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

/// Chamberlin state-variable filter: band and low pass, cutoff set per sample.
struct Svf {
    double low = 0, band = 0;
    double q = 0.7;
    double bandPass(double x, double cutoff)
    {
        const double f = 2.0 * std::sin(std::numbers::pi * std::clamp(cutoff, 10.0, kRate / 6.0) / kRate);
        low += f * band;
        const double high = x - low - band / q;
        band += f * high;
        return band;
    }
    double lowPass(double x, double cutoff)
    {
        (void)bandPass(x, cutoff);
        return low;
    }
};

/// Pink noise (Paul Kellet's economy filter).
struct Pink {
    double b0 = 0, b1 = 0, b2 = 0;
    double next(Random& random)
    {
        const double white = random.signedUniform();
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        return (b0 + b1 + b2 + white * 0.1848) * 0.2;
    }
};

/// Brown noise: integrated white noise held near zero.
struct Brown {
    double v = 0;
    double next(Random& random)
    {
        v = (v + random.signedUniform() * 0.02) * 0.998;
        return v * 3.0;
    }
};

struct Buffer {
    qint64 frames = 0;
    std::vector<double> left, right;
    explicit Buffer(qint64 n)
        : frames(n)
        , left(size_t(n), 0.0)
        , right(size_t(n), 0.0)
    {
    }
    void add(qint64 i, double l, double r)
    {
        if (i >= 0 && i < frames) {
            left[size_t(i)] += l;
            right[size_t(i)] += r;
        }
    }
};

double midiHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

/// A short sound placed at `start` (seconds), `length` seconds long, by `voice`(t).
void place(Buffer& out, double start, double length, double pan, const std::function<double(double)>& voice)
{
    const qint64 from = qint64(std::llround(start * kRate));
    const qint64 n = qint64(length * kRate);
    const double l = std::sqrt(0.5 * (1.0 - pan)), r = std::sqrt(0.5 * (1.0 + pan));
    for (qint64 i = 0; i < n; ++i) {
        const double v = voice(double(i) / kRate);
        out.add(from + i, v * l, v * r);
    }
}

// Effects.

void whoosh(Buffer& out, Random& random, double seconds, bool rising)
{
    Svf a, b;
    a.q = b.q = 2.5;
    const double lo = 200 + 200 * random.uniform(), hi = 3000 + 3000 * random.uniform();
    for (qint64 i = 0; i < out.frames; ++i) {
        const double t = double(i) / double(out.frames);
        const double shape = rising ? t : std::sin(std::numbers::pi * t);
        const double cutoff = lo * std::pow(hi / lo, shape);
        const double envelope = rising ? std::pow(t, 2.0) : std::pow(std::sin(std::numbers::pi * t), 2.0);
        double l = a.bandPass(random.signedUniform(), cutoff) * envelope;
        double r = b.bandPass(random.signedUniform(), cutoff * 1.05) * envelope;
        if (rising) {
            const double tone = std::sin(kTwoPi * (110.0 * seconds * (std::pow(8.0, t) - 1.0) / std::log(8.0)));
            l += 0.3 * envelope * tone;
            r += 0.3 * envelope * tone;
        }
        out.left[size_t(i)] = l;
        out.right[size_t(i)] = r;
    }
}

void hit(Buffer& out, Random& random)
{
    const double base = 45 + 20 * random.uniform();
    double phase = 0;
    Svf noise;
    for (qint64 i = 0; i < out.frames; ++i) {
        const double t = double(i) / kRate;
        phase += kTwoPi * (base + 120 * std::exp(-t * 30)) / kRate;
        const double body = std::sin(phase) * std::exp(-t * 5.0);
        const double crack = noise.lowPass(random.signedUniform(), 4000) * std::exp(-t * 40.0);
        const double attack = std::min(1.0, t * 2000.0);
        out.left[size_t(i)] = out.right[size_t(i)] = attack * (body + 0.6 * crack);
    }
}

void click(Buffer& out, Random& random)
{
    Svf f;
    for (qint64 i = 0; i < out.frames; ++i) {
        const double t = double(i) / kRate;
        out.left[size_t(i)] = out.right[size_t(i)] = f.bandPass(random.signedUniform(), 3500) * std::exp(-t * 900.0);
    }
}

void beep(Buffer& out)
{
    const qint64 ramp = qint64(0.005 * kRate);
    for (qint64 i = 0; i < out.frames; ++i) {
        const double edge = std::min({1.0, double(i) / double(ramp), double(out.frames - 1 - i) / double(ramp)});
        out.left[size_t(i)] = out.right[size_t(i)] =
            std::max(edge, 0.0) * std::sin(kTwoPi * 1000.0 * double(i) / kRate);
    }
}

void stinger(Buffer& out, Random& random)
{
    const double root = 57 + std::floor(random.uniform() * 5);
    const std::array<double, 4> chord = {root, root + 4, root + 7, root + 12};
    Svf l, r;
    for (qint64 i = 0; i < out.frames; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const double note : chord) {
            const double hz = midiHz(note);
            // A band-limited saw of a few partials.
            for (int h = 1; h <= 6; ++h)
                v += std::sin(kTwoPi * hz * h * t) / h;
        }
        const double envelope = std::min(1.0, t * 400.0) * std::exp(-t * 2.5);
        const double cutoff = 800 + 5000 * std::exp(-t * 4.0);
        out.left[size_t(i)] = l.lowPass(v, cutoff) * envelope;
        out.right[size_t(i)] = r.lowPass(v, cutoff * 0.97) * envelope;
    }
}

// Ambiences.

void roomTone(Buffer& out, Random& random)
{
    Pink pl, pr;
    Svf fl, fr;
    for (qint64 i = 0; i < out.frames; ++i) {
        const double hum = 0.02 * std::sin(kTwoPi * 50.0 * double(i) / kRate);
        out.left[size_t(i)] = fl.lowPass(pl.next(random), 2500) + hum;
        out.right[size_t(i)] = fr.lowPass(pr.next(random), 2400) + hum;
    }
}

void rain(Buffer& out, Random& random)
{
    Svf hl, hr;
    hl.q = hr.q = 0.5;
    for (qint64 i = 0; i < out.frames; ++i) {
        out.left[size_t(i)] = 0.3 * hl.bandPass(random.signedUniform(), 5000);
        out.right[size_t(i)] = 0.3 * hr.bandPass(random.signedUniform(), 5200);
    }
    const double seconds = double(out.frames) / kRate;
    const qint64 drops = qint64(seconds * 40);
    for (qint64 d = 0; d < drops; ++d) {
        const double at = random.uniform() * seconds, pan = random.signedUniform(),
                     pitch = 1500 + 3000 * random.uniform();
        const double level = 0.2 + 0.5 * random.uniform();
        place(out, at, 0.03, pan, [=](double t) { return level * std::sin(kTwoPi * pitch * t) * std::exp(-t * 150); });
    }
}

void wind(Buffer& out, Random& random)
{
    Svf l, r;
    l.q = r.q = 1.5;
    const double rate = 0.05 + 0.1 * random.uniform(), phase = random.uniform() * kTwoPi;
    for (qint64 i = 0; i < out.frames; ++i) {
        const double t = double(i) / kRate;
        const double gust = 0.6 + 0.4 * std::sin(kTwoPi * rate * t + phase) * std::sin(kTwoPi * rate * 0.37 * t);
        const double cutoff = 300 + 900 * gust;
        out.left[size_t(i)] = l.bandPass(random.signedUniform(), cutoff) * gust;
        out.right[size_t(i)] = r.bandPass(random.signedUniform(), cutoff * 1.1) * gust;
    }
}

void traffic(Buffer& out, Random& random)
{
    Brown bl, br;
    Svf fl, fr;
    const double seconds = double(out.frames) / kRate;
    const int cars = std::max(1, int(seconds / 6.0));
    std::vector<std::pair<double, double>> passes; // time, pan direction
    for (int c = 0; c < cars; ++c)
        passes.emplace_back(random.uniform() * seconds, random.uniform() < 0.5 ? -1.0 : 1.0);
    for (qint64 i = 0; i < out.frames; ++i) {
        const double t = double(i) / kRate;
        double swell = 0.4, pan = 0;
        for (const auto& [at, direction] : passes) {
            const double d = (t - at) / 2.5;
            const double near = std::exp(-d * d);
            swell += near;
            pan += direction * std::tanh(d) * near;
        }
        const double l = fl.lowPass(bl.next(random), 180) * swell * (1 - 0.5 * pan);
        const double r = fr.lowPass(br.next(random), 170) * swell * (1 + 0.5 * pan);
        out.left[size_t(i)] = l;
        out.right[size_t(i)] = r;
    }
}

/// Several voices of eSpeak NG talking over each other, phrase after phrase with
/// pauses; false (and nothing added) when the speech program cannot speak.
bool spokenTalkers(Buffer& out, Random& random)
{
    static const std::array<const char*, 5> kVoices = {"en+m1", "en+f2", "en+m3", "en+f4", "en+m7"};
    static const std::array<const char*, 8> kPhrases = {"Two coffees and a croissant, please.",
                                                        "Did you see the game last night? It went on for ages.",
                                                        "I think the meeting moved to Thursday afternoon.",
                                                        "She said the new place down the road is much better.",
                                                        "Could we get the bill when you have a moment?",
                                                        "Honestly, I had no idea it would take this long.",
                                                        "We should go there again in the summer.",
                                                        "Is this seat free? Thanks, that is very kind."};
    Buffer talk(out.frames);
    const double seconds = double(out.frames) / kRate;
    for (const char* voice : kVoices) {
        const int pitch = 20 + int(random.next() % 60); // not a clock: a pitch spread
        const int wordsPerMinute = 150 + int(random.next() % 40);
        const double pan = random.signedUniform() * 0.8;
        const double level = 0.5 + 0.4 * random.uniform();
        const double l = std::sqrt(0.5 * (1.0 - pan)), r = std::sqrt(0.5 * (1.0 + pan));
        double at = random.uniform() * 1.5;
        while (at < seconds) {
            const QString text = QString::fromLatin1(kPhrases[random.next() % kPhrases.size()]);
            const std::vector<float> spoken =
                SpokenBabble::phrase(QString::fromLatin1(voice), pitch, wordsPerMinute, text);
            if (spoken.empty())
                return false;
            const qint64 from = qint64(std::llround(at * kRate));
            for (size_t i = 0; i < spoken.size(); ++i)
                talk.add(from + qint64(i), level * spoken[i] * l, level * spoken[i] * r);
            at += double(spoken.size()) / kRate + 0.3 + random.uniform() * 1.2;
        }
    }
    for (qint64 i = 0; i < out.frames; ++i)
        out.add(i, talk.left[size_t(i)], talk.right[size_t(i)]);
    return true;
}

/// Talkers made by formant synthesis: a voiced pitch through two vowel formants
/// that change each syllable, in phrases with pauses.
void formantTalkers(Buffer& out, Random& random)
{
    static const std::array<std::pair<double, double>, 5> kVowels = {
        {{730, 1090}, {270, 2290}, {300, 870}, {530, 1840}, {570, 840}}};
    const double seconds = double(out.frames) / kRate;
    for (int talker = 0; talker < 5; ++talker) {
        const double pitch = 95.0 + 130.0 * random.uniform();
        const double pan = random.signedUniform() * 0.8;
        const double level = 0.15 + 0.15 * random.uniform();
        double at = random.uniform() * 1.5;
        while (at < seconds) {
            const int syllables = 3 + int(random.next() % 9);
            const double syllable = 0.14 + 0.1 * random.uniform();
            for (int k = 0; k < syllables && at < seconds; ++k) {
                const auto [f1, f2] = kVowels[random.next() % kVowels.size()];
                const double glide = 1.0 + 0.08 * random.signedUniform();
                Svf a, b;
                a.q = 4.0;
                b.q = 5.0;
                double phase = 0;
                place(out, at, syllable, pan, [&, f1 = f1, f2 = f2, glide](double t) {
                    phase += kTwoPi * pitch * (1.0 + (glide - 1.0) * t / syllable) / kRate;
                    double source = 0;
                    for (int h = 1; h * pitch < 3000.0; ++h)
                        source += std::sin(phase * h) / h;
                    const double envelope =
                        std::pow(std::sin(std::numbers::pi * std::clamp(t / syllable, 0.0, 1.0)), 1.5);
                    return level * envelope * (a.bandPass(source, f1) + 0.6 * b.bandPass(source, f2));
                });
                at += syllable;
            }
            at += 0.25 + random.uniform() * 1.2;
        }
    }
}

void cafe(Buffer& out, Random& random)
{
    // The talkers' voices are spoken; without the speech program they are made by
    // formant synthesis (on a machine without it the café sounds, and its bytes are,
    // those of the formant talkers, the same every time there too).
    Random talkers = random;
    if (!spokenTalkers(out, talkers))
        formantTalkers(out, random);
    else
        random = talkers;
    // Band-passed, so no word is made out, with a cup now and then.
    const double seconds = double(out.frames) / kRate;
    Svf l, r;
    l.q = r.q = 0.6;
    for (qint64 i = 0; i < out.frames; ++i) {
        out.left[size_t(i)] = l.bandPass(out.left[size_t(i)], 700);
        out.right[size_t(i)] = r.bandPass(out.right[size_t(i)], 720);
    }
    const qint64 cups = qint64(seconds / 3.0);
    for (qint64 c = 0; c < cups; ++c) {
        const double at = random.uniform() * seconds, pan = random.signedUniform(),
                     pitch = 2500 + 1500 * random.uniform();
        place(out, at, 0.15, pan, [=](double t) { return 0.08 * std::sin(kTwoPi * pitch * t) * std::exp(-t * 35); });
    }
}

// Music beds.

/// The root as a MIDI note near C3 and whether the key is minor.
std::pair<double, bool> parseKey(const QString& key)
{
    static const int kOffsets[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const QString k = key.trimmed();
    if (k.isEmpty() || k[0].toUpper() < QLatin1Char('A') || k[0].toUpper() > QLatin1Char('G'))
        return {48.0, false};
    int offset = kOffsets[k[0].toUpper().unicode() - 'A'];
    QString rest = k.mid(1);
    if (rest.startsWith(QLatin1Char('#')) || rest.startsWith(u'\u266F')) {
        ++offset;
        rest = rest.mid(1);
    } else if (rest.startsWith(QLatin1Char('b')) || rest.startsWith(u'\u266D')) {
        --offset;
        rest = rest.mid(1);
    }
    rest = rest.trimmed().toLower();
    const bool minor = rest.startsWith(QLatin1String("m")) && !rest.startsWith(QLatin1String("maj"));
    return {48.0 + double((offset + 12) % 12), minor};
}

void musicBed(Buffer& out, Random& random, double bpm, const QString& key, double seconds)
{
    const double beat = 60.0 / std::clamp(bpm, 40.0, 240.0);
    const auto [root, minor] = parseKey(key);
    // Chord roots in scale steps for each bar: I–VI–IV–V (minor: i–VI–III–VII).
    const std::array<double, 4> progression =
        minor ? std::array<double, 4>{0, 8, 3, 10} : std::array<double, 4>{0, 9, 5, 7};
    const double third = minor ? 3 : 4;
    const double swing = 0.02 * random.uniform();
    for (qint64 n = 0; double(n) * beat < seconds; ++n) {
        const double t = double(n) * beat;
        const int inBar = int(n % 4);
        // Kick on every beat: the steady pulse a tempo is heard from.
        place(out, t, 0.35, 0.0, [](double s) {
            const double phase = kTwoPi * (50.0 * s + (130.0 / 35.0) * (1 - std::exp(-s * 35.0)));
            return 0.9 * std::sin(phase) * std::exp(-s * 9.0) * std::min(1.0, s * 3000.0);
        });
        if (inBar == 1 || inBar == 3) {
            const quint64 noiseSeed = random.next();
            place(out, t, 0.18, 0.1, [noiseSeed](double s) {
                Random r{noiseSeed ^ quint64(s * kRate)};
                return 0.25 * r.signedUniform() * std::exp(-s * 22.0)
                    + 0.2 * std::sin(kTwoPi * 190 * s) * std::exp(-s * 30);
            });
        }
        for (int half = 0; half < 2; ++half) {
            const quint64 noiseSeed = random.next();
            place(out, t + half * beat / 2 + (half ? swing : 0), 0.04, -0.3, [noiseSeed](double s) {
                Random r{noiseSeed ^ quint64(s * kRate)};
                return 0.06 * r.signedUniform() * std::exp(-s * 120.0);
            });
        }
        const double chordRoot = root + progression[size_t((n / 4) % 4)];
        // Bass: the chord's root on beats one and three, its fifth on the others.
        const double bassNote = chordRoot - 12 + ((inBar % 2) ? 7 : 0);
        place(out, t, beat * 0.9, 0.0, [hz = midiHz(bassNote), beat](double s) {
            double v = 0;
            for (int h = 1; h <= 4; ++h)
                v += std::sin(kTwoPi * hz * h * s) / (h * h);
            return 0.35 * v * std::min(1.0, s * 200.0) * std::exp(-s * 1.5) * std::min(1.0, (beat * 0.9 - s) * 50.0);
        });
        if (inBar == 0) {
            // Pad: the bar's chord, slowly in and out.
            const double bar = beat * 4;
            for (const double note : {chordRoot + 12, chordRoot + 12 + third, chordRoot + 19}) {
                place(out, t, bar, random.signedUniform() * 0.5, [hz = midiHz(note), bar](double s) {
                    const double swell = std::sin(std::numbers::pi * std::clamp(s / bar, 0.0, 1.0));
                    return 0.08 * swell * (std::sin(kTwoPi * hz * s) + 0.3 * std::sin(kTwoPi * hz * 2.003 * s));
                });
            }
        }
    }
}

qint64 framesOf(double seconds)
{
    const double s = std::isfinite(seconds) ? std::clamp(seconds, 0.01, kMaxSeconds) : 1.0;
    return qint64(std::llround(s * kRate));
}

} // namespace

InterleavedAudio render(const BuiltinSoundRecipe& recipe)
{
    const qint64 frames = framesOf(recipe.durationSeconds);
    const double seconds = double(frames) / kRate;
    // Room for what rings past the end; a loop folds it back onto its start.
    const qint64 tail = recipe.loop ? qint64(2.0 * kRate) : 0;
    Buffer out(frames + tail);
    Random random{seedOf(recipe)};
    switch (recipe.kind) {
    case Kind::whoosh: whoosh(out, random, seconds, false); break;
    case Kind::riser: whoosh(out, random, seconds, true); break;
    case Kind::hit: hit(out, random); break;
    case Kind::click: click(out, random); break;
    case Kind::beep: beep(out); break;
    case Kind::stinger: stinger(out, random); break;
    case Kind::roomTone: roomTone(out, random); break;
    case Kind::rain: rain(out, random); break;
    case Kind::wind: wind(out, random); break;
    case Kind::traffic: traffic(out, random); break;
    case Kind::cafe: cafe(out, random); break;
    case Kind::musicBed: musicBed(out, random, recipe.bpm, recipe.key, seconds); break;
    }
    if (recipe.loop) {
        for (qint64 i = frames; i < out.frames; ++i) {
            out.left[size_t((i - frames) % frames)] += out.left[size_t(i)];
            out.right[size_t((i - frames) % frames)] += out.right[size_t(i)];
        }
    } else if (recipe.kind >= Kind::roomTone && recipe.kind <= Kind::cafe) {
        // Ambiences fade in and out over 50 ms, so a cut at either end is silent.
        const qint64 ramp = std::min<qint64>(qint64(0.05 * kRate), frames / 2);
        for (qint64 i = 0; i < ramp; ++i) {
            const double g = double(i) / double(ramp);
            out.left[size_t(i)] *= g;
            out.right[size_t(i)] *= g;
            out.left[size_t(frames - 1 - i)] *= g;
            out.right[size_t(frames - 1 - i)] *= g;
        }
    }
    double peak = 0;
    for (qint64 i = 0; i < frames; ++i)
        peak = std::max({peak, std::abs(out.left[size_t(i)]), std::abs(out.right[size_t(i)])});
    const double gain = peak > 1e-12 ? std::pow(10.0, kPeakDBFS / 20.0) / peak : 0.0;
    InterleavedAudio audio;
    audio.sampleRate = kSampleRate;
    audio.channels = kChannels;
    audio.samples.resize(frames * kChannels);
    for (qint64 i = 0; i < frames; ++i) {
        audio.samples[2 * i] = float(out.left[size_t(i)] * gain);
        audio.samples[2 * i + 1] = float(out.right[size_t(i)] * gain);
    }
    return audio;
}

QString cacheName(const BuiltinSoundRecipe& recipe)
{
    const QByteArray key = QByteArray::number(seedOf(recipe), 16);
    static const char* const kNames[] = {"whoosh", "riser", "hit",  "click",   "beep", "stinger",
                                         "room",   "rain",  "wind", "traffic", "cafe", "music"};
    return QStringLiteral("builtin-%1-%2.wav")
        .arg(QString::fromLatin1(kNames[int(recipe.kind)]), QString::fromLatin1(key));
}

std::expected<QString, QString> fileFor(const BuiltinSoundRecipe& recipe, const QString& cacheFolder)
{
    if (!QDir().mkpath(cacheFolder))
        return std::unexpected(QStringLiteral("The sound cache folder %1 cannot be made.").arg(cacheFolder));
    const QString path = QDir(cacheFolder).filePath(cacheName(recipe));
    if (QFileInfo(path).isFile())
        return path;
    const QString partial = QDir(cacheFolder)
                                .filePath(QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::Id128)
                                          + QStringLiteral(".wav"));
    if (auto written = AudioFileWriter::write(render(recipe), partial, AudioFileWriter::Kind::wav); !written) {
        QFile::remove(partial);
        return std::unexpected(written.error());
    }
    // Another maker may have landed the same file meanwhile: either copy is the same.
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        if (!QFileInfo(path).isFile())
            return std::unexpected(QStringLiteral("The sound %1 could not be stored.").arg(cacheName(recipe)));
    }
    return path;
}

} // namespace oryn::BuiltinSoundGenerator
