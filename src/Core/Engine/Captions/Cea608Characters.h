#pragma once

#include <QChar>

namespace oryn::Cea608Characters {

/// The characters of a CEA-608 character set for the second bytes 0x20 to 0x3F:
/// `set` 0x11 is the special set (0x30 to 0x3F only; the rest are 0), 0x12 the
/// extended Spanish, French and miscellaneous set, 0x13 the extended Portuguese,
/// German and Danish set. Any other `set` gives a table of zeros. The special set's
/// transparent space (0x39) is a no-break space.
const char16_t* characterSet(int set);

/// The character a basic byte (0x20 to 0x7F) shows: ASCII, except for the nine
/// places CEA-608 gives accented letters and signs, and 0x7F, a solid block.
char16_t basicCharacter(int byte);

} // namespace oryn::Cea608Characters
