// JSON text for what the web boundary hands the page: strings escaped, the rest as written.
#pragma once

#include <string>
#include <string_view>

namespace web {

// text as a JSON string, quotes included; text is UTF-8 and stays so.
std::string JsonString(std::string_view text);

} // namespace web
