// An IPv4 address with a port, and its text forms.
#pragma once

#include <cstdint>
#include <string>

namespace QZNetLib {

struct IPv4Address {
    std::uint8_t bytes[4] = {};  // in text order: a.b.c.d
    std::uint16_t port = 0;

    // Reads "a.b.c.d" or "a.b.c.d:port". Parts that are missing stay 0 ("10.0"
    // gives 10.0.0.0, port 0); a part that does not start with digits counts
    // as 0; the port keeps its low 16 bits. Throws std::invalid_argument with
    // the text followed by ":bad address value" for a byte outside 0 to 255.
    static IPv4Address parse(const std::string& text);
    // "a.b.c.d", without the port.
    std::string toText() const;
};

}  // namespace QZNetLib
