#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace oryn {

struct RemoteStyleDNA;

/// The texts of the channel search rows and the style DNA footer. Pure.
struct ChannelSearchTexts {
    /// The first character of the name, upper-cased; empty for an empty name.
    static QString avatarLetter(const QString& channelName);
    /// "999 videos", "1.0K videos", "2500.0K videos".
    static QString videoCountText(qint64 videoCount);
    /// Every word with its first letter in upper case and the rest in lower case.
    static QString titleCased(const QString& text);
    /// The five statistics of the footer, (label, value): Hook, Pace, Music, Engage, Growth.
    static QList<std::pair<QString, QString>> footerStats(const RemoteStyleDNA& dna);
};

} // namespace oryn
