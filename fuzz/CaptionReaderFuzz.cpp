// Feeds arbitrary bytes to every caption file reader of the caption formats' table
// (SubRip, WebVTT, SCC, TTML and ASS/SSA today). Besides the sanitizers' findings it
// checks the reader's limits and that what it read, written again as every lane
// export format, reads back without a fault.

#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionFileWriter.h"
#include "Platform/Media/CaptionMarkup.h"
#include "Platform/Media/CaptionTextReplace.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Find and replace over what a caption shows: the shown text's first character
// (outside the surrogate range, whose halves a match may not take) replaced by
// characters that could start markup reads back as the shown text with that
// replacement, counted as often as the shown text holds it.
void checkReplaceInShownWords(const QString& stored)
{
    using namespace oryn;
    const QString shown = CaptionMarkup::read(stored).text;
    if (shown.isEmpty() || shown.front().isSurrogate() || shown.front() == u'\r')
        return;
    const QString find(shown.front());
    const QString replacement = QStringLiteral("<&{\\x");
    const qsizetype found = CaptionTextReplace::matches(stored, find, Qt::CaseSensitive).size();
    check(found == shown.count(find));
    const auto replaced = CaptionTextReplace::replaceAll(stored, find, replacement, Qt::CaseSensitive);
    if (!replaced)
        return;
    check(replaced->replaced == found);
    QString expected = shown;
    expected.replace(find, replacement, Qt::CaseSensitive);
    check(CaptionMarkup::read(replaced->stored).text == expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("oryn.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace oryn;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const CaptionFileFormat& reader : CaptionFileFormats::all()) {
        if (!reader.read)
            continue;
        qsizetype skipped = -1;
        CaptionReadNotes notes;
        const auto cues = CaptionFileReader::parse(bytes, CaptionFileFormats::suffixOf(reader), &skipped, &notes);
        if (!cues) {
            check(!cues.error().description().isEmpty());
            continue;
        }
        check(skipped >= 0);
        // Every cue passed over is named by a line of the file, in file order.
        check(notes.skippedLines.size() == skipped);
        for (qsizetype i = 0; i < notes.skippedLines.size(); ++i)
            check(notes.skippedLines[i] >= 1 && (i == 0 || notes.skippedLines[i] >= notes.skippedLines[i - 1]));
        check(notes.text().isEmpty()
              == (skipped == 0 && notes.legacyEncoding.isEmpty() && notes.replacedCharacters == 0));
        // The text was read in one encoding, and the notes name it.
        check(!notes.encoding.isEmpty());
        check(notes.legacyEncoding.isEmpty() || notes.legacyEncoding == notes.encoding);
        check(cues->size() <= CaptionFileReader::kMaxCues);
        for (const CaptionCue& cue : *cues) {
            check(!cue.text.isEmpty());
            check(cue.line >= 1);
        }
        for (qsizetype i = 0; i < std::min<qsizetype>(cues->size(), 8); ++i)
            checkReplaceInShownWords(cues->at(i).text);
        // Our own files of what was read: each reads back, no more cues than went in.
        for (const auto& lane : EnumTraits<CaptionFormat>::cases) {
            const CaptionFormat format = lane.value;
            // A CEA-608 stream reads back by its own rules: captions may merge or split.
            const bool stream = CaptionFileFormats::forLane(format).kind == CaptionFileKind::scc;
            QString written;
            const QByteArray file = CaptionFileWriter::write(format, *cues, QStringLiteral("en"), &written);
            qsizetype again = -1;
            const auto back = CaptionFileReader::parse(file, written, &again);
            if (!back) {
                // Markup typed as text can nest too deep once SubRip writes it as is.
                check(back.error().kind == CaptionFileError::Kind::nestedTooDeep);
                continue;
            }
            check(again == 0 || stream);
            check(back->size() <= cues->size() || stream);
        }
    }
    return 0;
}
