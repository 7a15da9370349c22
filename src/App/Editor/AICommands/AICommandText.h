#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

namespace oryn {

struct AICommandClipsAsTyped;

/// The forms of one typed AI command that the router and its grammar read.
struct AICommandText {
    /// The longest prefix the keyword tests look at.
    static constexpr qsizetype kTestedLength = 1000;

    /// Exactly as received.
    QString command;
    /// The first 1000 characters, spaces and tabs trimmed off both ends, lower-cased.
    QString normalized;
    /// Like `normalized` but keeping its case (identifiers read from the text).
    QString cut;
    /// The whole command trimmed of spaces and tabs; neither cut nor lower-cased.
    QString trimmed;
    /// `normalized` split into words (letters, digits, '.', '%', ':' and '-' inside a
    /// word); trailing full stops dropped.
    QStringList words;
    /// Whether the timeline holds beat markers: the in-house workflow's beat snap
    /// claims its phrases only then. Set by the router from the store.
    bool hasBeatMarkers = false;
    /// Within a line of several requests, what its clip references are read
    /// against (the timeline as the line was typed); none for a line of one.
    std::shared_ptr<const AICommandClipsAsTyped> asTyped;

    static AICommandText from(const QString& command);
    /// The same text with whatever stands in double quotes (straight or curly)
    /// blanked: quoted words are the user's data (a title, a name), never the
    /// keyword that picks a command. The quotes themselves stay.
    AICommandText keywordsOnly() const;

    bool contains(const char* phrase) const;
    bool containsAny(std::initializer_list<const char*> phrases) const;
    bool startsWith(const char* prefix) const;
    bool equals(const char* text) const;
    /// True when `word` stands as a whole word (not inside "clock" for "lock").
    bool hasWord(const char* word) const;
    bool hasAnyWord(std::initializer_list<const char*> words) const;
};

} // namespace oryn
