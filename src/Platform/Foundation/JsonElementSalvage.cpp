#include "Platform/Foundation/JsonElementSalvage.h"

#include "Platform/Foundation/JsonStringTracker.h"

#include <QByteArray>

namespace oryn::JsonElementSalvage {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(QByteArrayView text, qsizetype at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

} // namespace

std::optional<Salvaged> salvage(QByteArrayView text, bool members)
{
    const char open = members ? '{' : '[';
    const char close = members ? '}' : ']';
    qsizetype at = skipSpace(text, 0);
    // A byte-order mark some editors put first.
    if (text.sliced(at).startsWith(QByteArrayView("\xEF\xBB\xBF")))
        at = skipSpace(text, at + 3);
    if (at >= text.size() || text[at] != open)
        return std::nullopt;
    ++at;

    Salvaged salvaged{members ? Json::object() : Json::array(), 0};
    const auto take = [&](QByteArrayView element) {
        // Surrounding space is not part of the element (and an empty one is nothing).
        qsizetype from = 0;
        qsizetype to = element.size();
        while (from < to && isSpace(element[from]))
            ++from;
        while (to > from && isSpace(element[to - 1]))
            --to;
        element = element.sliced(from, to - from);
        if (element.isEmpty()) {
            ++salvaged.leftOut;
            return;
        }
        if (!members) {
            if (auto one = parseJson(element))
                salvaged.tree.push_back(std::move(*one));
            else
                ++salvaged.leftOut;
            return;
        }
        QByteArray wrapped;
        wrapped.reserve(element.size() + 2);
        wrapped.append('{').append(element.data(), element.size()).append('}');
        auto one = parseJson(wrapped);
        if (!one || !one->is_object() || one->size() != 1) {
            ++salvaged.leftOut;
            return;
        }
        // A later member of the same name wins, as when the whole object reads.
        for (auto it = one->begin(); it != one->end(); ++it)
            salvaged.tree[it.key()] = std::move(it.value());
    };

    qsizetype depth = 0;
    JsonStringTracker strings;
    qsizetype start = at;
    bool any = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (strings.inString(c))
            continue;
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0) {
                if (c != close)
                    return std::nullopt;
                const QByteArrayView last = text.sliced(start, at - start);
                // "[]" and "{}" hold no element; "[1,]" ends on an empty one.
                if (any || skipSpace(last, 0) < last.size())
                    take(last);
                // Only space may follow the end of the list.
                if (skipSpace(text, at + 1) != text.size())
                    return std::nullopt;
                return salvaged;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            take(text.sliced(start, at - start));
            any = true;
            start = at + 1;
        }
    }
    return std::nullopt;
}

} // namespace oryn::JsonElementSalvage
