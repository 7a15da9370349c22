#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArrayView>

#include <functional>
#include <memory>

namespace oryn {

/// Writes one JSON document made part by part, for a document too large to hold
/// as one tree (a project of ten thousand clips): text the caller already has in
/// the document's style, line breaks, and values, each written exactly as
/// encodeJson() writes it at that depth of the whole document. The text goes to
/// the sink in pieces of about 1 MiB, as encodeJsonInPieces() hands it out.
///
/// Keys are sorted as encodeJson() sorts them, and the order found for one
/// record's keys is reused for the next record with the same keys, as in one
/// call of encodeJson().
class JsonPieceWriter {
public:
    JsonPieceWriter(JsonStyle style, std::function<bool(QByteArrayView)> sink);
    ~JsonPieceWriter();
    JsonPieceWriter(const JsonPieceWriter&) = delete;
    JsonPieceWriter& operator=(const JsonPieceWriter&) = delete;

    /// Appends text as it is.
    void appendText(QByteArrayView text);
    /// A line break and the indentation of `depth`, as a pretty style writes
    /// before a member or an element at that depth; nothing in a compact style.
    void appendLineBreak(int depth);
    /// Writes `value` as it sits `depth` levels inside the document.
    JsonStatus appendValue(const Json& value, int depth);
    /// Hands the rest to the sink. Fails when the sink refused any piece.
    JsonStatus finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace oryn
