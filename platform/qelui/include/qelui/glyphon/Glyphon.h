#pragma once
// The drawing layer: images, the headless drawing supplier with its fixed font model, and
// a recording surface that appends every operation to a display list in global coordinates.
//
// Font model (s = font size): every UTF-16 unit but line breaks advances 7·s/12 unless a test
// set its advance; ascent 3·s/4, descent s/4, no leading; a text's width is its widest line;
// wrapped text breaks greedily at spaces (a word longer than the width breaks anywhere).
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/geom/Geometry.h>
#include <qelcore/utility/RefCounted.h>
#include <qelui/glyphon/Color.h>

namespace qelui::glyphon {

using qelcore::geom::PointT;
using qelcore::geom::RectT;

// A decoded image: its name, file type (0 jpg, 1 png, 2 svg), size and bytes.
class ImageInterface : public qelcore::utility::RefCountedObject {
public:
    ImageInterface(std::string name, int type, int width, int height, std::vector<unsigned char> bytes = {})
        : name_(std::move(name)), type_(type), width_(width), height_(height), bytes_(std::move(bytes)) {}
    const std::string& GetName() const { return name_; }
    int GetType() const { return type_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const std::vector<unsigned char>& GetBytes() const { return bytes_; }

private:
    std::string name_;
    int type_;
    int width_, height_;
    std::vector<unsigned char> bytes_;
};
using ImageP = boost::intrusive_ptr<ImageInterface>;

// The size of PNG (IHDR) and JPEG (start of frame) bytes; false when they are neither.
bool DecodeImageSize(const std::vector<unsigned char>& bytes, int& width, int& height);

class SupplierInterface {
public:
    virtual ~SupplierInterface() = default;
};

// The headless supplier.
std::unique_ptr<SupplierInterface> NewOSSupplier();

// The UI font for an unknown name.
std::wstring ValidateFontName(const std::wstring& name);

class Font : public qelcore::utility::RefCountedObject {
public:
    Font(std::wstring name, std::string style, float size) : name_(std::move(name)), style_(std::move(style)), size_(size) {}
    const std::wstring& GetName() const { return name_; }
    const std::string& GetStyle() const { return style_; }
    float GetSize() const { return size_; }

    double GetTextWidth(const std::wstring& text) const;
    double GetAscent() const { return 3.0 * size_ / 4.0; }
    double GetDescent() const { return size_ / 4.0; }
    double GetLineHeight() const { return GetAscent() + GetDescent(); }
    double GetWrappedHeight(const std::wstring& text, double width) const;
    // The baseline of a line of this font centred in the rectangle.
    double GetBaseline(const RectT<float>& rect) const;

private:
    std::wstring name_;
    std::string style_;
    float size_;
};

class FontP : public boost::intrusive_ptr<Font> {
public:
    FontP() = default;
    explicit FontP(Font* font) : boost::intrusive_ptr<Font>(font) {}
    // Without a supplier: the debug assertion "supplierP" and no font.
    static FontP New(const SupplierInterface* supplier, const std::wstring& name, const std::string& style, float size);
};

// A path: the rectangles and lines added to it, in the coordinates of the surface it is drawn on.
class Path : public qelcore::utility::RefCountedObject {
public:
    struct Arc {
        PointT<float> centre;
        float radius = 0, start = 0, sweep = 0;  // angles in degrees
    };
    void AddRect(const RectT<float>& rect) { rects_.push_back(rect); }
    void AddLine(const PointT<float>& from, const PointT<float>& to) { rects_.push_back({from.x, from.y, to.x - from.x, to.y - from.y}); }
    // A line from the current point, which then moves to its end.
    void MoveTo(const PointT<float>& point) { current_ = point; }
    void LineTo(const PointT<float>& point) {
        AddLine(current_, point);
        current_ = point;
    }
    void AddArc(const PointT<float>& centre, float radius, float start, float sweep) {
        arcs_.push_back({centre, radius, start, sweep});
    }
    const std::vector<RectT<float>>& GetParts() const { return rects_; }
    const std::vector<Arc>& GetArcs() const { return arcs_; }
    // The smallest rectangle holding every part and arc (empty for an empty path).
    RectT<float> GetBounds() const;

private:
    std::vector<RectT<float>> rects_;
    std::vector<Arc> arcs_;
    PointT<float> current_;
};
class PathP : public boost::intrusive_ptr<Path> {
public:
    PathP() = default;
    explicit PathP(Path* path) : boost::intrusive_ptr<Path>(path) {}
    static PathP New(const SupplierInterface* supplier);
};

struct Pen {
    ColorRGBA color;
    float width = 1;
};

struct Brush {
    ColorRGBA color;
};

// A linear gradient from one point and colour to another.
struct LinearShader {
    PointT<float> from, to;
    ColorRGBA fromColor, toColor;
};

struct DrawOp {
    // kArc: an arc of a stroked path, its rectangle the circle's bounding square;
    // kFillPath: a filled path, its rectangle the path's bounds.
    // kShadePath: a path filled with a linear shader, its colour the shader's start colour;
    // kColorRamp: a colour ramp's track (DrawSlider), its colour the border's, its
    // alignment the slider direction.
    // kButtonFrame: a button frame (controls::UI_Button::Draw), its colour the container's,
    // its state and buttonFlags those of the draw parameters.
    enum Kind { kFillRect, kFrameRect, kText, kImage, kLine, kPath, kArc, kFillPath,
                kShadePath, kColorRamp, kButtonFrame };
    Kind kind;
    RectT<float> rect;  // global coordinates
    ColorRGBA color;
    std::wstring text;
    std::wstring fontName;
    float fontSize = 0;
    int alignment = 0;
    int mnemonic = -1;  // the underlined unit of a text, or -1
    std::string imageName;
    float opacity = 1;  // for paths: the pen width
    unsigned state = 0;        // kButtonFrame: the control-state flags
    unsigned buttonFlags = 0;  // kButtonFrame: controls::DrawButtonParameters::Flag bits
};

// The recording surface.
class Glyphon {
public:
    explicit Glyphon(const SupplierInterface* supplier = nullptr) : supplier_(supplier) {}
    const SupplierInterface* GetSupplier() const { return supplier_; }

    void Save();
    void Restore();
    void Translate(float dx, float dy);
    void Scale(float sx, float sy);
    void Clip(const RectT<float>& rect);

    void FillRect(const RectT<float>& rect, const ColorRGBA& color);
    void FrameRect(const RectT<float>& rect, const ColorRGBA& color);
    void DrawLine(const PointT<float>& from, const PointT<float>& to, const ColorRGBA& color);
    void DrawText(const std::wstring& text, const RectT<float>& rect, const Font& font, const ColorRGBA& color,
                  int alignment = 0, int mnemonic = -1);
    void DrawImage(const ImageInterface& image, const RectT<float>& rect, float opacity = 1);
    // One kPath operation per part of the path, then one kArc per arc, with the pen's colour
    // and width (as opacity).
    void StrokePath(const Path& path, const Pen& pen);
    void FillPath(const Path& path, const Brush& brush);
    void FillPath(const Path& path, const LinearShader& shader);
    // Clipping is not applied by the recording surface: stored only.
    void ClipPath(const Path&) {}
    // The surface's drawing mode (the meaning of the values is the drawing layer's); stored.
    void SetMode(int mode) { mode_ = mode; }
    int GetMode() const { return mode_; }
    // Appends an operation as it is, its rectangle in surface coordinates.
    void Record(DrawOp op);

    const std::vector<DrawOp>& GetDisplayList() const { return ops_; }
    std::vector<DrawOp> TakeDisplayList() { return std::exchange(ops_, {}); }
    RectT<float> ToGlobal(const RectT<float>& rect) const;

private:
    struct State {
        float dx = 0, dy = 0, sx = 1, sy = 1;
    };
    const SupplierInterface* supplier_;
    State state_;
    std::vector<State> saved_;
    std::vector<DrawOp> ops_;
    int mode_ = 0;
};

class MeasuringGlyphon : public Glyphon {
public:
    using Glyphon::Glyphon;
};

}  // namespace qelui::glyphon

namespace qelui {
// The baseline of the font at the size inside the rectangle:
// top + (height − ascent − descent) / 2 + ascent.
float GetFontBaseline(const std::wstring& fontName, float size, const qelcore::geom::RectT<float>& rect);
}  // namespace qelui
