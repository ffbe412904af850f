#include "game/cards/CardNumbers.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// The "C" locale, made once: the decimal point is '.' however the program's
// locale was set.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

int tableInt(const std::string& text) {
    const long value = strtol_l(text.c_str(), nullptr, 10, cLocale());
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float tableFloat(const std::string& text) {
    const double value = strtod_l(text.c_str(), nullptr, cLocale());
    // A real beyond float becomes an infinity, as the narrowing does on the
    // hardware, without the undefined conversion.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}
