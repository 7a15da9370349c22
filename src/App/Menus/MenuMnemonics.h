#pragma once

#include <QSet>
#include <QStringList>

namespace oryn {

/// Keyboard mnemonics for one level of menu titles (the bar, or the items of one menu).
///
/// Each title gets at most one "&" before the letter that opens or chooses it, unique
/// among its siblings (compared case-insensitively). A letter that starts a word is
/// preferred, then any other letter or digit of the title. Letters in `avoid` (keys
/// that Alt+letter already runs elsewhere) are taken only when nothing else is left.
/// A literal "&" in a title is doubled so it shows as itself. Titles that find no free
/// letter keep none.
QStringList withMnemonics(const QStringList& titles, const QSet<QChar>& avoid = {});

/// The letter a title's mnemonic names (lower case), or a null character.
QChar mnemonicLetter(const QString& titleWithMnemonic);

} // namespace oryn
