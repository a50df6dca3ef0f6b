#pragma once
// Plain geometry records shared by the core library and the toolkit.

namespace qelcore::geom {

template <class T>
struct PointT {
    T x{};
    T y{};
    PointT() = default;
    PointT(T px, T py) : x(px), y(py) {}
    friend bool operator==(const PointT&, const PointT&) = default;
};

// left, top, width, height
template <class T>
struct RectT {
    T left{};
    T top{};
    T width{};
    T height{};
    RectT() = default;
    RectT(T l, T t, T w, T h) : left(l), top(t), width(w), height(h) {}
    T Right() const { return left + width; }
    T Bottom() const { return top + height; }
    bool Contains(const PointT<T>& p) const {
        return p.x >= left && p.y >= top && p.x < left + width && p.y < top + height;
    }
    friend bool operator==(const RectT&, const RectT&) = default;
};

// m0, m1: offsets; m2, m3: scales. A point maps as x' = x * m2 + m0, y' = y * m3 + m1.
template <class T>
struct ScaleMatrixT {
    T m0{0};
    T m1{0};
    T m2{1};
    T m3{1};
    ScaleMatrixT() = default;
    ScaleMatrixT(T offsetX, T offsetY, T scaleX, T scaleY) : m0(offsetX), m1(offsetY), m2(scaleX), m3(scaleY) {}
    PointT<T> Apply(const PointT<T>& p) const { return {p.x * m2 + m0, p.y * m3 + m1}; }
    friend bool operator==(const ScaleMatrixT&, const ScaleMatrixT&) = default;
};

template <class T>
PointT<T> ConvertPoint(const ScaleMatrixT<T>& matrix, const PointT<T>& p) {
    return matrix.Apply(p);
}

}  // namespace qelcore::geom
