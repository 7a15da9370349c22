/*
 * Passes both JSON directions to RecordJson, so the functions here name no fields themselves.
 */
#include "App/LocalKnowledgeInbox/KnowledgeNote.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const KnowledgeNote& note)
{
    return RecordJson::write(note);
}

JsonStatus fromJson(const Json& j, KnowledgeNote& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
