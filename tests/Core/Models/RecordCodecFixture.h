#pragma once

// Tables of JSON texts as a record's earlier writer wrote them: each is read and
// written back, and must come back byte for byte (or as the row expects).

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace oryn {

/// The text written back from what `text` reads as, or "refused: " and the message.
template <class T>
std::string reencode(const char* text)
{
    const auto decoded = decodeValue<T>(QByteArrayView(text));
    if (!decoded)
        return "refused: " + decoded.error().message().toStdString();
    return toJson(*decoded).dump();
}

struct Fixture {
    const char* name;
    std::string (*reencode)(const char*);
    const char* text;
    /// What comes back; null: the text itself.
    const char* expected = nullptr;
};

inline void expectFixtures(std::initializer_list<Fixture> fixtures)
{
    for (const Fixture& f : fixtures)
        EXPECT_EQ(f.reencode(f.text), f.expected ? f.expected : f.text) << f.name;
}

} // namespace oryn
