/*
 * Chooses a reader from the file's first bytes and runs it either for the header alone or for all
 * the pixels.
 */
#include "image_data.h"

#include "image_readers.h"

namespace platform::d3dx {
namespace {

bool readAny(std::span<const uint8_t> file, Image& image, bool decode) {
    if (file.size() >= 4 && file[0] == 'D' && file[1] == 'D' && file[2] == 'S' && file[3] == ' ')
        return readDds(file, image, decode);
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return readBmp(file, image, decode);
    // Comes last because TGA has no signature to test for.
    return readStbImage(file, image, decode);
}

}  // namespace

bool readImageInfo(std::span<const uint8_t> file, ImageInfo& info) {
    // A scratch image keeps info unchanged when reading fails.
    Image image;
    if (!readAny(file, image, false)) return false;
    info = image.info;
    return true;
}

bool decodeImage(std::span<const uint8_t> file, Image& image) { return readAny(file, image, true); }

}  // namespace platform::d3dx
