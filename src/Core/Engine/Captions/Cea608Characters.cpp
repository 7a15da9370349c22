/*
 * Turns CEA-608 byte values into UTF-16 characters by table and by switch. Callers index a
 * returned table with the second byte less 0x20, so 0x37 in the special set is entry 23, the music
 * note. A zero means no character, and the SCC decoder writes nothing for it. Parity and channel
 * bits must be masked off first: 0x19 has to arrive as 0x11 to find its set.
 */
#include "Core/Engine/Captions/Cea608Characters.h"

namespace oryn::Cea608Characters {

namespace {

// Second bytes 0x20 … 0x3F.
constexpr char16_t kSpecial[32] = {0,    0,    0,    0,         0,    0,    0,    0,    0,    0,    0,
                                   0,    0,    0,    0,         0,    u'®', u'°', u'½', u'¿', u'™', u'¢',
                                   u'£', u'♪', u'à', u'\u00A0', u'è', u'â', u'ê', u'î', u'ô', u'û'};
constexpr char16_t kSpanishFrench[32] = {u'Á', u'É', u'Ó', u'Ú', u'Ü', u'ü', u'‘', u'¡', u'*', u'’', u'—',
                                         u'©', u'℠', u'•', u'“', u'”', u'À', u'Â', u'Ç', u'È', u'Ê', u'Ë',
                                         u'ë', u'Î', u'Ï', u'ï', u'Ô', u'Ù', u'ù', u'Û', u'«', u'»'};
constexpr char16_t kPortugueseGerman[32] = {u'Ã',  u'ã', u'Í', u'Ì', u'ì', u'Ò', u'ò', u'Õ', u'õ', u'{', u'}',
                                            u'\\', u'^', u'_', u'|', u'~', u'Ä', u'ä', u'Ö', u'ö', u'ß', u'¥',
                                            u'¤',  u'¦', u'Å', u'å', u'Ø', u'ø', u'┌', u'┐', u'└', u'┘'};
// Lets an unknown set be indexed like the others, without a null check.
constexpr char16_t kNone[32] = {};

} // namespace

const char16_t* characterSet(int set)
{
    switch (set) {
    case 0x11: return kSpecial;
    case 0x12: return kSpanishFrench;
    case 0x13: return kPortugueseGerman;
    default: return kNone;
    }
}

char16_t basicCharacter(int byte)
{
    switch (byte) {
    case 0x2A: return u'á';
    case 0x5C: return u'é';
    case 0x5E: return u'í';
    case 0x5F: return u'ó';
    case 0x60: return u'ú';
    case 0x7B: return u'ç';
    case 0x7C: return u'÷';
    case 0x7D: return u'Ñ';
    case 0x7E: return u'ñ';
    case 0x7F: return u'█';
    // Control bytes below 0x20, and values that still carry the parity bit, give 0.
    default: return byte >= 0x20 && byte < 0x7F ? char16_t(byte) : 0;
    }
}

} // namespace oryn::Cea608Characters
