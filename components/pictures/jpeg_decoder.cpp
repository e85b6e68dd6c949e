#include "components/pictures/jpeg_decoder.h"

#include "components/pictures/exif_orientation.h"
#include "components/pictures/image_buffer.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/row_sampler.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace orrery {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the decode with the message kept. Warnings go to
// output_message, which keeps them quiet.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void error_exit(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void output_message(j_common_ptr) {}

// Reads the file in blocks. The end of the file before the end of the
// picture is an error: a truncated file is refused, not shown half grey.
struct FileSource {
    jpeg_source_mgr base;
    int fd;
    JOCTET buffer[64 * 1024];
};

void init_source(j_decompress_ptr) {}

boolean fill_input_buffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<FileSource*>(info->src);
    ssize_t got = 0;
    do {
        got = read(source->fd, source->buffer, sizeof source->buffer);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        ERREXIT(info, JERR_INPUT_EOF);
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

void skip_input_data(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<FileSource*>(info->src);
    if (count <= 0) {
        return;
    }
    while (count > static_cast<long>(source->base.bytes_in_buffer)) {
        count -= static_cast<long>(source->base.bytes_in_buffer);
        fill_input_buffer(info);
    }
    source->base.next_input_byte += count;
    source->base.bytes_in_buffer -= static_cast<size_t>(count);
}

void term_source(j_decompress_ptr) {}

// Everything a decode touches between setjmp and the jump lives here, off
// the jumping function's stack.
struct MemorySource {
    jpeg_source_mgr base;
};

struct Job {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    FileSource file{};
    MemorySource memory{};
    jpeg_source_mgr* source = nullptr; // file.base or memory.base
    DecodeTarget target;
    bool header_only = false;
    int64_t forced_height = 0; // positive: the target's height, whatever the aspect
    ExifFacts exif;
    JDIMENSION stored_width = 0;
    JDIMENSION stored_height = 0;
    RgbImage image;                    // the target before orientation
    std::vector<uint8_t> row;          // one decoded row as the library gives it
    std::vector<uint8_t> rgb;          // the same row as RGB
    std::optional<RowSampler> sampler; // here, not on the stack: a jump skips destructors
    std::string error;
};

// The smallest scale n/8 whose output is at least `width` x `height`.
void choose_scale(jpeg_decompress_struct& info, int64_t width, int64_t height) {
    info.scale_denom = 8;
    for (unsigned n = 1; n <= 8; ++n) {
        info.scale_num = n;
        jpeg_calc_output_dimensions(&info);
        if (int64_t{info.output_width} >= width && int64_t{info.output_height} >= height) {
            return;
        }
    }
}

void read_exif_marker(Job& job) {
    for (jpeg_saved_marker_ptr marker = job.info.marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            ExifFacts facts = read_exif(marker->data, marker->data_length);
            if (facts.orientation != Orientation::normal || !facts.thumbnail.empty()) {
                job.exif = std::move(facts);
                return;
            }
        }
    }
}

// CMYK samples as Adobe writes them (inverted: 255 is no ink) to RGB, each
// channel the product of its ink and the black, truncated.
void cmyk_to_rgb(const uint8_t* cmyk, uint8_t* rgb, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
        const unsigned k = cmyk[3];
        rgb[0] = static_cast<uint8_t>(cmyk[0] * k / 255);
        rgb[1] = static_cast<uint8_t>(cmyk[1] * k / 255);
        rgb[2] = static_cast<uint8_t>(cmyk[2] * k / 255);
    }
}

// Steps that may jump back to run_job, so nothing with a destructor lives
// on their stack: it would never run. Returns false with job.error set when
// the picture is refused for a reason of ours.
bool decode_steps(Job& job) {
    jpeg_decompress_struct& info = job.info;
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&info, TRUE);
    read_exif_marker(job);
    job.stored_width = info.image_width;
    job.stored_height = info.image_height;
    if (job.header_only) {
        return true;
    }

    const bool swap = swaps_axes(job.exif.orientation);
    const int64_t shown_width = swap ? info.image_height : info.image_width;
    const int64_t shown_height = swap ? info.image_width : info.image_height;
    const int64_t width = job.target.width;
    const int64_t height =
        job.forced_height > 0 ? job.forced_height : scaled_height(shown_width, shown_height, width);
    if (!image_size_acceptable(width, height)) {
        job.error = "picture too large at this size";
        return false;
    }
    const int64_t stored_target_width = swap ? height : width;
    const int64_t stored_target_height = swap ? width : height;

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGB;
    choose_scale(info, stored_target_width, stored_target_height);
    if (info.scale_num < 8) {
        // Below full size the picture is sampled down anyway: the fast
        // transform and plain upsampling are not seen, and cost less.
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
    }
    job.image = allocate_image(stored_target_width, stored_target_height);
    if (job.image.width == 0) {
        job.error = "out of memory";
        return false;
    }
    jpeg_start_decompress(&info);
    const size_t columns = info.output_width;
    try {
        job.row.resize(columns * static_cast<size_t>(info.output_components));
        if (cmyk) {
            job.rgb.resize(columns * 3);
        }
    } catch (const std::bad_alloc&) {
        jpeg_abort_decompress(&info);
        job.error = "out of memory";
        return false;
    }
    RowSampler& sampler = job.sampler.emplace(info.output_width, info.output_height, job.image);
    while (info.output_scanline < info.output_height) {
        const int64_t y = info.output_scanline;
        JSAMPROW rows[1] = {job.row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        if (!sampler.wants(y)) {
            continue;
        }
        if (cmyk) {
            cmyk_to_rgb(job.row.data(), job.rgb.data(), columns);
            sampler.take(y, job.rgb.data());
        } else {
            sampler.take(y, job.row.data());
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Runs the steps with libjpeg's errors caught; the decompressor is always
// destroyed. Only `job`, which outlives the jump, is touched.
bool run_job(Job& job) {
    job.info.err = jpeg_std_error(&job.errors.base);
    job.errors.base.error_exit = error_exit;
    job.errors.base.output_message = output_message;
    if (setjmp(job.errors.jump) != 0) {
        jpeg_destroy_decompress(&job.info);
        job.error =
            job.errors.base.msg_code == JERR_INPUT_EOF ? "truncated file" : job.errors.message;
        job.image = RgbImage{};
        return false;
    }
    jpeg_create_decompress(&job.info);
    job.info.mem->max_memory_to_use = jpeg_memory_limit;
    job.info.src = job.source;
    const bool ok = decode_steps(job);
    jpeg_destroy_decompress(&job.info);
    return ok;
}

void use_file(Job& job, int fd) {
    job.file.fd = fd;
    job.file.base.init_source = init_source;
    job.file.base.fill_input_buffer = fill_input_buffer;
    job.file.base.skip_input_data = skip_input_data;
    job.file.base.resync_to_restart = jpeg_resync_to_restart;
    job.file.base.term_source = term_source;
    job.source = &job.file.base;
}

DecodedPicture finish(Job& job, bool ok) {
    if (!ok) {
        return DecodedPicture{RgbImage{}, job.error.empty() ? "cannot decode" : job.error};
    }
    RgbImage shown = apply_orientation(std::move(job.image), job.exif.orientation);
    if (shown.width == 0) {
        return DecodedPicture{RgbImage{}, "out of memory"};
    }
    return DecodedPicture{std::move(shown), {}};
}

boolean fill_memory(j_decompress_ptr info) {
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}

void skip_memory(j_decompress_ptr info, long count) {
    if (count <= 0) {
        return;
    }
    if (static_cast<size_t>(count) > info->src->bytes_in_buffer) {
        fill_memory(info);
        return;
    }
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= static_cast<size_t>(count);
}

// Reads from bytes that outlive the job.
void use_bytes(Job& job, const uint8_t* bytes, size_t size) {
    jpeg_source_mgr& source = job.memory.base;
    source.next_input_byte = bytes;
    source.bytes_in_buffer = size;
    source.init_source = init_source;
    source.fill_input_buffer = fill_memory;
    source.skip_input_data = skip_memory;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = term_source;
    job.source = &source;
}

// The embedded thumbnail, when it covers the target once turned.
bool thumbnail_covers(const ExifFacts& exif, int64_t width, int64_t height) {
    if (exif.thumbnail.empty()) {
        return false;
    }
    Job probe;
    use_bytes(probe, exif.thumbnail.data(), exif.thumbnail.size());
    probe.header_only = true;
    if (!run_job(probe)) {
        return false;
    }
    const bool swap = swaps_axes(exif.orientation);
    const int64_t shown_width = swap ? probe.stored_height : probe.stored_width;
    const int64_t shown_height = swap ? probe.stored_width : probe.stored_height;
    return shown_width >= width && shown_height >= height;
}

// Decodes the thumbnail bytes at the main picture's shown aspect.
DecodedPicture decode_thumbnail(const ExifFacts& exif, const DecodeTarget& target, int64_t height) {
    Job job;
    use_bytes(job, exif.thumbnail.data(), exif.thumbnail.size());
    job.target = target;
    job.forced_height = height;
    // The thumbnail is stored as the main picture is and carries no
    // orientation of its own.
    job.exif.orientation = exif.orientation;
    const bool ok = run_job(job);
    return finish(job, ok);
}

} // namespace

DecodedPicture decode_jpeg(int fd, const DecodeTarget& target) {
    if (target.width < 1) {
        return DecodedPicture{RgbImage{}, "no size asked for"};
    }
    if (target.embedded == EmbeddedThumbnail::use_when_large_enough) {
        Job probe;
        use_file(probe, fd);
        probe.header_only = true;
        if (lseek(fd, 0, SEEK_SET) == 0 && run_job(probe) && !probe.exif.thumbnail.empty()) {
            const bool swap = swaps_axes(probe.exif.orientation);
            const int64_t height =
                scaled_height(swap ? probe.stored_height : probe.stored_width,
                              swap ? probe.stored_width : probe.stored_height, target.width);
            if (thumbnail_covers(probe.exif, target.width, height)) {
                DecodedPicture thumbnail = decode_thumbnail(probe.exif, target, height);
                if (thumbnail.image.width != 0) {
                    return thumbnail;
                }
            }
        }
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        return DecodedPicture{RgbImage{}, "cannot read file"};
    }
    Job job;
    use_file(job, fd);
    job.target = target;
    const bool ok = run_job(job);
    return finish(job, ok);
}

DecodedPicture decode_jpeg_bytes(const uint8_t* bytes, size_t size, const DecodeTarget& target) {
    if (target.width < 1) {
        return DecodedPicture{RgbImage{}, "no size asked for"};
    }
    Job job;
    use_bytes(job, bytes, size);
    job.target = target;
    const bool ok = run_job(job);
    return finish(job, ok);
}

PictureSize jpeg_size(int fd) {
    if (lseek(fd, 0, SEEK_SET) != 0) {
        return PictureSize{0, 0, "cannot read file"};
    }
    Job job;
    use_file(job, fd);
    job.header_only = true;
    if (!run_job(job)) {
        return PictureSize{0, 0, job.error};
    }
    if (job.stored_width > static_cast<JDIMENSION>(INT32_MAX) ||
        job.stored_height > static_cast<JDIMENSION>(INT32_MAX)) {
        return PictureSize{0, 0, "picture too large"};
    }
    const auto w = static_cast<int32_t>(job.stored_width);
    const auto h = static_cast<int32_t>(job.stored_height);
    return swaps_axes(job.exif.orientation) ? PictureSize{h, w, {}} : PictureSize{w, h, {}};
}

} // namespace orrery
