// Widths of element strings under the linear reading.
#include "render/Geometry.h"

namespace render {

long long LinearModules(std::string_view elements)
{
    long long modules = 0;
    for (const char c : elements) {
        modules += ElementModules(barcode::ReadDigit(c));
    }
    return modules;
}

} // namespace render
