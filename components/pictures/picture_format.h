// Which decoder a file's bytes belong to, told by their first bytes and
// never by the file's name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orrery {

enum class PictureFormat { unknown, ppm, jpeg, png };

// The format whose signature `bytes` start with: "P6" for PPM, FF D8 FF for
// JPEG, the eight-byte PNG signature.
PictureFormat sniff_format(const uint8_t* bytes, size_t size);

// The format of the file `fd`, read from its start without moving its
// offset; unknown when fewer bytes than a signature can be read.
PictureFormat sniff_file(int fd);

// "PPM", "JPEG", "PNG" or "unknown".
const char* format_name(PictureFormat format);

} // namespace orrery
