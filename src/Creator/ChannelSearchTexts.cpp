/*
 * Turns channel search and style DNA numbers into short display texts. Each function works from
 * its arguments alone and keeps no state. The footer sends its whole-number values through one
 * helper that cuts off decimals and answers with a dash for unusable input, then adds the unit
 * itself, so a dash stands without a unit.
 */
#include "Creator/ChannelSearchTexts.h"

#include "Core/CreatorStyle/RemoteStyleDNA.h"

#include <cmath>

namespace oryn {

namespace {

// The whole part of a value, or a dash when it has none a user could read.
QString wholePart(double value)
{
    // A double of 1e15 or more, an infinity or a NaN becomes the dash that footerStats compares
    // against.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return QStringLiteral(u"\u2013");
    // Truncating -0.4 gives -0, which would print with a minus sign; adding 0.0 turns it into
    // plain 0.
    return QString::number(std::trunc(value) + 0.0, 'f', 0);
}

} // namespace

QString ChannelSearchTexts::titleCased(const QString& text)
{
    // Lower-casing first means "STEADY growth" ends as "Steady Growth".
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        // Whitespace alone starts a new word, so "fast-growing" becomes "Fast-growing".
        wordStart = c.isSpace();
    }
    return out;
}

QString ChannelSearchTexts::avatarLetter(const QString& channelName)
{
    if (channelName.isEmpty())
        return {};
    // A letter beyond the basic plane is two UTF-16 units; keep both.
    const qsizetype length = channelName.at(0).isHighSurrogate() && channelName.size() > 1 ? 2 : 1;
    return channelName.left(length).toUpper();
}

QString ChannelSearchTexts::videoCountText(qint64 videoCount)
{
    const QString count = videoCount < 1000 ? QString::number(videoCount)
                                            : QString::number(double(videoCount) / 1000, 'f', 1) + QLatin1Char('K');
    return count + QStringLiteral(" videos");
}

QList<std::pair<QString, QString>> ChannelSearchTexts::footerStats(const RemoteStyleDNA& dna)
{
    // A hook of 3.9 seconds reads "3s": the fraction is dropped, not rounded.
    const QString hook = wholePart(dna.hookTargetSeconds);
    const QString music = wholePart(dna.musicPresence * 100);
    return {
        {QStringLiteral("Hook"), hook == u"\u2013" ? hook : hook + QLatin1Char('s')},
        {QStringLiteral("Pace"),
         std::isfinite(dna.pacingMultiplier) ? QString::number(dna.pacingMultiplier, 'f', 1) + QLatin1Char('x')
                                             : QStringLiteral(u"\u2013")},
        {QStringLiteral("Music"), music == u"\u2013" ? music : music + QLatin1Char('%')},
        {QStringLiteral("Engage"),
         std::isfinite(dna.engagementRate) ? QString::number(dna.engagementRate * 100, 'f', 1) + QLatin1Char('%')
                                           : QStringLiteral(u"\u2013")},
        {QStringLiteral("Growth"), titleCased(dna.growthTrajectory)},
    };
}

} // namespace oryn
