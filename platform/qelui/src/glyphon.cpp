// The headless supplier, the font model and the recording surface.
#include <qelui/glyphon/Glyphon.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <qelcore/debug/Debug.h>
#include <qelui/ui/Theme.h>

#include "qelcore_standin.h"
#include "qelui_standin.h"

namespace qelui {
namespace {
// Both maps hold exceptions only: a character not listed is 7 wide at size 12, and a style not
// listed leaves the width unscaled.
struct FontModel {
    std::map<wchar_t, double> advances;  // at size 12
    std::map<std::string, double> styleFactors;
};
FontModel& model() {
    static FontModel instance;
    return instance;
}

bool isLineBreak(wchar_t c) { return c == L'\n' || c == L'\r'; }

// Advances grow in proportion to the size: the default of 7 at size 12 becomes 14 at size 24.
double advance(const glyphon::Font& font, wchar_t unit) {
    const double size = font.GetSize();
    auto it = model().advances.find(unit);
    return it != model().advances.end() ? it->second * size / 12.0 : 7.0 * size / 12.0;
}

double lineWidth(const glyphon::Font& font, std::wstring_view line) {
    double width = 0;
    for (wchar_t c : line) width += advance(font, c);
    return width;
}

class HeadlessSupplier : public glyphon::SupplierInterface {};
}  // namespace

namespace glyphon {

// Reads the size from the header bytes without decoding the image. The two outputs are written
// only when the result is true.
bool DecodeImageSize(const std::vector<unsigned char>& b, int& width, int& height) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto be32 = [&](std::size_t at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    // In a PNG the IHDR chunk comes first, with the width at byte 16 and the height at byte 20, so
    // 24 bytes are enough. The size test must come before the reads, as be32 checks no bounds.
    if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin()) && std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) {
        width = be32(16);
        height = be32(20);
        return true;
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Walks the JPEG segments that follow the two-byte start marker. The bound keeps the
        // furthest read, at + 8, inside the data.
        for (std::size_t at = 2; at + 9 < b.size();) {
            if (b[at] != 0xFF) return false;
            const unsigned marker = b[at + 1];
            const std::size_t length = (b[at + 2] << 8) | b[at + 3];
            // C0 to CF are the frame headers, which hold the size, except C4, C8 and CC, which are
            // other segments. The height is stored before the width.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                height = (b[at + 5] << 8) | b[at + 6];
                width = (b[at + 7] << 8) | b[at + 8];
                return true;
            }
            // The length counts its own two bytes but not the marker's: a segment at 2 with length
            // 16 leads to the next at 20.
            at += 2 + length;
        }
    }
    return false;
}

std::unique_ptr<SupplierInterface> NewOSSupplier() { return std::make_unique<HeadlessSupplier>(); }

// Any name other than the theme's font is replaced by that font, so an unknown name still gives a
// usable font.
std::wstring ValidateFontName(const std::wstring& name) {
    const std::wstring ui = ui::GetFontName(0);
    return name == ui ? name : ui;
}

double Font::GetTextWidth(const std::wstring& text) const {
    double widest = 0;
    std::size_t start = 0;
    // Runs one step past the last character, so that the final line is measured without a line
    // break after it.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || isLineBreak(text[i])) {
            widest = std::max(widest, lineWidth(*this, std::wstring_view(text).substr(start, i - start)));
            start = i + 1;
        }
    auto factor = model().styleFactors.find(style_);
    return factor == model().styleFactors.end() ? widest : widest * factor->second;
}

// Greedy: words join a line while they fit; a word wider than the width breaks anywhere.
double Font::GetWrappedHeight(const std::wstring& text, double width) const {
    // For example, at size 12 with default advances and a width of 50, "aaa bbb cc" takes two
    // lines: 21 + 7 + 21 = 49 fits, but 49 + 7 + 14 = 70 does not.
    int lines = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i != text.size() && !isLineBreak(text[i])) continue;
        std::wstring_view paragraph = std::wstring_view(text).substr(start, i - start);
        start = i + 1;
        double current = 0;
        bool lineOpen = false;
        // The test includes the end position, so an empty paragraph still passes once with an
        // empty word and counts as a line.
        for (std::size_t at = 0; at <= paragraph.size();) {
            std::size_t end = paragraph.find(L' ', at);
            if (end == std::wstring_view::npos) end = paragraph.size();
            std::wstring_view word = paragraph.substr(at, end - at);
            const double space = lineOpen ? advance(*this, L' ') : 0;
            const double w = lineWidth(*this, word);
            if (lineOpen && current + space + w <= width) {
                current += space + w;
            } else {
                ++lines;
                current = 0;
                for (wchar_t c : word) {  // a long word breaks where the line is full
                    const double a = advance(*this, c);
                    // A line takes at least one character, even one wider than the width; without
                    // the first test such a character would add an empty line before it.
                    if (current > 0 && current + a > width) {
                        ++lines;
                        current = 0;
                    }
                    current += a;
                }
                lineOpen = true;
            }
            at = end + 1;
        }
    }
    return lines * GetLineHeight();
}

// Centres the ascent and descent together in the rectangle, then goes down by the ascent. With
// height 20, ascent 10 and descent 4, the baseline is 3 + 10 = 13 below the top.
double Font::GetBaseline(const RectT<float>& rect) const {
    return rect.top + (rect.height - GetAscent() - GetDescent()) / 2.0 + GetAscent();
}

FontP FontP::New(const SupplierInterface* supplier, const std::wstring& name, const std::string& style, float size) {
    // A null supplier is reported and yields an empty FontP, so the caller has to be ready for
    // one. PathP::New also reports it but still returns a path.
    if (!supplier) {
        auto d = qelcore::debug::CreateDebugDictionary("qelui::glyphon::FontP::New", __FILE__, __LINE__);
        (*d)[qelcore::debug::kDebugExpression] = "supplierP";
        qelcore::debug::BreakAfterAssertDialog(d, qelcore::debug::GenerateStackTrace(0));
        return FontP();
    }
    return FontP(new Font(ValidateFontName(name), style, size));
}

void Glyphon::Save() { saved_.push_back(state_); }

// Each call undoes the latest Save still open; an unmatched call is reported and leaves the state
// as it was.
void Glyphon::Restore() {
    if (saved_.empty()) {
        standin::Diagnose("Glyphon::Restore without Save");
        return;
    }
    state_ = saved_.back();
    saved_.pop_back();
}

void Glyphon::Translate(float dx, float dy) {
    // The offset is in local units, so the current scale applies to it: after Scale(2, 2),
    // Translate(5, 0) moves the origin by 10. Swapping the two calls would move it by 5.
    state_.dx += dx * state_.sx;
    state_.dy += dy * state_.sy;
}

void Glyphon::Scale(float sx, float sy) {
    state_.sx *= sx;
    state_.sy *= sy;
}

// Clipping leaves no trace in the recording: operations keep their full rectangles, even where
// they reach outside the clip.
void Glyphon::Clip(const RectT<float>&) {}

RectT<float> Glyphon::ToGlobal(const RectT<float>& r) const {
    return {r.left * state_.sx + state_.dx, r.top * state_.sy + state_.dy, r.width * state_.sx, r.height * state_.sy};
}

void Glyphon::FillRect(const RectT<float>& rect, const ColorRGBA& color) {
    // Rectangles are stored in global coordinates, so a later Translate, Scale or Restore doesn't
    // change what is already recorded. The -1 stands where DrawText puts its mnemonic.
    ops_.push_back({DrawOp::kFillRect, ToGlobal(rect), color, {}, {}, 0, 0, -1, {}, 1});
}

void Glyphon::FrameRect(const RectT<float>& rect, const ColorRGBA& color) {
    ops_.push_back({DrawOp::kFrameRect, ToGlobal(rect), color, {}, {}, 0, 0, -1, {}, 1});
}

void Glyphon::DrawLine(const PointT<float>& from, const PointT<float>& to, const ColorRGBA& color) {
    // The rectangle holds the start point and the signed distance to the end, so a line drawn
    // leftwards has a negative width.
    ops_.push_back({DrawOp::kLine, ToGlobal({from.x, from.y, to.x - from.x, to.y - from.y}), color, {}, {}, 0, 0, -1, {}, 1});
}

void Glyphon::DrawText(const std::wstring& text, const RectT<float>& rect, const Font& font, const ColorRGBA& color,
                       int alignment, int mnemonic) {
    ops_.push_back({DrawOp::kText, ToGlobal(rect), color, text, font.GetName(), font.GetSize(), alignment, mnemonic, {}, 1});
}

void Glyphon::DrawImage(const ImageInterface& image, const RectT<float>& rect, float opacity) {
    // The last field carries the opacity here and the pen width in StrokePath.
    ops_.push_back({DrawOp::kImage, ToGlobal(rect), {}, {}, {}, 0, 0, -1, image.GetName(), opacity});
}

void Glyphon::FillPath(const Path& path, const Brush& brush) {
    ops_.push_back({DrawOp::kFillPath, ToGlobal(path.GetBounds()), brush.color, {}, {}, 0, 0, -1, {}, 1});
}

void Glyphon::FillPath(const Path& path, const LinearShader& shader) {
    ops_.push_back({DrawOp::kShadePath, ToGlobal(path.GetBounds()), shader.fromColor, {}, {}, 0, 0, -1, {}, 1});
}

// Expects the rectangle in local coordinates; one that is already global would be transformed
// twice.
void Glyphon::Record(DrawOp op) {
    op.rect = ToGlobal(op.rect);
    ops_.push_back(std::move(op));
}

RectT<float> Path::GetBounds() const {
    // Lets the first shape set the bounds instead of joining them to the point 0, 0. An empty path
    // gives a zero rectangle.
    bool any = false;
    float left = 0, top = 0, right = 0, bottom = 0;
    const auto take = [&](float x0, float y0, float x1, float y1) {
        // A rectangle with a negative width or height has its edges swapped, so the bounds never
        // come out negative.
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        left = any ? std::min(left, x0) : x0;
        top = any ? std::min(top, y0) : y0;
        right = any ? std::max(right, x1) : x1;
        bottom = any ? std::max(bottom, y1) : y1;
        any = true;
    };
    for (const auto& r : rects_) take(r.left, r.top, r.left + r.width, r.top + r.height);
    // An arc counts as its whole circle, whatever part of it is drawn.
    for (const auto& a : arcs_) take(a.centre.x - a.radius, a.centre.y - a.radius, a.centre.x + a.radius, a.centre.y + a.radius);
    return {left, top, right - left, bottom - top};
}

void Glyphon::StrokePath(const Path& path, const Pen& pen) {
    // A stroke gives one operation per part and per arc, unlike a fill, which gives one for the
    // whole path. The pen width is stored unscaled.
    for (const auto& part : path.GetParts())
        ops_.push_back({DrawOp::kPath, ToGlobal(part), pen.color, {}, {}, 0, 0, -1, {}, pen.width});
    for (const auto& arc : path.GetArcs()) {
        const RectT<float> square{arc.centre.x - arc.radius, arc.centre.y - arc.radius, 2 * arc.radius, 2 * arc.radius};
        ops_.push_back({DrawOp::kArc, ToGlobal(square), pen.color, {}, {}, 0, 0, -1, {}, pen.width});
    }
}

PathP PathP::New(const SupplierInterface* supplier) {
    if (!supplier) standin::Diagnose("PathP::New without a supplier");
    return PathP(new Path);
}

}  // namespace glyphon

float GetFontBaseline(const std::wstring& fontName, float size, const qelcore::geom::RectT<float>& rect) {
    return static_cast<float>(glyphon::Font(fontName, "", size).GetBaseline(rect));
}

namespace standin {
// Fonts look the model up at each measurement, so this also affects fonts that already exist.
void SetCharacterAdvance(wchar_t unit, double advanceAtSize12) { model().advances[unit] = advanceAtSize12; }
void SetStyleWidthFactor(const std::string& style, double factor) { model().styleFactors[style] = factor; }
void ResetFontModel() { model() = FontModel(); }
}  // namespace standin
}  // namespace qelui
