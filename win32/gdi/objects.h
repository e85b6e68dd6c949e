// The records behind GDI handles: bitmaps, pens, brushes, regions, fonts.
#pragma once

#include "gdi/handle_table.h"
#include "gdi/raster/band_region.h"
#include "gdi/raster/stroke.h"
#include "gdi/raster/surface.h"

#include <pixman.h>

#include <memory>
#include <string>
#include <vector>

namespace tarn::gdi {

class FontFace;
class ThreadBatch;
struct DcObject;

enum class RowOrder : uint8_t { top_down, bottom_up };

// What a bitmap is, which decides who owns its pixels and who sees them.
enum class BitmapType : uint8_t {
    dib_section, // CreateDIBSection: the program reads and writes the bits itself
    device,      // CreateCompatibleBitmap: bits that only GDI sees
    lent,        // a surface DC's pixels, owned by the caller, who keeps them alive
    monochrome,  // the stock 1 x 1 bitmap of new memory DCs: no pixels of its own
};

// The pixels a bitmap is made over. `memory` is the first row in memory order;
// the bitmap frees it when it is a DIB section's or a device bitmap's.
struct BitmapPixels {
    int width = 0;
    int height = 0;
    RowOrder order = RowOrder::top_down;
    uint32_t* memory = nullptr;
    BitmapType type = BitmapType::dib_section;
};

struct BitmapObject final : GdiObject {
    static constexpr ObjectKind kind_tag = ObjectKind::bitmap;

    BitmapObject(Lifetime lifetime, const BitmapPixels& pixels);
    ~BitmapObject() override;

    Surface surface;
    pixman_image_t* image = nullptr; // the same pixels for pixman
    uint32_t* memory = nullptr;
    BitmapType type = BitmapType::dib_section;
    DcObject* selected_into = nullptr;
    ThreadBatch* pending_in = nullptr; // the batch holding calls queued on these bits
};

enum class PenType : uint8_t { cosmetic, geometric };

struct PenObject final : GdiObject {
    static constexpr ObjectKind kind_tag = ObjectKind::pen;
    using GdiObject::GdiObject;

    PenType type = PenType::cosmetic;
    int style = PS_SOLID; // PS_SOLID ... PS_NULL
    int width = 1;
    uint32_t pixel = 0;
    PenCap cap = PenCap::round;
    PenJoin join = PenJoin::round;
    bool extended = false; // made by ExtCreatePen
};

struct BrushObject final : GdiObject {
    static constexpr ObjectKind kind_tag = ObjectKind::brush;
    using GdiObject::GdiObject;

    bool hollow = false;
    uint32_t pixel = 0;
};

struct RegionObject final : GdiObject {
    static constexpr ObjectKind kind_tag = ObjectKind::region;
    explicit RegionObject(Lifetime lifetime) : GdiObject(ObjectKind::region, lifetime) {}

#if !defined(__SANITIZE_ADDRESS__) // the sanitizer sees every region's own lifetime
    // Programs make and delete regions by the thousand (one per run of a
    // mask), so their records are recycled. Callers hold the GDI lock.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);
#endif

    BandRegion region;
};

struct FontRequest {
    int height = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    int pitch_and_family = DEFAULT_PITCH | FF_DONTCARE;
    std::u16string face_name;
};

struct FontObject final : GdiObject {
    static constexpr ObjectKind kind_tag = ObjectKind::font;
    using GdiObject::GdiObject;

    FontRequest request;
    std::shared_ptr<FontFace> face; // null when no installed font could serve it
};

// The region type of a region: NULLREGION, SIMPLEREGION or COMPLEXREGION.
int region_type(const pixman_region32_t& region);
int region_type(const BandRegion& region);

} // namespace tarn::gdi
