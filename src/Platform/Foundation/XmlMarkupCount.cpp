#include "Platform/Foundation/XmlMarkupCount.h"

#include <algorithm>

namespace oryn {

namespace {

template <class Char>
bool startsWith(const Char* at, const Char* end, const char* literal)
{
    for (; *literal; ++literal, ++at) {
        if (at == end || *at != Char(*literal))
            return false;
    }
    return true;
}

/// Where `terminator` ends, or `end` when it never comes.
template <class Char>
const Char* after(const Char* at, const Char* end, const char* terminator)
{
    for (; at != end; ++at) {
        if (*at == Char(terminator[0]) && startsWith(at, end, terminator)) {
            while (*terminator++)
                ++at;
            return at;
        }
    }
    return end;
}

template <class Char>
bool isSpace(Char c)
{
    return c == Char(' ') || c == Char('\t') || c == Char('\n') || c == Char('\r');
}

template <class Char>
XmlMarkupCount count(const Char* p, const Char* const end)
{
    XmlMarkupCount found;
    found.charactersScanned = end - p;
    while (p != end) {
        if (*p != Char('<')) {
            ++p;
            continue;
        }
        if (startsWith(p, end, "<!--")) {
            p = after(p + 4, end, "-->");
        } else if (startsWith(p, end, "<![CDATA[")) {
            p = after(p + 9, end, "]]>");
        } else if (startsWith(p, end, "<?")) {
            p = after(p + 2, end, "?>");
        } else if (startsWith(p, end, "<!") || startsWith(p, end, "</")) {
            // A declaration or an end tag: its quoted parts may hold '>'. The
            // internal subset of a type declaration is read on as markup, which
            // counts nothing there that is not an attribute anyway.
            ++p;
            Char quote = 0;
            for (; p != end && (quote || (*p != Char('>') && *p != Char('['))); ++p) {
                if (quote && *p == quote)
                    quote = 0;
                else if (!quote && (*p == Char('"') || *p == Char('\'')))
                    quote = *p;
            }
        } else {
            // A start tag: one '=' per attribute, outside the quoted values, which
            // may hold '>' but never '<'.
            ++p;
            qint64 onThis = 0;
            const Char* name = nullptr;
            bool spaceBefore = false;
            for (; p != end && *p != Char('>') && *p != Char('<'); ++p) {
                const Char c = *p;
                if (c == Char('"') || c == Char('\'')) {
                    const Char* close = std::find(p + 1, end, c);
                    p = close == end ? end - 1 : close;
                    name = nullptr;
                    spaceBefore = false;
                } else if (c == Char('=')) {
                    ++onThis;
                    if (name && startsWith(name, end, "xmlns"))
                        ++found.namespaceDeclarations;
                    name = nullptr;
                } else if (isSpace(c)) {
                    spaceBefore = true;
                } else if (spaceBefore || !name) {
                    if (spaceBefore)
                        name = p;
                    spaceBefore = false;
                }
            }
            found.attributes += onThis;
            found.mostOnOneElement = std::max(found.mostOnOneElement, onThis);
        }
    }
    return found;
}

} // namespace

XmlMarkupCount XmlMarkupCount::of(QByteArrayView utf8)
{
    return count(utf8.data(), utf8.data() + utf8.size());
}

XmlMarkupCount XmlMarkupCount::of(QStringView text)
{
    return count(text.utf16(), text.utf16() + text.size());
}

} // namespace oryn
