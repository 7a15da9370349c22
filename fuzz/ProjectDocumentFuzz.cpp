// Feeds arbitrary bytes to the project document reader (what opening a package
// does with nle_project.json). A document it accepts and can write again must
// read back equal.

#include "Core/Models/Project/Project.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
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
    const auto project = decodeValue<Project>(bytes);
    if (!project) {
        check(!project.error().message().isEmpty());
        return 0;
    }
    const auto written = encodeJson(toJson(*project), JsonStyle::prettySorted());
    if (!written)
        return 0;
    const auto again = decodeValue<Project>(*written);
    check(again.has_value());
    check(*again == *project);
    return 0;
}
