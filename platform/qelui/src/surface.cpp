/*
 * Moves four-byte pixels between caller memory, images and drawing surfaces. A buffer image takes
 * its own packed copy of the rows it is given, while a surface keeps the caller's pointer and row
 * stride and draws straight into that memory, which must outlive it. Drawing an image clips it to
 * the surface and overwrites what was there, without blending. Reading a surface back gives a
 * packed image once more.
 */
#include <qelui/glyphon/Surface.h>

#include <algorithm>
#include <cstring>

namespace qelui::glyphon {

namespace {
bool validShape(int width, int height, int rowBytes) {
    // Dividing rowBytes avoids the overflow that width * 4 could cause. A row of 10 bytes holds 2
    // whole pixels, so a width of 3 is refused.
    return width >= 1 && height >= 1 && rowBytes / 4 >= width;
}
}  // namespace

BufferImageP BufferImageP::New(const SupplierInterface*, int width, int height, int rowBytes, int pixelFormat,
                               const unsigned char* pixels) {
    if (!pixels || !validShape(width, height, rowBytes)) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows are copied singly because the source may be padded. At width 3 and 16 bytes a row, the
    // second row is read from offset 16 and written to offset 12.
    for (int y = 0; y < height; ++y)
        std::memcpy(bytes.data() + static_cast<std::size_t>(y) * width * 4,
                    pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes),
                    static_cast<std::size_t>(width) * 4);
    return BufferImageP(new BufferImage(width, height, pixelFormat, std::move(bytes)));
}

SurfaceP SurfaceP::New(const SupplierInterface*, int width, int height, int rowBytes, int pixelFormat,
                       unsigned char* pixels) {
    if (!pixels || !validShape(width, height, rowBytes)) return {};
    return SurfaceP(new SurfaceInterface(width, height, rowBytes, pixelFormat, pixels));
}

void SurfaceInterface::DrawImage(const ImageInterface& image, const PointT<float>& at, float) {
    // Counts calls, including those that end up drawing nothing.
    ++draws_;
    // The cast drops the fraction towards zero: 2.9 becomes 2 and -0.5 becomes 0.
    const long long left = static_cast<long long>(at.x), top = static_cast<long long>(at.y);
    const long long w = image.GetWidth(), h = image.GetHeight();
    const auto& src = image.GetBytes();
    if (w < 1 || h < 1 || src.size() < static_cast<std::size_t>(w * h * 4)) return;
    // The overlap of image and surface, in surface coordinates. An image 4 wide at left = -1 on a
    // surface 10 wide gives x0 = 0 and x1 = 3, and its copy starts at source column 1.
    const long long x0 = std::max(left, 0LL), y0 = std::max(top, 0LL);
    const long long x1 = std::min(left + w, static_cast<long long>(width_));
    const long long y1 = std::min(top + h, static_cast<long long>(height_));
    // Without an overlap x1 - x0 could be negative, which as a size_t would be an enormous copy
    // length.
    if (x0 >= x1 || y0 >= y1) return;
    for (long long y = y0; y < y1; ++y)
        std::memcpy(pixels_ + y * rowBytes_ + x0 * 4, src.data() + ((y - top) * w + (x0 - left)) * 4,
                    static_cast<std::size_t>((x1 - x0) * 4));
}

// The image is a snapshot: drawing on the surface later does not change it.
ImageP SurfaceInterface::GetImage() const {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    for (int y = 0; y < height_; ++y)
        std::memcpy(bytes.data() + static_cast<std::size_t>(y) * width_ * 4,
                    pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes_),
                    static_cast<std::size_t>(width_) * 4);
    return ImageP(new ImageInterface("offscreen surface", 1, width_, height_, std::move(bytes)));
}

}  // namespace qelui::glyphon
