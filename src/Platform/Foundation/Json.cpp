#include "Platform/Foundation/Json.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonFastReader.h"
#include "Platform/Foundation/JsonPieceWriter.h"
#include "Platform/Foundation/JsonStringTracker.h"
#include "Platform/Foundation/JsonTreeBytes.h"
#include "Platform/Foundation/ReaderMemory.h"

#include <nlohmann/json.hpp>

#include <atomic>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

QString tooManyValues()
{
    return QStringLiteral("the document holds more than %1 values").arg(kMaxJsonValues);
}

// Depth of brackets outside strings; the tree walkers below recurse, so hostile
// nesting is refused before it can exhaust the stack. Values are counted on the
// way, more rather than fewer (every value but the first follows a bracket, a
// comma or a colon), before the library builds any of them.
std::optional<QString> shapeRefusal(QByteArrayView text)
{
    int depth = 0;
    qint64 values = 1;
    JsonStringTracker strings;
    for (const char c : text) {
        if (strings.inString(c))
            continue;
        if (c == '[' || c == '{') {
            ++values;
            if (++depth > kMaxJsonDepth)
                return QStringLiteral("JSON nesting is deeper than %1").arg(CountText::of(kMaxJsonDepth, u"level"));
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' || c == ':') {
            ++values;
        }
    }
    if (values > kMaxJsonValues)
        return tooManyValues();
    return std::nullopt;
}

/// The text being written: a QByteArray grown by doubling and filled through a
/// raw pointer, so each append is a bounds check and a copy, and the finished
/// document is handed over without copying it again.
class OutputBuffer {
public:
    OutputBuffer() = default;
    /// Hands the text to `sink` each time about `pieceSize` bytes have gathered,
    /// instead of keeping it all; take() then returns what is left.
    OutputBuffer(const std::function<bool(QByteArrayView)>* sink, qsizetype pieceSize)
        : m_sink(sink)
        , m_pieceSize(pieceSize)
    {
    }

    void append(const char* data, std::size_t size)
    {
        char* at = reserveFor(size);
        std::memcpy(at, data, size);
        m_used += qsizetype(size);
    }
    void append(std::string_view text) { append(text.data(), text.size()); }
    void append(char c)
    {
        *reserveFor(1) = c;
        ++m_used;
    }
    void appendRepeated(char c, std::size_t count)
    {
        char* at = reserveFor(count);
        std::memset(at, c, count);
        m_used += qsizetype(count);
    }
    QByteArray take()
    {
        m_bytes.resize(m_used);
        return std::move(m_bytes);
    }

    /// False once the sink refused a piece.
    bool sinkAccepted() const { return m_sinkAccepted; }

private:
    char* reserveFor(std::size_t size)
    {
        if (m_sink && m_used >= m_pieceSize) {
            // A refused piece is dropped with the rest; the writer's result says so.
            m_sinkAccepted = m_sinkAccepted && (*m_sink)(QByteArrayView(m_data, m_used));
            m_used = 0;
        }
        if (m_used + qsizetype(size) > m_capacity) {
            m_capacity = std::max<qsizetype>(m_capacity * 2, m_used + qsizetype(size) + 4096);
            m_bytes.resize(m_capacity);
            m_data = m_bytes.data();
        }
        return m_data + m_used;
    }

    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_used = 0;
    qsizetype m_capacity = 0;
    const std::function<bool(QByteArrayView)>* m_sink = nullptr;
    qsizetype m_pieceSize = 0;
    bool m_sinkAccepted = true;
};

class Writer {
public:
    explicit Writer(JsonStyle style)
        : m_style(style)
    {
    }
    Writer(JsonStyle style, const std::function<bool(QByteArrayView)>* sink, qsizetype pieceSize)
        : m_style(style)
        , m_out(sink, pieceSize)
    {
    }

    JsonStatus write(const Json& value, int depth)
    {
        switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: m_out.append("null"); return {};
        case Json::value_t::boolean: m_out.append(value.get<bool>() ? "true" : "false"); return {};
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

    QByteArray take() { return m_out.take(); }
    bool sinkAccepted() const { return m_out.sinkAccepted(); }
    void appendText(QByteArrayView text) { m_out.append(text.data(), std::size_t(text.size())); }
    void lineBreak(int depth) { newline(depth); }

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
        m_out.append('"');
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
            case '"': m_out.append("\\\""); break;
            case '\\': m_out.append("\\\\"); break;
            case '\b': m_out.append("\\b"); break;
            case '\f': m_out.append("\\f"); break;
            case '\n': m_out.append("\\n"); break;
            case '\r': m_out.append("\\r"); break;
            case '\t': m_out.append("\\t"); break;
            case '/':
                if (m_style.escapeSlashes)
                    m_out.append("\\/");
                else
                    m_out.append('/');
                break;
            default:
                if (c < 0x20) {
                    m_out.append("\\u00");
                    m_out.append(kHex[c >> 4]);
                    m_out.append(kHex[c & 0xF]);
                } else {
                    m_out.append(ch);
                }
            }
        }
        m_out.append(run, std::size_t(end - run));
        m_out.append('"');
    }

    void newline(int depth)
    {
        if (!m_style.pretty)
            return;
        m_out.append('\n');
        m_out.appendRepeated(' ', std::size_t(depth) * 2);
    }

    JsonStatus writeArray(const Json& value, int depth)
    {
        if (value.empty()) {
            m_out.append("[]");
            return {};
        }
        m_out.append('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first)
                m_out.append(',');
            first = false;
            newline(depth + 1);
            if (auto status = write(element, depth + 1); !status)
                return status;
        }
        newline(depth);
        m_out.append(']');
        return {};
    }

    using Member = std::pair<const std::string*, const Json*>;

    /// Sorts an object's members by key. The records of one type list the same
    /// keys in the same order (ten thousand clips, each with its transform and
    /// audio settings), so the order found for a list of keys is kept and reused
    /// for the next object that lists exactly those keys: checking a list costs
    /// one comparison per key instead of a sort.
    void sortByKey(std::vector<Member>& members)
    {
        std::size_t signature = members.size();
        signature = signature * 31 + std::hash<std::string>{}(*members.front().first);
        signature = signature * 31 + std::hash<std::string>{}(*members.back().first);
        KeyOrder& known = m_keyOrders[signature];
        const bool same = known.keys.size() == members.size()
            && std::equal(members.begin(), members.end(), known.keys.begin(),
                          [](const Member& m, const std::string& key) { return *m.first == key; });
        if (same) {
            m_sorted.clear();
            for (const std::uint32_t i : known.order)
                m_sorted.push_back(members[i]);
            members.swap(m_sorted);
            return;
        }
        // Keys of one object are unique, so any sort gives the one order.
        std::vector<std::uint32_t> order(members.size());
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return *members[a].first < *members[b].first; });
        known.keys.clear();
        for (const Member& m : members)
            known.keys.push_back(*m.first);
        known.order = order;
        m_sorted.clear();
        for (const std::uint32_t i : order)
            m_sorted.push_back(members[i]);
        members.swap(m_sorted);
    }

    JsonStatus writeObject(const Json& value, int depth)
    {
        if (value.empty()) {
            m_out.append("{}");
            return {};
        }
        std::vector<Member> members;
        members.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it)
            members.emplace_back(&it.key(), &it.value());
        if (m_style.sortedKeys)
            sortByKey(members);
        m_out.append('{');
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!first)
                m_out.append(',');
            first = false;
            newline(depth + 1);
            writeString(*key);
            m_out.append(m_style.pretty ? std::string_view(" : ") : std::string_view(":"));
            if (auto status = write(*member, depth + 1); !status)
                return std::unexpected(status.error().within(QString::fromStdString(*key)));
        }
        newline(depth);
        m_out.append('}');
        return {};
    }

    struct KeyOrder {
        std::vector<std::string> keys;
        std::vector<std::uint32_t> order;
    };

    JsonStyle m_style;
    OutputBuffer m_out;
    std::unordered_map<std::size_t, KeyOrder> m_keyOrders;
    std::vector<Member> m_sorted; // scratch for sortByKey
};

} // namespace

namespace {
std::atomic<qint64> g_bytesParsed{0};
}

qint64 JsonTreeBytes::parsed()
{
    return g_bytesParsed.load(std::memory_order_relaxed);
}

namespace {

/// Follows the library's parser without building anything and keeps its fault.
class FaultOnly final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        fault = QString::fromUtf8(e.what());
        return false;
    }

    std::optional<QString> fault;
};

JsonResult<Json> parseWithinBounds(QByteArrayView text)
{
    // Text of fewer bytes than the value bound cannot hold more values than it; a
    // longer one is counted before any value is built.
    const bool mayHoldTooMany = text.size() > kMaxJsonValues;
    if (mayHoldTooMany) {
        if (auto refusal = shapeRefusal(text))
            return std::unexpected(jsonError(std::move(*refusal)));
    }
    // Well-formed documents within the limits take the fast road; the library's
    // parser speaks for the rest, once their shape is known to be safe.
    if (auto tree = detail::readJsonFast(text))
        return std::move(*tree);
    if (!mayHoldTooMany) {
        if (auto refusal = shapeRefusal(text))
            return std::unexpected(jsonError(std::move(*refusal)));
    }
    // Malformed text is only told apart here, not built: the library's parser
    // builds a tree up to the fault, and a large tree the library destroys just
    // after a failed allocation ends the process.
    FaultOnly faults;
    Json::sax_parse(text.begin(), text.end(), &faults);
    if (faults.fault)
        return std::unexpected(jsonError(QStringLiteral("malformed JSON: ") + *faults.fault));
    try {
        Json tree = Json::parse(text.begin(), text.end());
        return tree;
    } catch (const Json::exception& e) {
        return std::unexpected(jsonError(QStringLiteral("malformed JSON: ") + QString::fromUtf8(e.what())));
    }
}

} // namespace

JsonResult<Json> parseJson(QByteArrayView text)
{
    g_bytesParsed.fetch_add(text.size(), std::memory_order_relaxed);
    return ReaderMemory::orRefuse(
        [text] { return parseWithinBounds(text); },
        [] { return JsonResult<Json>(std::unexpected(jsonError(ReaderMemory::needsMoreMemory()))); });
}

std::expected<QByteArray, JsonError> encodeJson(const Json& value, JsonStyle style)
{
    Writer writer(style);
    if (auto status = writer.write(value, 0); !status)
        return std::unexpected(status.error());
    return writer.take();
}

JsonStatus encodeJsonInPieces(const Json& value, JsonStyle style, const std::function<bool(QByteArrayView)>& sink)
{
    constexpr qsizetype kPieceSize = qsizetype(1) << 20;
    Writer writer(style, &sink, kPieceSize);
    if (auto status = writer.write(value, 0); !status)
        return status;
    const QByteArray rest = writer.take();
    if (!writer.sinkAccepted() || (!rest.isEmpty() && !sink(rest)))
        return std::unexpected(jsonError(QStringLiteral("the written text was not taken")));
    return {};
}

struct JsonPieceWriter::State {
    State(JsonStyle style, std::function<bool(QByteArrayView)> givenSink)
        : sink(std::move(givenSink))
        , writer(style, &sink, qsizetype(1) << 20)
    {
    }
    std::function<bool(QByteArrayView)> sink;
    Writer writer;
};

JsonPieceWriter::JsonPieceWriter(JsonStyle style, std::function<bool(QByteArrayView)> sink)
    : m_state(std::make_unique<State>(style, std::move(sink)))
{
}

JsonPieceWriter::~JsonPieceWriter() = default;

void JsonPieceWriter::appendText(QByteArrayView text)
{
    m_state->writer.appendText(text);
}

void JsonPieceWriter::appendLineBreak(int depth)
{
    m_state->writer.lineBreak(depth);
}

JsonStatus JsonPieceWriter::appendValue(const Json& value, int depth)
{
    return m_state->writer.write(value, depth);
}

JsonStatus JsonPieceWriter::finish()
{
    const QByteArray rest = m_state->writer.take();
    if (!m_state->writer.sinkAccepted() || (!rest.isEmpty() && !m_state->sink(rest)))
        return std::unexpected(jsonError(QStringLiteral("the written text was not taken")));
    return {};
}

} // namespace oryn
