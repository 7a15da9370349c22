#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace oryn {

/// Text and parsing rules of the slider rows, kept apart from the widgets so they are
/// testable on their own.
struct SliderRowRules {
    using Format = std::function<QString(double)>;

    /// `format(value)` when given; else "%.0f" when the value is within 0.05 of a whole
    /// number, otherwise "%.1f".
    static QString displayString(double value, const Format& format = {});
    /// "<label>: <lower %.0f> – <upper %.0f>".
    static QString rowTooltip(const QString& label, double lower, double upper);
    /// "Reset to default (<default %.0f>)".
    static QString resetTooltip(double defaultValue);
    /// The text the edit field starts from: always "%.1f", whatever the format says.
    static QString editText(double value);
    /// One complete floating-point number in the locale-independent syntax, after trimming
    /// spaces and tabs: optional sign, exponent, hexadecimal form and the words for infinity
    /// and not-a-number are accepted; anything after the number makes the text invalid.
    static std::optional<double> parseNumber(const QString& text);
    /// The value a typed text commits: the parsed number clamped to [lower, upper], the
    /// lower bound for not-a-number; none when the text does not parse.
    static std::optional<double> committedValue(const QString& text, double lower, double upper);
    /// Bubble position as a fraction of the track: (value - lower) / (upper - lower), 0 for an
    /// empty range; not clamped.
    static double bubbleFraction(double value, double lower, double upper);
    /// Whether the reset button shows (only while hovered).
    static bool resetVisible(double value, double defaultValue) { return std::abs(value - defaultValue) > 0.001; }
    /// The inline slider's read-out: the value truncated toward zero with "%" when in percent,
    /// else "%.1f". Values that are not finite or do not fit 64 bits show "—%".
    static QString inlineReadout(double value, bool displayAsPercent);
    /// The "%.0f" text used by several read-outs (keeps "-0").
    static QString fixed0(double value);
    static QString fixed1(double value);
};

} // namespace oryn
