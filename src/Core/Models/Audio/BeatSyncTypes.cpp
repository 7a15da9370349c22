#include "Core/Models/Audio/BeatSyncTypes.h"

namespace oryn {

QList<BeatAlignMode> allBeatAlignModes()
{
    return {BeatAlignMode::everyBeat, BeatAlignMode::everyOther, BeatAlignMode::downbeats,
            BeatAlignMode::bars,      BeatAlignMode::twoBars,    BeatAlignMode::fourBars};
}

QString rawValue(BeatAlignMode mode)
{
    switch (mode) {
    case BeatAlignMode::everyBeat: return QStringLiteral("Every Beat");
    case BeatAlignMode::everyOther: return QStringLiteral("Every 2 Beats");
    case BeatAlignMode::downbeats: return QStringLiteral("Downbeats Only");
    case BeatAlignMode::bars: return QStringLiteral("Every Bar");
    case BeatAlignMode::twoBars: return QStringLiteral("Every 2 Bars");
    case BeatAlignMode::fourBars: return QStringLiteral("Every 4 Bars");
    }
    return {};
}

std::optional<BeatAlignMode> beatAlignModeFromRawValue(const QString& raw)
{
    for (BeatAlignMode mode : allBeatAlignModes())
        if (rawValue(mode) == raw)
            return mode;
    return std::nullopt;
}

QList<TimeSignature> allTimeSignatures()
{
    return {TimeSignature::fourFour, TimeSignature::threeFour, TimeSignature::sixEight, TimeSignature::fiveFour};
}

QString rawValue(TimeSignature signature)
{
    switch (signature) {
    case TimeSignature::fourFour: return QStringLiteral("4/4");
    case TimeSignature::threeFour: return QStringLiteral("3/4");
    case TimeSignature::sixEight: return QStringLiteral("6/8");
    case TimeSignature::fiveFour: return QStringLiteral("5/4");
    }
    return {};
}

std::optional<TimeSignature> timeSignatureFromRawValue(const QString& raw)
{
    for (TimeSignature signature : allTimeSignatures())
        if (rawValue(signature) == raw)
            return signature;
    return std::nullopt;
}

} // namespace oryn
