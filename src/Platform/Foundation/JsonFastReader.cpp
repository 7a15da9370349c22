#include "Platform/Foundation/JsonFastReader.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/JsonTeardown.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include <charconv>
#include <cstdint>
#include <string>

namespace oryn::detail {

namespace {

/// Finds a member of an object being read by its key: by looking through a few,
/// and through an index of their keys' hashes once there are more, so that an
/// object of a million keys out of order costs a million looks, not a million
/// squared. The index names members by position, which stays put as the list grows.
class KeyIndex {
public:
    JsonMember* find(std::vector<JsonMember>& members, const std::string& key)
    {
        if (members.size() <= kLookedThrough) {
            const auto same =
                std::find_if(members.begin(), members.end(), [&](const JsonMember& m) { return m.first == key; });
            return same == members.end() ? nullptr : &*same;
        }
        // Members are added, never removed or reordered, and a repeated key never
        // adds one: those not indexed yet are the last ones.
        for (std::size_t i = m_byHash.size(); i < members.size(); ++i)
            m_byHash.emplace(std::hash<std::string>{}(members[i].first), i);
        const auto [first, last] = m_byHash.equal_range(std::hash<std::string>{}(key));
        for (auto it = first; it != last; ++it) {
            if (members[it->second].first == key)
                return &members[it->second];
        }
        return nullptr;
    }

private:
    static constexpr std::size_t kLookedThrough = 16;
    std::unordered_multimap<std::size_t, std::size_t> m_byHash;
};

class FastReader {
public:
    FastReader(const char* begin, const char* end)
        : m_p(begin)
        , m_end(end)
    {
        // Never reallocated, so a depth's list stays where the reads below it left it.
        m_scratch.reserve(std::size_t(kMaxJsonDepth) + 1);
    }
    /// What is left in the lists of a reading that stopped goes without allocating.
    ~FastReader()
    {
        for (std::vector<JsonMember>& members : m_scratch)
            for (JsonMember& member : members)
                tearDownJson(member.second);
    }
    FastReader(const FastReader&) = delete;
    FastReader& operator=(const FastReader&) = delete;

    bool document(Json& out)
    {
        if (m_end - m_p >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
            m_p += 3;
        skipSpace();
        if (!value(out))
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    unsigned char byte(std::ptrdiff_t offset) const { return static_cast<unsigned char>(m_p[offset]); }

    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool literal(const char* word, std::size_t length)
    {
        if (static_cast<std::size_t>(m_end - m_p) < length || std::char_traits<char>::compare(m_p, word, length) != 0)
            return false;
        m_p += length;
        return true;
    }

    bool value(Json& out)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
        case '[': {
            // Reading recurses: text nested deeper than the codec's limit is left
            // to the caller, whose check refuses it with its message.
            if (m_depth >= kMaxJsonDepth)
                return false;
            ++m_depth;
            const bool read = *m_p == '{' ? object(out) : array(out);
            --m_depth;
            return read;
        }
        case '"': {
            std::string text;
            if (!string(text))
                return false;
            out = Json(std::move(text));
            return true;
        }
        case 't':
            if (!literal("true", 4))
                return false;
            out = Json(true);
            return true;
        case 'f':
            if (!literal("false", 5))
                return false;
            out = Json(false);
            return true;
        case 'n':
            if (!literal("null", 4))
                return false;
            out = Json(nullptr);
            return true;
        default: return number(out);
        }
    }

    bool object(Json& out)
    {
        ++m_p;
        // Members gather in a list of their own and move into the object once it
        // is complete: an object's storage keeps its keys const, so growing it
        // member by member would copy every value already in it, deeply. The list
        // is this depth's scratch list, kept between objects, so reading ten
        // thousand records of fifty keys does not grow a new list for each.
        if (m_scratch.size() <= std::size_t(m_depth))
            m_scratch.resize(std::size_t(m_depth) + 1);
        std::vector<JsonMember>& members = m_scratch[std::size_t(m_depth)];
        members.clear();
        skipSpace();
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
            out = Json::object();
            return true;
        }
        // While every key so far came in ascending order, a key above the last one
        // is above all of them, so it is new and needs no search.
        bool ascending = true;
        KeyIndex index;
        for (;;) {
            skipSpace();
            if (m_p == m_end || *m_p != '"')
                return false;
            std::string key;
            if (!string(key))
                return false;
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
            skipSpace();
            Json member;
            const JsonTeardown memberGone(member);
            if (!value(member))
                return false;
            if (ascending && (members.empty() || jsonKeyLess(members.back().first, key))) {
                members.emplace_back(std::move(key), std::move(member));
            } else {
                ascending = false;
                // The library's rule for a repeated key: first place, last value.
                if (JsonMember* same = index.find(members, key))
                    same->second = std::move(member);
                else
                    members.emplace_back(std::move(key), std::move(member));
            }
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p != '}')
                return false;
            ++m_p;
            out = jsonObjectFrom(std::move(members));
            return true;
        }
    }

    bool array(Json& out)
    {
        ++m_p;
        out = Json::array();
        auto& elements = out.get_ref<Json::array_t&>();
        skipSpace();
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        for (;;) {
            skipSpace();
            Json element;
            const JsonTeardown elementGone(element);
            if (!value(element))
                return false;
            elements.push_back(std::move(element));
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p != ']')
                return false;
            ++m_p;
            return true;
        }
    }

    /// Length of the well-formed UTF-8 sequence of two to four bytes at m_p, or 0.
    int sequenceLength() const
    {
        const auto in = [&](std::ptrdiff_t at, unsigned lo, unsigned hi) {
            return m_end - m_p > at && byte(at) >= lo && byte(at) <= hi;
        };
        const unsigned lead = byte(0);
        if (lead >= 0xC2 && lead <= 0xDF)
            return in(1, 0x80, 0xBF) ? 2 : 0;
        if (lead == 0xE0)
            return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
            return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        if (lead == 0xED)
            return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
        if (lead == 0xF0)
            return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (lead >= 0xF1 && lead <= 0xF3)
            return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (lead == 0xF4)
            return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    bool string(std::string& out)
    {
        ++m_p;
        const char* run = m_p;
        for (;;) {
            if (m_p == m_end)
                return false;
            const unsigned char c = byte(0);
            if (c == '"') {
                out.append(run, m_p);
                ++m_p;
                return true;
            }
            if (c == '\\') {
                out.append(run, m_p);
                if (!escape(out))
                    return false;
                run = m_p;
                continue;
            }
            if (c < 0x20)
                return false;
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            const int length = sequenceLength();
            if (length == 0)
                return false;
            m_p += length;
        }
    }

    bool hex4(unsigned& out)
    {
        if (m_end - m_p < 4)
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_p++;
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    bool escape(std::string& out)
    {
        ++m_p; // the backslash
        if (m_p == m_end)
            return false;
        const char c = *m_p++;
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        unsigned code = 0;
        if (!hex4(code))
            return false;
        if (code >= 0xDC00 && code <= 0xDFFF)
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                return false;
            m_p += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    bool digits()
    {
        const char* start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p != start;
    }

    // The grammar of JSON numbers. Integers within range are stored as the library
    // stores them (unsigned unless negative); everything else that is unusual
    // (out of range, underflow) is left to the library.
    bool number(Json& out)
    {
        const char* start = m_p;
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        if (m_p == m_end)
            return false;
        if (*m_p == '0')
            ++m_p;
        else if (*m_p >= '1' && *m_p <= '9')
            digits();
        else
            return false;
        bool integral = true;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            if (!digits())
                return false;
            integral = false;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digits())
                return false;
            integral = false;
        }
        if (integral) {
            if (negative) {
                std::int64_t v = 0;
                const auto r = std::from_chars(start, m_p, v);
                if (r.ec == std::errc() && r.ptr == m_p) {
                    out = Json(v);
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                const auto r = std::from_chars(start, m_p, v);
                if (r.ec == std::errc() && r.ptr == m_p) {
                    out = Json(v);
                    return true;
                }
            }
            // An integer past 64 bits: the library keeps it as the nearest double.
        }
        double v = 0;
        const auto r = std::from_chars(start, m_p, v);
        if (r.ec == std::errc::result_out_of_range && r.ptr == m_p && underflows(start, m_p)) {
            // Too small for a double: the library reads it as zero (too large, it refuses it).
            out = Json(negative ? -0.0 : 0.0);
            return true;
        }
        if (r.ec != std::errc() || r.ptr != m_p)
            return false;
        out = Json(v);
        return true;
    }

    /// Whether a well-formed number is nearer zero than one (rather than beyond it):
    /// the decimal place of its first significant digit, moved by its exponent.
    static bool underflows(const char* p, const char* end)
    {
        constexpr qint64 kFar = 1'000'000'000;
        if (*p == '-')
            ++p;
        qint64 place = 0;
        bool significant = false;
        for (; p != end && *p >= '0' && *p <= '9'; ++p) {
            significant = significant || *p != '0';
            place += significant ? 1 : 0;
        }
        if (p != end && *p == '.') {
            for (++p; p != end && *p >= '0' && *p <= '9'; ++p) {
                if (!significant && *p == '0')
                    --place;
                significant = significant || *p != '0';
            }
        }
        qint64 exponent = 0;
        bool below = false;
        if (p != end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != end && (*p == '+' || *p == '-'))
                below = *p++ == '-';
            for (; p != end; ++p)
                exponent = std::min(exponent * 10 + (*p - '0'), kFar);
        }
        return place + (below ? -exponent : exponent) < 0;
    }

    const char* m_p;
    const char* const m_end;
    int m_depth = 0;
    std::vector<std::vector<JsonMember>> m_scratch; // one list of members per depth
};

} // namespace

std::optional<Json> readJsonFast(QByteArrayView text)
{
    Json tree;
    const JsonTeardown treeGone(tree); // what a failed reading built
    FastReader reader(text.data(), text.data() + text.size());
    if (!reader.document(tree))
        return std::nullopt;
    return tree;
}

} // namespace oryn::detail
