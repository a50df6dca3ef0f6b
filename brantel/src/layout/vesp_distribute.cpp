// The layout: every container's placed length handed down to its children, along a row
// or column, or across one and in an overlay.

#include "vesp_implementation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace brantel {

using std::int32_t;

namespace {

bool is_flexible(int32_t a) { return a >= align_center && a <= align_reverse_fill; }

// A proportional child is centred in the part of the content its share covers, in
// proportion to how far the cursor has come. Where the divisor is 0 (the child fills the
// content exactly) or the quotient does not fit, the centred position is given.
int32_t proportional_position(int32_t x, int32_t start, int32_t content, int32_t length, int32_t share) {
    const double divisor = double(content) - double(length) - double(share);
    const int32_t centred = x + share / 2;
    if (divisor == 0) return centred;
    const double p = double(x) + std::floor(double(x - start) / divisor * double(share) + 0.5);
    if (!std::isfinite(p) || p < double(std::numeric_limits<int32_t>::min()) ||
        p > double(std::numeric_limits<int32_t>::max()))
        return centred;
    return int32_t(p);
}

} // namespace

// ---- layout -----------------------------------------------------------------------

// Of a container with visible children (as every pass over the containers hands them).
void vesp_t::implementation_t::distribute(int32_t ci, int o) {
    lays_along(ci, o) ? distribute_along(ci, o) : distribute_across(ci, o);
}

void vesp_t::implementation_t::distribute_along(int32_t ci, int o) {
    axes_t& axes = axes_m[o];
    const axis_t& cn = axes[std::size_t(ci)];
    const int32_t length = cn.placed_length;
    const int32_t start = cn.lead;
    const int32_t content = length - start - cn.trail;
    int32_t r = length - cn.trail;
    int32_t extra = length - cn.required;
    int32_t flexible = 0;
    for_each_child(ci, [&](int32_t c) {
        axis_t& ca = axes[std::size_t(c)];
        flexible += is_flexible(ca.alignment);
        start_outset(c, ca);
    });

    // The reverse tail: the last children aligned to the trailing edge, from the end. A
    // child with guides on a side makes its container have some there.
    const guide_view_t gv = guide_view(o);
    const guide_span_t cf = cn.forward ? gv.forward(ci) : guide_span_t{};
    const guide_span_t cr = cn.reverse ? gv.reverse(ci) : guide_span_t{};
    int32_t tail = -1;
    std::size_t k = 0;
    for (int32_t c = last_child(ci); c >= 0; c = entry(c).prev) {
        axis_t& ca = axes[std::size_t(c)];
        const int32_t a = ca.alignment;
        if (a != align_reverse && a != align_reverse_fill) break;
        tail = c;
        ca.placed_length = ca.length;
        if (!ca.suppress && ca.reverse) {
            const guide_span_t g = gv.reverse(c);
            if (entry(c).leaf) r = length - (cr[k] - g[0]);
            k += g.count;
        }
        if (a == align_reverse_fill) {
            const int32_t share = extra / flexible;
            extra -= share;
            --flexible;
            ca.placed_length += share;
        }
        ca.position = r - ca.placed_length;
        r -= entry(c).spacing_before + ca.placed_length;
    }

    // The forward walk up to the tail.
    int32_t x = start;
    k = 0;
    for (int32_t c = entry(ci).first; c != tail; c = entry(c).next) {
        axis_t& ca = axes[std::size_t(c)];
        const int32_t a = ca.alignment;
        x += entry(c).spacing_before;
        if (a != align_forward_fill) ca.placed_length = ca.length;
        int32_t share = 0;
        if (a == align_center || a == align_proportional || a == align_forward_fill) {
            share = extra / std::max(flexible, int32_t(1));
            extra -= share;
            --flexible;
        }
        switch (a) {
        case align_forward:
        case align_forward_fill: {
            if (!ca.suppress && ca.forward) {
                const guide_span_t g = gv.forward(c);
                if (entry(c).leaf) x = cf[k] - g[0];
                k += g.count;
            }
            if (a == align_forward_fill) ca.placed_length = ca.length + share;
            ca.position = x;
            break;
        }
        case align_reverse:
        case align_reverse_fill:
            throw std::logic_error("Right align item before other item.");
        case align_center:
            ca.position = x + share / 2;
            x += share;
            break;
        case align_proportional:
            ca.position = proportional_position(x, start, content, ca.length, share);
            x += share;
            break;
        default:
            break;
        }
        x += ca.placed_length;
    }
}

void vesp_t::implementation_t::distribute_across(int32_t ci, int o) {
    axes_t& axes = axes_m[o];
    const axis_t& cn = axes[std::size_t(ci)];
    const int32_t length = cn.placed_length;
    const int32_t s0 = cn.lead;
    const int32_t e0 = length - cn.trail;
    const guide_view_t gv = guide_view(o);
    const guide_span_t cf = cn.forward ? gv.forward(ci) : guide_span_t{};
    const guide_span_t cr = cn.reverse ? gv.reverse(ci) : guide_span_t{};

    for_each_child(ci, [&](int32_t c) {
        axis_t& ca = axes[std::size_t(c)];
        start_outset(c, ca);
        const int32_t a = ca.alignment;
        const bool guided = entry(c).leaf && !ca.suppress;
        if (a != align_forward_fill) ca.placed_length = ca.length;
        int32_t s = s0, e = e0;
        if (a == align_forward || a == align_forward_fill) s += entry(c).indent;
        if (a == align_reverse || a == align_reverse_fill) e -= entry(c).indent;
        switch (a) {
        case align_forward:
        case align_forward_fill:
            if (guided && ca.forward) s = cf[0] - gv.forward(c)[0];
            if (a == align_forward_fill) ca.placed_length = e - s;
            ca.position = s;
            break;
        case align_reverse:
        case align_reverse_fill:
            if (guided && ca.reverse) e = length - cr[0] + gv.reverse(c)[0];
            if (a == align_reverse_fill) ca.placed_length = e - s;
            ca.position = e - ca.placed_length;
            break;
        case align_center:
        case align_proportional:
            ca.position = (s + e - ca.length) / 2;
            break;
        default:
            break;
        }
    });
}
} // namespace brantel
