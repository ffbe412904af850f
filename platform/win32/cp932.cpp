// cp932 <-> UTF-8 through iconv(3). One converter per direction and thread,
// opened on first use, so calls never lock.
#include "cp932.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform {
namespace {

// Converts text between cp932 and UTF-8, putting '?' in place of what iconv rejects. Pure ASCII is
// returned as it is; other text goes through a Converter that each thread keeps for its direction,
// since an iconv descriptor holds state and must not be shared between running calls.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string convert(std::string_view in) {
        std::string out;
        // A first guess that may be short: 10 half-width katakana bytes get 28 bytes but need 30
        // in UTF-8, so the buffer doubles to 56 and the loop goes on.
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t used = 0;
        // Clears the shift state that an earlier text may have left.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            // Taken afresh in each round, because a resize can move the buffer.
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else {  // EILSEQ or EINVAL (a cut character): replace one byte
                if (out.size() - used < 1) out.resize(out.size() * 2);
                out[used++] = '?';
                ++src;
                --srcLeft;
            }
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string utf8ToCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    thread_local Converter converter("CP932", "UTF-8");
    return converter.convert(utf8);
}

std::string cp932ToUtf8(std::string_view cp932) {
    if (isAscii(cp932)) return std::string(cp932);
    thread_local Converter converter("UTF-8", "CP932");
    return converter.convert(cp932);
}

std::vector<size_t> cp932CharacterStarts(std::string_view text) {
    std::vector<size_t> starts;
    // Each step is at least 1, so the loop ends; bytes 41 82 A0 give 0, 1 and the final 3.
    for (size_t i = 0; i < text.size(); i += cp932CharLength(text, i)) starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

}  // namespace platform
