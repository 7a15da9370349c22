#include "Platform/Foundation/Json.h"

#include "Platform/Foundation/JsonFastReader.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace oryn {

QString JsonError::message() const
{
    return path.isEmpty() ? reason : path + QStringLiteral(": ") + reason;
}

JsonError JsonError::within(const QString& key) const
{
    if (path.isEmpty())
        return {key, reason};
    return {key + (path.startsWith(u'[') ? QString() : QStringLiteral(".")) + path, reason};
}

JsonError JsonError::within(qsizetype index) const
{
    const QString component = u'[' + QString::number(index) + u']';
    return {component + (path.isEmpty() || path.startsWith(u'[') ? path : u'.' + path), reason};
}

JsonError jsonError(QString reason)
{
    return {QString(), std::move(reason)};
}

namespace {

// Depth of brackets outside strings; the tree walkers below recurse, so hostile
// nesting is refused before it can exhaust the stack.
bool nestingWithinLimit(QByteArrayView text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return false;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

class Writer {
public:
    explicit Writer(JsonStyle style)
        : m_style(style)
    {
    }

    JsonStatus write(const Json& value, int depth)
    {
        switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: m_out += "null"; return {};
        case Json::value_t::boolean: m_out += value.get<bool>() ? "true" : "false"; return {};
        case Json::value_t::number_integer: appendNumber(value.get<std::int64_t>()); return {};
        case Json::value_t::number_unsigned: appendNumber(value.get<std::uint64_t>()); return {};
        case Json::value_t::number_float: return writeDouble(value.get<double>());
        case Json::value_t::string: writeString(value.get_ref<const std::string&>()); return {};
        case Json::value_t::binary:
            return std::unexpected(jsonError(QStringLiteral("binary values have no JSON form")));
        case Json::value_t::array: return writeArray(value, depth);
        case Json::value_t::object: return writeObject(value, depth);
        }
        return {};
    }

    QByteArray take() const { return QByteArray(m_out.data(), qsizetype(m_out.size())); }

private:
    template <class N>
    void appendNumber(N n)
    {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
        m_out.append(buffer, std::size_t(result.ptr - buffer));
    }

    JsonStatus writeDouble(double d)
    {
        if (!std::isfinite(d))
            return std::unexpected(jsonError(QStringLiteral("a number that is not finite has no JSON form")));
        // Whole values are written as integers (1 rather than 1.0), as the
        // platform encoder does; readers accept both forms.
        if (std::fabs(d) < 9007199254740992.0 && d == std::trunc(d)) {
            appendNumber(static_cast<std::int64_t>(d));
            return {};
        }
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
        m_out.append(buffer, std::size_t(result.ptr - buffer));
        return {};
    }

    void writeString(const std::string& s)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        m_out += '"';
        const char* run = s.data();
        const char* const end = s.data() + s.size();
        for (const char* p = run; p != end; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c >= 0x20 && c != '"' && c != '\\' && c != '/')
                continue;
            // Characters that need no escape go out in one piece.
            m_out.append(run, std::size_t(p - run));
            run = p + 1;
            const char ch = *p;
            switch (c) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '\b': m_out += "\\b"; break;
            case '\f': m_out += "\\f"; break;
            case '\n': m_out += "\\n"; break;
            case '\r': m_out += "\\r"; break;
            case '\t': m_out += "\\t"; break;
            case '/':
                if (m_style.escapeSlashes)
                    m_out += "\\/";
                else
                    m_out += '/';
                break;
            default:
                if (c < 0x20) {
                    m_out += "\\u00";
                    m_out += kHex[c >> 4];
                    m_out += kHex[c & 0xF];
                } else {
                    m_out += ch;
                }
            }
        }
        m_out.append(run, std::size_t(end - run));
        m_out += '"';
    }

    void newline(int depth)
    {
        if (!m_style.pretty)
            return;
        m_out += '\n';
        m_out.append(std::size_t(depth) * 2, ' ');
    }

    JsonStatus writeArray(const Json& value, int depth)
    {
        if (value.empty()) {
            m_out += "[]";
            return {};
        }
        m_out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first)
                m_out += ',';
            first = false;
            newline(depth + 1);
            if (auto status = write(element, depth + 1); !status)
                return status;
        }
        newline(depth);
        m_out += ']';
        return {};
    }

    JsonStatus writeObject(const Json& value, int depth)
    {
        if (value.empty()) {
            m_out += "{}";
            return {};
        }
        std::vector<std::pair<const std::string*, const Json*>> members;
        members.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it)
            members.emplace_back(&it.key(), &it.value());
        if (m_style.sortedKeys)
            std::stable_sort(members.begin(), members.end(),
                             [](const auto& a, const auto& b) { return *a.first < *b.first; });
        m_out += '{';
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!first)
                m_out += ',';
            first = false;
            newline(depth + 1);
            writeString(*key);
            m_out += m_style.pretty ? " : " : ":";
            if (auto status = write(*member, depth + 1); !status)
                return std::unexpected(status.error().within(QString::fromStdString(*key)));
        }
        newline(depth);
        m_out += '}';
        return {};
    }

    JsonStyle m_style;
    // A plain string: its appends are inline, which counts at a million lines.
    std::string m_out;
};

} // namespace

JsonResult<Json> parseJson(QByteArrayView text)
{
    if (!nestingWithinLimit(text))
        return std::unexpected(jsonError(QStringLiteral("JSON nesting is deeper than %1 levels").arg(kMaxJsonDepth)));
    // Well-formed documents take the fast road; the library's parser speaks for the rest.
    if (auto tree = detail::readJsonFast(text))
        return std::move(*tree);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        return std::unexpected(jsonError(QStringLiteral("malformed JSON: ") + QString::fromUtf8(e.what())));
    }
}

std::expected<QByteArray, JsonError> encodeJson(const Json& value, JsonStyle style)
{
    Writer writer(style);
    if (auto status = writer.write(value, 0); !status)
        return std::unexpected(status.error());
    return writer.take();
}

} // namespace oryn
