#include "Core/Engine/Audio/AudioFingerprinter.h"

#include <chromaprint.h>

#include <QByteArray>

#include <algorithm>
#include <bit>
#include <vector>

namespace oryn {

struct AudioFingerprinter::State {
    ChromaprintContext* context = nullptr;
    qint64 remaining = 0; ///< samples (all channels) still taken
    bool started = false;
};

AudioFingerprinter::AudioFingerprinter(int sampleRate, int channels)
    : d(std::make_unique<State>())
{
    if (sampleRate <= 0 || channels <= 0)
        return;
    d->context = chromaprint_new(CHROMAPRINT_ALGORITHM_DEFAULT);
    if (d->context && chromaprint_start(d->context, sampleRate, channels)) {
        d->started = true;
        d->remaining = qint64(kMaxSeconds * sampleRate) * channels;
    }
}

AudioFingerprinter::~AudioFingerprinter()
{
    if (d->context)
        chromaprint_free(d->context);
}

void AudioFingerprinter::feed(std::span<const qint16> interleaved)
{
    if (!d->started || d->remaining <= 0)
        return;
    const qint64 take = std::min<qint64>(d->remaining, qint64(interleaved.size()));
    if (take > 0 && chromaprint_feed(d->context, interleaved.data(), int(take)))
        d->remaining -= take;
    else
        d->remaining = 0;
}

QString AudioFingerprinter::finish()
{
    if (!d->started || !chromaprint_finish(d->context))
        return {};
    d->started = false;
    char* text = nullptr;
    if (!chromaprint_get_fingerprint(d->context, &text) || !text)
        return {};
    const QString result = QString::fromLatin1(text);
    chromaprint_dealloc(text);
    return result;
}

namespace {

std::vector<quint32> decoded(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    uint32_t* raw = nullptr;
    int size = 0;
    int algorithm = 0;
    std::vector<quint32> values;
    if (!bytes.isEmpty()
        && chromaprint_decode_fingerprint(bytes.constData(), int(bytes.size()), &raw, &size, &algorithm, 1) && raw) {
        values.assign(raw, raw + std::max(size, 0));
    }
    if (raw)
        chromaprint_dealloc(raw);
    return values;
}

} // namespace

double AudioFingerprinter::similarity(const QString& a, const QString& b)
{
    const std::vector<quint32> x = decoded(a);
    const std::vector<quint32> y = decoded(b);
    if (x.empty() || y.empty())
        return 0;
    // About eight items a second: look a few seconds either way.
    constexpr int kMaxShift = 40;
    double best = 0;
    for (int shift = -kMaxShift; shift <= kMaxShift; ++shift) {
        qint64 bits = 0, compared = 0;
        for (qint64 i = std::max(0, shift); i < qint64(x.size()) && i - shift < qint64(y.size()); ++i) {
            bits += std::popcount(x[size_t(i)] ^ y[size_t(i - shift)]);
            ++compared;
        }
        // A short overlap says little.
        if (compared < std::min<qint64>(qint64(std::min(x.size(), y.size())) / 2, 40))
            continue;
        best = std::max(best, 1.0 - double(bits) / double(compared * 32));
    }
    return best;
}

} // namespace oryn
