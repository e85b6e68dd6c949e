/* One row of a structure layout: the size of a type (offset 0) or the
 * offset and size of a member, with the values Xlib's layout gives it. */
#ifndef TARN_TEST_C_LAYOUT_H
#define TARN_TEST_C_LAYOUT_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct tarn_layout_row {
    const char* name;
    size_t offset, size;
    size_t xlib_offset, xlib_size;
};

/* The layout of xlib_layout.def as the C compiler lays it out. */
extern const struct tarn_layout_row tarn_c_layout[];
extern const size_t tarn_c_layout_rows;

#ifdef __cplusplus
}
#endif

#endif
