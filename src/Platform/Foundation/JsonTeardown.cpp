#include "Platform/Foundation/JsonTeardown.h"

#include <nlohmann/json.hpp>

namespace oryn::detail {

void tearDownJson(Json& value) noexcept
{
    if (value.is_array()) {
        auto& elements = value.get_ref<Json::array_t&>();
        while (!elements.empty()) {
            tearDownJson(elements.back());
            elements.pop_back();
        }
    } else if (value.is_object()) {
        auto& members = value.get_ref<Json::object_t&>();
        while (!members.empty()) {
            tearDownJson(members.back().second);
            members.Json::object_t::Container::pop_back();
        }
    }
}

} // namespace oryn::detail
