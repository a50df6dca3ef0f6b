#pragma once
// Offscreen surfaces and buffer images of the drawing layer. A surface draws into pixel
// memory its caller owns (rows of row-bytes each, 4-byte pixels); a buffer image holds a copy
// of the pixels it is made from. Drawing an image into a surface copies the image's pixels,
// clipped to the surface, at the given position.
#include <cstddef>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/utility/RefCounted.h>
#include <qelui/glyphon/Glyphon.h>

namespace qelui::glyphon {

// An image of 4-byte pixels made from memory: the bytes are copied (rows of width × 4).
class BufferImage : public ImageInterface {
public:
    BufferImage(int width, int height, int pixelFormat, std::vector<unsigned char> bytes)
        : ImageInterface("buffer image", 1, width, height, std::move(bytes)), format_(pixelFormat) {}
    int GetPixelFormat() const { return format_; }

private:
    int format_;
};

class BufferImageP : public boost::intrusive_ptr<BufferImage> {
public:
    BufferImageP() = default;
    explicit BufferImageP(BufferImage* image) : boost::intrusive_ptr<BufferImage>(image) {}
    // Null for a size below 1, row bytes below width × 4 or no pixels.
    static BufferImageP New(const SupplierInterface* supplier, int width, int height, int rowBytes, int pixelFormat,
                            const unsigned char* pixels);
};

class SurfaceInterface : public qelcore::utility::RefCountedObject {
public:
    SurfaceInterface(int width, int height, int rowBytes, int pixelFormat, unsigned char* pixels)
        : width_(width), height_(height), rowBytes_(rowBytes), format_(pixelFormat), pixels_(pixels) {}
    RectT<float> GetBounds() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }
    int GetRowBytes() const { return rowBytes_; }
    int GetPixelFormat() const { return format_; }
    // Copies the image's pixels to (left, top), clipped to the surface; the opacity is recorded only.
    void DrawImage(const ImageInterface& image, const PointT<float>& at, float opacity = 1);
    // A copy of the surface's pixels as an image named "offscreen surface".
    ImageP GetImage() const;
    std::size_t GetDrawImageCount() const { return draws_; }

private:
    int width_, height_, rowBytes_, format_;
    unsigned char* pixels_;
    std::size_t draws_ = 0;
};

class SurfaceP : public boost::intrusive_ptr<SurfaceInterface> {
public:
    SurfaceP() = default;
    explicit SurfaceP(SurfaceInterface* surface) : boost::intrusive_ptr<SurfaceInterface>(surface) {}
    // A surface over the caller's memory (at least height × rowBytes bytes); null for a size
    // below 1, row bytes below width × 4 or no memory.
    static SurfaceP New(const SupplierInterface* supplier, int width, int height, int rowBytes, int pixelFormat,
                        unsigned char* pixels);
};

// Converts `count` 4-byte pixels in place between the host's byte order and the one of the
// pixel format: for format 6 the first and third byte of each pixel change places.
template <int Bytes, int Format>
void inplace_swizzle(unsigned char* pixels, std::size_t count) {
    static_assert(Bytes == 4 && Format == 6, "the headless drawing layer swizzles 4-byte pixels of format 6");
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* p = pixels + i * 4;
        const unsigned char first = p[0];
        p[0] = p[2];
        p[2] = first;
    }
}

}  // namespace qelui::glyphon
