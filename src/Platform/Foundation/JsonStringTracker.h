#pragma once

namespace oryn {

/// Follows a JSON text byte by byte, telling the bytes of its strings (their
/// quotes and escapes included) from the structure around them, so a bracket or
/// comma inside a string is never taken for one of the text's own.
class JsonStringTracker {
public:
    /// True when `c`, the next byte, belongs to a string.
    bool inString(char c)
    {
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
            return true;
        }
        if (c == '"')
            m_inString = true;
        return m_inString;
    }

private:
    bool m_inString = false;
    bool m_escaped = false;
};

} // namespace oryn
