#pragma once

// Small caption files of every kind the importer reads, laid out as the tools that
// write them do, with LF line ends: several cues, a cue of two lines, blank lines
// between blocks and text beyond ASCII. The line-end and encoding tests write each
// again with other line ends and in other encodings and read it through the reader
// its extension chooses.

#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileReader.h"

#include <QString>

namespace oryn::test {

/// Where a sample holds a character beyond the Basic Multilingual Plane when it is
/// written in a Unicode encoding (nothing in an 8-bit one).
inline constexpr char16_t kWideMark[] = u"{wide}";

/// The sample of `kind`, with kWideMark where a wide character may stand.
inline QString captionSampleOf(CaptionFileKind kind)
{
    switch (kind) {
    case CaptionFileKind::subRip:
        return QStringLiteral("1\n00:00:01,000 --> 00:00:02,500\nCafé crème\n– it’s late{wide}\n\n"
                              "2\n00:00:03,000 --> 00:00:04,000\nNext\n\n"
                              "3\n00:00:05,000 --> 00:00:06,000\nLast one\n");
    case CaptionFileKind::webVTT:
        return QStringLiteral("WEBVTT\n\nNOTE written by a tool\n\n"
                              "1\n00:00:01.000 --> 00:00:02.500 align:start\nCafé crème\n– it’s late{wide}\n\n"
                              "00:03.000 --> 00:04.000\nNext\n\n00:05.000 --> 00:06.000\nLast one\n");
    case CaptionFileKind::scc:
        // SCC's text is CEA-608 codes; what lies beyond ASCII is in its comment.
        return QStringLiteral("Scenarist_SCC V1.0\n// Café – it’s captioned{wide}\n\n"
                              "00:00:01:00\t9420 9420 94ae 94ae 9452 9452 c8e5 ecec ef80 942f 942f\n\n"
                              "00:00:03:00\t942c 942c\n\n"
                              "00:00:04:00\t9420 9420 94ae 94ae 9452 9452 4e65 7874 942f 942f\n\n"
                              "00:00:06:00\t942c 942c\n");
    case CaptionFileKind::ttml:
        return QStringLiteral("<tt xmlns=\"http://www.w3.org/ns/ttml\" xml:lang=\"en\">\n<body>\n<div>\n"
                              "<p begin=\"1s\" end=\"2.5s\">Café crème<br/>– it’s late{wide}</p>\n"
                              "<p begin=\"3s\" end=\"4s\">Next</p>\n"
                              "<p begin=\"5s\" end=\"6s\">Last\none</p>\n"
                              "</div>\n</body>\n</tt>\n");
    case CaptionFileKind::ass:
        return QStringLiteral("[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                              "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                              "Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,Café crème\\N– it’s late{wide}\n"
                              "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Next\n\n"
                              "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,Last one\n");
    }
    return {};
}

/// The sample with `wide` where kWideMark stands.
inline QString captionSampleOf(CaptionFileKind kind, const QString& wide)
{
    return captionSampleOf(kind).replace(QString::fromUtf16(kWideMark), wide);
}

} // namespace oryn::test
