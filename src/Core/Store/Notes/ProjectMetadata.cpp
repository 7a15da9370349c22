/*
 * Carries a production's descriptive record to and from JSON by way of the field list its struct
 * declares, and converts its tags between a list and a single line of text.
 */
#include "Core/Store/Notes/ProjectMetadata.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

namespace {

bool isTrimmed(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString ProjectMetadata::tagString() const
{
    return QStringList(tags).join(QStringLiteral(", "));
}

// Replaces the whole list. " news,, b roll " gives "news" and "b roll": the empty middle piece is
// dropped and the blank inside a tag stays.
void ProjectMetadata::setTagString(const QString& text)
{
    QList<QString> pieces;
    for (QStringView piece : QStringView(text).split(u',')) {
        while (!piece.isEmpty() && isTrimmed(piece.front()))
            piece = piece.mid(1);
        while (!piece.isEmpty() && isTrimmed(piece.back()))
            piece.chop(1);
        if (!piece.isEmpty())
            pieces << piece.toString();
    }
    tags = std::move(pieces);
}

Json toJson(const ProjectMetadata& metadata)
{
    return RecordJson::write(metadata);
}

JsonStatus fromJson(const Json& j, ProjectMetadata& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
