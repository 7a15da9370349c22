#pragma once

#include <QRegularExpression>
#include <QString>

namespace oryn::test {

// A message says nothing changed when one of its clauses (up to . ; : ! ? — or a
// line break) reads "no … changed" or "nothing … changed", or when it says
// "unchanged". It says why when what is left of it, those clauses taken out,
// holds a word of cause: a negation or a missing thing ("no", "not", "without",
// "empty"…), a fact about the project ("is", "has", "already", "matches"…; not
// "was" or "were", which restate: "settings were kept"), a
// cause ("because", "since", "only"…), a stop ("stopped", "cancelled", "failed")
// or what to do instead ("select", "choose", "type", "set", "detect"…). A subject or a
// restatement ("Flare settings kept") is no reason.
inline const QRegularExpression& nothingChangedClause()
{
    static const QRegularExpression clause(
        QStringLiteral(R"(\b(?:no|nothing)\b[^.;:!?\x{2014}\n]*?\bchanged\b|\bunchanged\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return clause;
}

inline bool saysNothingChanged(const QString& message)
{
    return nothingChangedClause().match(message).hasMatch();
}

inline bool saysWhy(const QString& message)
{
    static const QRegularExpression cause(
        QStringLiteral(R"(\b(?:because|since|so|already|only|until|unless|first|yet|no|none|not|nothing|never|)"
                       R"(cannot|can't|could|couldn't|without|empty|missing|offline|outside|beyond|too|)"
                       R"(stopped|cancell?ed|failed|refused|is|are|has|have|holds|matches|match|)"
                       R"(leaves|lies|takes|needs?|must|exists?|found|select|choose|pick|type|enter|name|add|set|)"
                       R"(open|detect|tap|load|record|import)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString rest = message;
    rest.remove(nothingChangedClause());
    return cause.match(rest).hasMatch();
}

/// A message says it changed what one sees or hears when one of its clauses reads
/// as a done edit ("Applied …", "Freeze frame inserted (2.0s).", "… stabilized")
/// with no negation in it, and it is not about what only organises the project
/// (a keyword, role, marker, label, name, note, rating or audition).
inline bool saysItChangedPictureOrSound(const QString& message)
{
    static const QRegularExpression done(
        QStringLiteral(R"(\b(?:applied|added|inserted|created|replaced|converted|generated|changed|stabili[sz]ed|)"
                       R"(denoised|normali[sz]ed|enhanced|restored|synced|synchroni[sz]ed|matched|cleaned|fixed|)"
                       R"(tightened|trimmed|reframed|retimed|frozen|graded|corrected|limited|mixed)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression negation(
        QStringLiteral(R"(\b(?:no|not|nothing|none|never|cannot|can't|without|failed|refused|unchanged|kept)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression organising(
        QStringLiteral(R"(\b(?:keywords?|roles?|subroles?|markers?|labels?|names?|notes?|ratings?|auditions?|)"
                       R"(metadata|tags?|favou?rites?|chapters?)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression clauseEnd(QStringLiteral("[.;:!?\\x{2014}\\n]"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    if (organising.match(message).hasMatch())
        return false;
    for (const QString& clause : message.split(clauseEnd))
        if (done.match(clause).hasMatch() && !negation.match(clause).hasMatch())
            return true;
    return false;
}

} // namespace oryn::test
