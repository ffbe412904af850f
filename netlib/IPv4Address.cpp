/*
 * Converts between dotted text with an optional port and an address, reading each field up to its
 * separator.
 */
#include "netlib/IPv4Address.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace QZNetLib {

namespace {

// atoi, except that values too large for a long saturate instead of being
// undefined.
long leadingNumber(const std::string& text, std::size_t from, std::size_t to) {
    // A field without leading digits, even an empty one, reads as 0.
    const std::string part = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    return std::strtol(part.c_str(), nullptr, 10);
}

}  // namespace

IPv4Address IPv4Address::parse(const std::string& text) {
    IPv4Address address;
    static constexpr char kSeparators[4] = {'.', '.', '.', ':'};
    std::size_t position = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t separator = text.find(kSeparators[i], position);
        const long value = leadingNumber(text, position, separator);
        // Checked before the narrowing cast, which would turn 256 into 0.
        if (value < 0 || value > 255) throw std::invalid_argument(text + ":bad address value");
        address.bytes[i] = static_cast<std::uint8_t>(value);
        // Text may end early: "10.1" sets two bytes and leaves the rest and the port at their
        // defaults.
        if (separator == std::string::npos) return address;
        position = separator + 1;
    }
    // Only the low 16 bits are kept, so 65616 becomes port 80.
    address.port = static_cast<std::uint16_t>(leadingNumber(text, position, std::string::npos) & 0xFFFF);
    return address;
}

// The port is left out, so parsing this text does not restore it.
std::string IPv4Address::toText() const {
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
           std::to_string(bytes[3]);
}

}  // namespace QZNetLib
