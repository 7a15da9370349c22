#include "Core/Engine/Project/ProjectPackageSummary.h"

#include "Platform/Foundation/ReaderMemory.h"

#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace oryn {

namespace {

/// The members a project requires, in the order a missing one is reported.
constexpr std::array<std::string_view, 8> kRequired{"id",     "name",       "frameRate", "width",
                                                    "height", "colorSpace", "timelines", "mediaAssets"};

/// Follows the parser's events and keeps the few values of interest; nothing of
/// the rest is stored. Depths count the containers open around a value: the
/// document's object is depth 1, a timeline's or asset's object depth 3. A later
/// duplicate of a key replaces the earlier value, faults and all, as the document
/// reader's does.
class SummaryReader : public nlohmann::json_sax<Json> {
public:
    ProjectPackageSummary summary;
    std::optional<QString> fault;

    bool null() override { return scalar(Kind::other, {}); }
    bool boolean(bool) override { return scalar(Kind::other, {}); }
    bool number_integer(number_integer_t v) override { return scalar(Kind::number, double(v), v); }
    bool number_unsigned(number_unsigned_t v) override
    {
        if (v > number_unsigned_t(std::numeric_limits<qint64>::max()) && atVersion())
            return scalar(Kind::number, double(v), std::numeric_limits<qint64>::max());
        if (v > number_unsigned_t(std::numeric_limits<qint64>::max()))
            return scalar(Kind::number, double(v));
        return scalar(Kind::number, double(v), qint64(v));
    }
    bool number_float(number_float_t v, const string_t&) override
    {
        if (!std::isfinite(v))
            return failed(QStringLiteral("a number is out of range"));
        if (atVersion())
            return versionFault();
        std::optional<qint64> whole;
        if (v == std::floor(v) && std::abs(v) < 9.0e18)
            whole = qint64(v);
        return scalar(Kind::number, v, whole);
    }
    bool string(string_t& v) override { return scalar(Kind::string, {}, {}, &v); }
    bool binary(binary_t&) override { return scalar(Kind::other, {}); }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override
    {
        if (m_depth == 1) {
            m_atVersion = k == "formatVersion";
            m_member = memberIndex(k);
            if (m_member >= 0) {
                m_seen |= 1u << m_member;
                m_faults[std::size_t(m_member)].reset();
            }
        } else if (m_depth == 3 && m_zone != Zone::none) {
            m_elementKeyIsWanted = k == (m_zone == Zone::timelines ? "durationFrames" : "filePath");
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        return failed(QStringLiteral("the text is not well-formed JSON (at byte %1)").arg(position));
    }

    /// After the last event: the first fault of what a project requires.
    bool finish()
    {
        if (fault)
            return false;
        for (std::size_t i = 0; i < kRequired.size(); ++i) {
            const QString name = QString::fromLatin1(kRequired[i].data(), qsizetype(kRequired[i].size()));
            if (!(m_seen & (1u << i)))
                return failed(QStringLiteral("missing key \"%1\"").arg(name));
            if (m_faults[i])
                return failed(QStringLiteral("\"%1\": %2").arg(name, *m_faults[i]));
        }
        return true;
    }

private:
    enum class Kind { number, string, other };
    enum class Zone { none, timelines, assets };
    static constexpr int kTimelines = 6;
    static constexpr int kAssets = 7;

    bool atVersion() const { return m_depth == 1 && m_atVersion; }
    bool versionFault() { return failed(QStringLiteral("\"formatVersion\" is not a whole number from 0 up")); }

    static int memberIndex(std::string_view key)
    {
        for (std::size_t i = 0; i < kRequired.size(); ++i)
            if (kRequired[i] == key)
                return int(i);
        return -1;
    }

    bool failed(QString reason)
    {
        if (!fault)
            fault = std::move(reason);
        return false;
    }

    /// Notes a fault of the root member being read; reading goes on.
    bool memberFault(const QString& reason)
    {
        if (m_member >= 0 && !m_faults[std::size_t(m_member)])
            m_faults[std::size_t(m_member)] = reason;
        return true;
    }

    bool open(bool object)
    {
        if (atVersion())
            return versionFault();
        if (m_depth >= kMaxJsonDepth)
            return failed(QStringLiteral("nesting is deeper than %1").arg(kMaxJsonDepth));
        if (m_depth == 0 && !object)
            return failed(QStringLiteral("the document is not an object"));
        if (m_depth == 1 && m_member >= 0) {
            if (m_member != kTimelines && m_member != kAssets) {
                memberFault(QStringLiteral("wrong type"));
            } else if (object) {
                memberFault(QStringLiteral("not an array"));
            } else {
                m_zone = m_member == kTimelines ? Zone::timelines : Zone::assets;
                if (m_zone == Zone::timelines)
                    m_timelineLengths.clear();
                else
                    m_assetPaths.clear();
            }
        } else if (m_depth == 2 && m_zone != Zone::none) {
            if (!object)
                memberFault(QStringLiteral("an element is not an object"));
            m_elementKeyIsWanted = false;
            m_elementValue.reset();
            m_elementFault.reset();
        } else if (m_depth == 3 && m_zone != Zone::none && m_elementKeyIsWanted) {
            m_elementValue.reset();
            m_elementFault = QStringLiteral("an element's value has the wrong type");
        }
        ++m_depth;
        return true;
    }

    bool close()
    {
        --m_depth;
        if (m_depth == 2 && m_zone != Zone::none) {
            if (m_elementFault)
                memberFault(*m_elementFault);
            else if (!m_elementValue)
                memberFault(QStringLiteral("an element has no %1")
                                .arg(m_zone == Zone::timelines ? QStringLiteral("durationFrames")
                                                               : QStringLiteral("filePath")));
            else if (m_zone == Zone::timelines)
                m_timelineLengths.append(std::get<qint64>(*m_elementValue));
            else
                m_assetPaths.append(std::get<QString>(*m_elementValue));
        } else if (m_depth == 1 && m_zone != Zone::none) {
            if (m_zone == Zone::timelines) {
                summary.longestTimelineFrames = 0;
                for (const qint64 length : std::as_const(m_timelineLengths))
                    summary.longestTimelineFrames = std::max(summary.longestTimelineFrames, length);
            } else {
                summary.mediaFilePaths = m_assetPaths;
            }
            m_zone = Zone::none;
        }
        return true;
    }

    bool scalar(Kind kind, double number, std::optional<qint64> whole = {}, const string_t* text = nullptr)
    {
        if (m_depth == 0)
            return failed(QStringLiteral("the document is not an object"));
        if (m_depth == 1)
            return rootScalar(kind, number, whole, text);
        if (m_depth == 2 && m_zone != Zone::none)
            return memberFault(QStringLiteral("an element is not an object"));
        if (m_depth == 3 && m_zone != Zone::none && m_elementKeyIsWanted) {
            // A later duplicate inside the element replaces the earlier one.
            m_elementFault.reset();
            m_elementValue.reset();
            if (m_zone == Zone::timelines && whole)
                m_elementValue = *whole;
            else if (m_zone == Zone::assets && text)
                m_elementValue = QString::fromStdString(*text);
            else
                m_elementFault = QStringLiteral("an element's value has the wrong type");
        }
        return true;
    }

    bool rootScalar(Kind kind, double number, const std::optional<qint64>& whole, const string_t* text)
    {
        if (m_atVersion) {
            // As the document reader takes it: a whole number from 0 up, any past an
            // int newer than every build.
            if (!whole || *whole < 0)
                return versionFault();
            summary.formatVersion = int(std::min<qint64>(*whole, std::numeric_limits<int>::max()));
            return true;
        }
        switch (m_member) {
        case 0: // id
            return kind == Kind::string ? true : memberFault(QStringLiteral("wrong type"));
        case 1: // name
        case 5: // colorSpace
            if (kind != Kind::string)
                return memberFault(QStringLiteral("wrong type"));
            (m_member == 1 ? summary.name : summary.colorSpace) = QString::fromStdString(*text);
            return true;
        case 2: // frameRate
            if (kind != Kind::number)
                return memberFault(QStringLiteral("wrong type"));
            summary.frameRate = number;
            return true;
        case 3: // width
        case 4: // height
            if (!whole)
                return memberFault(QStringLiteral("wrong type"));
            (m_member == 3 ? summary.width : summary.height) = *whole;
            return true;
        case kTimelines:
        case kAssets: return memberFault(QStringLiteral("not an array"));
        default: return true;
        }
    }

    int m_depth = 0;
    /// Whether the root member being read is the format version.
    bool m_atVersion = false;
    /// The required member whose value is being read (at depth 1 and within), else -1.
    int m_member = -1;
    Zone m_zone = Zone::none;
    unsigned m_seen = 0;
    std::array<std::optional<QString>, kRequired.size()> m_faults;
    bool m_elementKeyIsWanted = false;
    std::optional<std::variant<qint64, QString>> m_elementValue;
    std::optional<QString> m_elementFault;
    QList<qint64> m_timelineLengths;
    QStringList m_assetPaths;
};

} // namespace

JsonResult<ProjectPackageSummary> ProjectPackageSummary::read(QByteArrayView text)
{
    return ReaderMemory::orRefuse(
        [text]() -> JsonResult<ProjectPackageSummary> {
            SummaryReader reader;
            const auto* begin = reinterpret_cast<const char*>(text.data());
            const bool parsed = Json::sax_parse(begin, begin + text.size(), &reader);
            if (!parsed || !reader.finish())
                return std::unexpected(
                    jsonError(reader.fault.value_or(QStringLiteral("the text is not well-formed JSON"))));
            return std::move(reader.summary);
        },
        [] { return JsonResult<ProjectPackageSummary>(std::unexpected(jsonError(ReaderMemory::needsMoreMemory()))); });
}

} // namespace oryn
