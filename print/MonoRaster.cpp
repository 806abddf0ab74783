// The scan conversion follows FreeType's monochrome rasteriser (src/raster/ftraster.c, FreeType 2.12) decision for
// decision, so that its dots are the same to the last one: the outline is cut into profiles, runs of edges that
// only rise or only fall, each holding its x at every scan line it crosses; a sweep up the scan lines fills the
// dots whose centres lie between a rising and a falling edge, and one across the columns catches the spans too
// thin to hold a centre. Its fixed-point rounding, its pool of 2048 cells (profiles that do not fit are drawn in
// bands), and its drop-out rule are all part of the result, and are kept as they are.
//
// Portions of this software are copyright (C) 2022 The FreeType Project (www.freetype.org). All rights reserved.
// Used under the FreeType License.
#include "print/MonoRaster.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace barcode::print {
namespace {

using Long = std::int64_t;

// FreeType's fixed-point helpers: a product rounded to 16.16, a quotient in 16.16, and a * b / c rounded or cut
// towards zero on the magnitudes.
Long MulDiv(Long a, Long b, Long c, bool round)
{
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    const auto ua = static_cast<std::uint64_t>(std::llabs(a));
    const auto ub = static_cast<std::uint64_t>(std::llabs(b));
    const auto uc = static_cast<std::uint64_t>(std::llabs(c));
    const Long d = uc > 0 ? static_cast<Long>((ua * ub + (round ? uc >> 1 : 0)) / uc) : 0x7FFFFFFF;
    return negative ? -d : d;
}

// The pool: profiles' records and their x values in one array of cells, the scan lines where profiles begin and end
// kept sorted at its top end. Every limit below is the rasteriser's own, in cells.
constexpr int POOL_CELLS = 2048;
constexpr int RECORD_CELLS = 8;
constexpr Long NONE = -1;
constexpr int MAX_BEZIER = 32;

// A profile record's fields, cells of the pool from the record's start.
enum Field { X, LINK, OFFSET, FLAGS, HEIGHT, START, COUNT, NEXT };

constexpr Long FLOW_UP = 0x08;
constexpr Long OVERSHOOT_TOP = 0x10;
constexpr Long OVERSHOOT_BOTTOM = 0x20;
// Simple drop-outs, stubs left out: what FreeType takes for an outline that asks for nothing else.
constexpr Long DROP_OUT_CONTROL = 1;

enum class State { Unknown, Ascending, Descending };

enum class Sweep { Vertical, Horizontal };

// Why a conversion stopped: profiles that overflow the pool are drawn again in smaller bands; anything else leaves
// the character without dots, as FreeType gives no bitmap for it.
enum class Error { None, Overflow, Invalid };

constexpr int STACK_POINTS = 3 * MAX_BEZIER + 1;

struct Arc
{
    Long x;
    Long y;
};

class ScanConverter
{
public:
    ScanConverter(const std::vector<FixedStep> &outline, bool highPrecision, MonoBitmap &target)
        : outline_(outline), target_(target)
    {
        precisionBits_ = highPrecision ? 12 : 6;
        precisionStep_ = highPrecision ? 256 : 32;
        precisionJitter_ = highPrecision ? 30 : 2;
        precision_ = Long{1} << precisionBits_;
        precisionHalf_ = precision_ >> 1;
        precisionScale_ = precision_ >> 6;
    }

    // False when the outline cannot be drawn.
    bool Render()
    {
        sweep_ = Sweep::Vertical;
        if (!RenderPass(false, 0, target_.rows - 1)) {
            return false;
        }
        sweep_ = Sweep::Horizontal;
        return RenderPass(true, 0, target_.width - 1);
    }

private:
    Long Floor(Long x) const { return x & -precision_; }
    Long Ceiling(Long x) const { return (x + precision_ - 1) & -precision_; }
    Long Trunc(Long x) const { return x >> precisionBits_; }
    Long Frac(Long x) const { return x & (precision_ - 1); }
    // Scan lines run through the centres of the dots.
    Long Scaled(Long x) const { return x * precisionScale_ - precisionHalf_; }
    bool IsBottomOvershoot(Long x) const { return Ceiling(x) - x >= precisionHalf_; }
    bool IsTopOvershoot(Long x) const { return x - Floor(x) >= precisionHalf_; }

    Long &At(Long record, Field field) { return Cell(record + field); }
    // Out of the pool, a cell reads and writes a spare that nothing else reads: the pool's own limits keep every
    // profile inside it.
    Long &Cell(Long cell)
    {
        if (cell < 0 || cell >= POOL_CELLS) {
            spare_ = 0;
            return spare_;
        }
        return pool_[static_cast<std::size_t>(cell)];
    }
    Long &Turn(int fromTop) { return pool_[static_cast<std::size_t>(POOL_CELLS - fromTop)]; }

    bool NewProfile(State state, bool overshoot)
    {
        if (first_ == NONE) {
            current_ = top_;
            first_ = current_;
            top_ += RECORD_CELLS;
        }
        if (top_ >= maxBuff_) {
            return Overflow();
        }
        At(current_, START) = 0;
        At(current_, HEIGHT) = 0;
        At(current_, OFFSET) = top_;
        At(current_, LINK) = NONE;
        At(current_, NEXT) = NONE;
        At(current_, FLAGS) = DROP_OUT_CONTROL;
        if (state == State::Ascending) {
            At(current_, FLAGS) |= FLOW_UP;
            if (overshoot) {
                At(current_, FLAGS) |= OVERSHOOT_BOTTOM;
            }
        } else if (overshoot) {
            At(current_, FLAGS) |= OVERSHOOT_TOP;
        }
        if (contourFirst_ == NONE) {
            contourFirst_ = current_;
        }
        state_ = state;
        fresh_ = true;
        joint_ = false;
        return true;
    }

    bool EndProfile(bool overshoot)
    {
        const Long height = top_ - At(current_, OFFSET);
        if (height < 0) {
            return Fail();
        }
        if (height > 0) {
            At(current_, HEIGHT) = height;
            if (overshoot) {
                At(current_, FLAGS) |= (At(current_, FLAGS) & FLOW_UP) != 0 ? OVERSHOOT_TOP : OVERSHOOT_BOTTOM;
            }
            const Long old = current_;
            current_ = top_;
            top_ += RECORD_CELLS;
            At(current_, HEIGHT) = 0;
            At(current_, OFFSET) = top_;
            At(old, NEXT) = current_;
            ++profiles_;
        }
        if (top_ >= maxBuff_) {
            return Overflow();
        }
        joint_ = false;
        return true;
    }

    bool InsertTurn(Long y)
    {
        int n = turns_ - 1;
        const int base = POOL_CELLS - turns_;
        while (n >= 0 && y < Cell(base + n)) {
            --n;
        }
        if (n >= 0 && y > Cell(base + n)) {
            do {
                const Long lower = Cell(base + n);
                Cell(base + n) = y;
                y = lower;
            } while (--n >= 0);
        }
        if (n < 0) {
            --maxBuff_;
            if (maxBuff_ <= top_) {
                return Overflow();
            }
            ++turns_;
            Turn(turns_) = y;
        }
        return true;
    }

    bool FinalizeProfiles()
    {
        int n = profiles_;
        Long p = first_;
        if (n > 1 && p != NONE) {
            do {
                At(p, LINK) = n > 1 ? At(p, OFFSET) + At(p, HEIGHT) : NONE;
                Long bottom;
                Long top;
                if ((At(p, FLAGS) & FLOW_UP) != 0) {
                    bottom = At(p, START);
                    top = At(p, START) + At(p, HEIGHT) - 1;
                } else {
                    bottom = At(p, START) - At(p, HEIGHT) + 1;
                    top = At(p, START);
                    At(p, START) = bottom;
                    At(p, OFFSET) += At(p, HEIGHT) - 1;
                }
                if (!InsertTurn(bottom) || !InsertTurn(top + 1)) {
                    return false;
                }
                p = At(p, LINK);
            } while (--n);
        } else {
            first_ = NONE;
        }
        return true;
    }

    static void SplitCubic(Arc *base)
    {
        base[6].x = base[3].x;
        Long a = base[0].x + base[1].x;
        Long b = base[1].x + base[2].x;
        Long c = base[2].x + base[3].x;
        base[5].x = c >> 1;
        c += b;
        base[4].x = c >> 2;
        base[1].x = a >> 1;
        a += b;
        base[2].x = a >> 2;
        base[3].x = (a + c) >> 3;

        base[6].y = base[3].y;
        a = base[0].y + base[1].y;
        b = base[1].y + base[2].y;
        c = base[2].y + base[3].y;
        base[5].y = c >> 1;
        c += b;
        base[4].y = c >> 2;
        base[1].y = a >> 1;
        a += b;
        base[2].y = a >> 2;
        base[3].y = (a + c) >> 3;
    }

    // The x of a rising line at every scan line from y1 to y2, clipped to the band.
    bool LineUp(Long x1, Long y1, Long x2, Long y2, Long minY, Long maxY)
    {
        Long dx = x2 - x1;
        const Long dy = y2 - y1;
        if (dy <= 0 || y2 < minY || y1 > maxY) {
            return true;
        }
        Long e1;
        Long f1;
        if (y1 < minY) {
            x1 += MulDiv(dx, minY - y1, dy, true);
            e1 = Trunc(minY);
            f1 = 0;
        } else {
            e1 = Trunc(y1);
            f1 = Frac(y1);
        }
        Long e2;
        Long f2;
        if (y2 > maxY) {
            e2 = Trunc(maxY);
            f2 = 0;
        } else {
            e2 = Trunc(y2);
            f2 = Frac(y2);
        }
        if (f1 > 0) {
            if (e1 == e2) {
                return true;
            }
            x1 += MulDiv(dx, precision_ - f1, dy, true);
            e1 += 1;
        } else if (joint_) {
            --top_;
            joint_ = false;
        }
        joint_ = f2 == 0;
        if (fresh_) {
            At(current_, START) = e1;
            fresh_ = false;
        }
        Long size = e2 - e1 + 1;
        if (top_ + size >= maxBuff_) {
            return Overflow();
        }
        Long ix;
        Long rx;
        if (dx > 0) {
            ix = MulDiv(precision_, dx, dy, false);
            rx = (precision_ * dx) % dy;
            dx = 1;
        } else {
            ix = -MulDiv(precision_, -dx, dy, false);
            rx = (precision_ * -dx) % dy;
            dx = -1;
        }
        Long ax = -dy;
        while (size > 0) {
            Cell(top_++) = x1;
            x1 += ix;
            ax += rx;
            if (ax >= 0) {
                ax -= dy;
                x1 += dx;
            }
            --size;
        }
        return true;
    }

    bool LineDown(Long x1, Long y1, Long x2, Long y2, Long minY, Long maxY)
    {
        const bool fresh = fresh_;
        const bool result = LineUp(x1, -y1, x2, -y2, -maxY, -minY);
        if (fresh && !fresh_) {
            At(current_, START) = -At(current_, START);
        }
        return result;
    }

    // The x of a rising cubic arc at every scan line it crosses, from splits until each piece is shorter than
    // the precision's step and can be taken as straight. The arcs are a stack in arcs_, each one's points at
    // [arc, arc + 3] with its end first; arc is the top one.
    bool BezierUp(int arc, Long minY, Long maxY)
    {
        constexpr int DEGREE = 3;
        Long y1 = arcs_[Index(arc + DEGREE)].y;
        Long y2 = arcs_[Index(arc)].y;
        Long top = top_;
        if (y2 < minY || y1 > maxY) {
            return true;
        }
        Long e2 = std::min(Floor(y2), maxY);
        Long e0 = minY;
        Long e;
        if (y1 < minY) {
            e = minY;
        } else {
            e = Ceiling(y1);
            e0 = e;
            if (Frac(y1) == 0) {
                if (joint_) {
                    --top;
                    joint_ = false;
                }
                Cell(top++) = arcs_[Index(arc + DEGREE)].x;
                e += precision_;
            }
        }
        if (fresh_) {
            At(current_, START) = Trunc(e0);
            fresh_ = false;
        }
        if (e2 < e) {
            top_ = top;
            return true;
        }
        if (top + Trunc(e2 - e) + 1 >= maxBuff_) {
            top_ = top;
            return Overflow();
        }
        const int startArc = arc;
        do {
            joint_ = false;
            const Arc &end = arcs_[Index(arc)];
            const Arc &start = arcs_[Index(arc + DEGREE)];
            if (end.y > e) {
                if (end.y - start.y >= precisionStep_) {
                    if (arc + 2 * DEGREE >= STACK_POINTS) {
                        return Fail();
                    }
                    SplitCubic(&arcs_[Index(arc)]);
                    arc += DEGREE;
                } else {
                    // A plain product and quotient, cut towards zero.
                    Cell(top++) = start.x + (end.x - start.x) * (e - start.y) / (end.y - start.y);
                    arc -= DEGREE;
                    e += precision_;
                }
            } else {
                if (end.y == e) {
                    joint_ = true;
                    Cell(top++) = end.x;
                    e += precision_;
                }
                arc -= DEGREE;
            }
        } while (arc >= startArc && e <= e2);
        top_ = top;
        return true;
    }

    bool BezierDown(int arc, Long minY, Long maxY)
    {
        for (int i = 0; i <= 3; ++i) {
            arcs_[Index(arc + i)].y = -arcs_[Index(arc + i)].y;
        }
        const bool fresh = fresh_;
        const bool result = BezierUp(arc, -maxY, -minY);
        if (fresh && !fresh_) {
            At(current_, START) = -At(current_, START);
        }
        arcs_[Index(arc)].y = -arcs_[Index(arc)].y;
        return result;
    }

    bool LineTo(Long x, Long y)
    {
        switch (state_) {
        case State::Unknown:
            if (y > lastY_) {
                if (!NewProfile(State::Ascending, IsBottomOvershoot(lastY_))) {
                    return false;
                }
            } else if (y < lastY_) {
                if (!NewProfile(State::Descending, IsTopOvershoot(lastY_))) {
                    return false;
                }
            }
            break;
        case State::Ascending:
            if (y < lastY_) {
                if (!EndProfile(IsTopOvershoot(lastY_)) || !NewProfile(State::Descending, IsTopOvershoot(lastY_))) {
                    return false;
                }
            }
            break;
        case State::Descending:
            if (y > lastY_) {
                if (!EndProfile(IsBottomOvershoot(lastY_)) ||
                    !NewProfile(State::Ascending, IsBottomOvershoot(lastY_))) {
                    return false;
                }
            }
            break;
        }
        if (state_ == State::Ascending && !LineUp(lastX_, lastY_, x, y, minY_, maxY_)) {
            return false;
        }
        if (state_ == State::Descending && !LineDown(lastX_, lastY_, x, y, minY_, maxY_)) {
            return false;
        }
        lastX_ = x;
        lastY_ = y;
        return true;
    }

    bool CubicTo(Long cx1, Long cy1, Long cx2, Long cy2, Long x, Long y)
    {
        int arc = 0;
        arcs_[3] = {lastX_, lastY_};
        arcs_[2] = {cx1, cy1};
        arcs_[1] = {cx2, cy2};
        arcs_[0] = {x, y};
        Long x4 = 0;
        Long y4 = 0;
        do {
            const Long y1 = arcs_[Index(arc + 3)].y;
            const Long y2 = arcs_[Index(arc + 2)].y;
            const Long y3 = arcs_[Index(arc + 1)].y;
            y4 = arcs_[Index(arc)].y;
            x4 = arcs_[Index(arc)].x;
            if (std::min(y2, y3) < std::min(y1, y4) || std::max(y2, y3) > std::max(y1, y4)) {
                // No one direction: split it.
                if (arc + 6 >= STACK_POINTS) {
                    return Fail();
                }
                SplitCubic(&arcs_[Index(arc)]);
                arc += 3;
            } else if (y1 == y4) {
                // Flat: nothing to draw.
                arc -= 3;
            } else {
                const State state = y1 <= y4 ? State::Ascending : State::Descending;
                if (state_ != state) {
                    const bool overshoot = state == State::Ascending ? IsBottomOvershoot(y1) : IsTopOvershoot(y1);
                    if ((state_ != State::Unknown && !EndProfile(overshoot)) || !NewProfile(state, overshoot)) {
                        return false;
                    }
                }
                const bool drawn =
                    state == State::Ascending ? BezierUp(arc, minY_, maxY_) : BezierDown(arc, minY_, maxY_);
                if (!drawn) {
                    return false;
                }
                arc -= 3;
            }
        } while (arc >= 0);
        lastX_ = x4;
        lastY_ = y4;
        return true;
    }

    FixedPoint Placed(FixedPoint p, bool flipped) const
    {
        const Long x = Scaled(p.x);
        const Long y = Scaled(p.y);
        return flipped ? FixedPoint{y, x} : FixedPoint{x, y};
    }

    // One contour's steps, from its move to the step before the next move.
    bool DecomposeContour(std::size_t first, std::size_t end, bool flipped)
    {
        const FixedPoint start = Placed(outline_[first].to, flipped);
        lastX_ = start.x;
        lastY_ = start.y;
        for (std::size_t i = first + 1; i < end; ++i) {
            const FixedStep &step = outline_[i];
            if (step.op == PathStep::Op::Line) {
                const FixedPoint to = Placed(step.to, flipped);
                if (!LineTo(to.x, to.y)) {
                    return false;
                }
            } else if (step.op == PathStep::Op::Curve) {
                const FixedPoint c1 = Placed(step.control1, flipped);
                const FixedPoint c2 = Placed(step.control2, flipped);
                const FixedPoint to = Placed(step.to, flipped);
                if (!CubicTo(c1.x, c1.y, c2.x, c2.y, to.x, to.y)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool ConvertGlyph(bool flipped)
    {
        first_ = NONE;
        joint_ = false;
        fresh_ = false;
        maxBuff_ = POOL_CELLS - RECORD_CELLS;
        turns_ = 0;
        current_ = top_;
        At(current_, OFFSET) = top_;
        profiles_ = 0;
        for (std::size_t i = 0; i < outline_.size();) {
            std::size_t end = i + 1;
            while (end < outline_.size() && outline_[end].op != PathStep::Op::Move) {
                ++end;
            }
            if (outline_[i].op != PathStep::Op::Move) {
                i = end;
                continue;
            }
            state_ = State::Unknown;
            contourFirst_ = NONE;
            if (!DecomposeContour(i, end, flipped)) {
                return false;
            }
            i = end;
            // Whether the contour's last arc and its first join on a scan line.
            if (Frac(lastY_) == 0 && lastY_ >= minY_ && lastY_ <= maxY_ && contourFirst_ != NONE &&
                (At(contourFirst_, FLAGS) & FLOW_UP) == (At(current_, FLAGS) & FLOW_UP)) {
                --top_;
            }
            const Long last = current_;
            const bool overshoot = top_ != At(current_, OFFSET) && (At(current_, FLAGS) & FLOW_UP) != 0
                                       ? IsTopOvershoot(lastY_)
                                       : IsBottomOvershoot(lastY_);
            if (!EndProfile(overshoot)) {
                return false;
            }
            if (contourFirst_ != NONE) {
                At(last, NEXT) = contourFirst_;
            }
        }
        if (!FinalizeProfiles()) {
            return false;
        }
        return top_ < maxBuff_;
    }

    // Sorted lists of profiles, linked through LINK.
    void InsertSorted(Long &list, Long profile)
    {
        Long *old = &list;
        Long current = *old;
        const Long x = At(profile, X);
        while (current != NONE) {
            if (x < At(current, X)) {
                break;
            }
            old = &At(current, LINK);
            current = *old;
        }
        At(profile, LINK) = current;
        *old = profile;
    }

    void Remove(Long &list, Long profile)
    {
        Long *old = &list;
        Long current = *old;
        while (current != NONE) {
            if (current == profile) {
                *old = At(current, LINK);
                return;
            }
            old = &At(current, LINK);
            current = *old;
        }
    }

    // Each profile's x at the next scan line, and the list sorted by it again (nearly always sorted already).
    void Sort(Long &list)
    {
        for (Long current = list; current != NONE; current = At(current, LINK)) {
            At(current, X) = Cell(At(current, OFFSET));
            At(current, OFFSET) += (At(current, FLAGS) & FLOW_UP) != 0 ? 1 : -1;
            At(current, HEIGHT) -= 1;
        }
        Long *old = &list;
        Long current = *old;
        if (current == NONE) {
            return;
        }
        Long next = At(current, LINK);
        while (next != NONE) {
            if (At(current, X) <= At(next, X)) {
                old = &At(current, LINK);
                current = *old;
                if (current == NONE) {
                    return;
                }
            } else {
                *old = next;
                At(current, LINK) = At(next, LINK);
                At(next, LINK) = current;
                old = &list;
                current = *old;
            }
            next = At(current, LINK);
        }
    }

    // The byte of the bitmap that holds dot x of row (counted from the bottom), or nullptr off the bitmap.
    unsigned char *ByteAt(Long x, Long rowFromBottom)
    {
        if (x < 0 || x >= target_.width || rowFromBottom < 0 || rowFromBottom >= target_.rows) {
            return nullptr;
        }
        const auto row = static_cast<std::size_t>(target_.rows - 1 - rowFromBottom);
        return &target_.bits[row * static_cast<std::size_t>(target_.pitch) + static_cast<std::size_t>(x >> 3)];
    }

    void SetDot(Long x, Long rowFromBottom)
    {
        if (unsigned char *byte = ByteAt(x, rowFromBottom)) {
            *byte = static_cast<unsigned char>(*byte | (0x80 >> (x & 7)));
        }
    }

    bool DotSet(Long x, Long rowFromBottom)
    {
        const unsigned char *byte = ByteAt(x, rowFromBottom);
        return byte != nullptr && (*byte & (0x80 >> (x & 7))) != 0;
    }

    void VerticalSpan(Long y, Long x1, Long x2, Long left)
    {
        const Long dropOutControl = At(left, FLAGS) & 7;
        Long e1 = Ceiling(x1);
        Long e2 = Floor(x2);
        // Both edges just off the centres of neighbouring dots: one dot, not two.
        if (dropOutControl != 2 && x2 - x1 - precision_ <= precisionJitter_ && e1 != x1 && e2 != x2) {
            e2 = e1;
        }
        e1 = Trunc(e1);
        e2 = Trunc(e2);
        if (e2 >= 0 && e1 < target_.width) {
            e1 = std::max<Long>(e1, 0);
            e2 = std::min<Long>(e2, target_.width - 1);
            for (Long x = e1; x <= e2; ++x) {
                SetDot(x, y);
            }
        }
    }

    // The dot a span too thin to cover a centre is drawn on, or none; the same rule across and along the rows.
    void DropOut(Long y, Long x1, Long x2, Long left, Long right)
    {
        Long e1 = Ceiling(x1);
        const Long e2 = Floor(x2);
        Long pixel = e1;
        const Long extent = sweep_ == Sweep::Vertical ? target_.width : target_.rows;
        if (e1 > e2) {
            if (e1 != e2 + precision_) {
                return;
            }
            // A stub: the span at the very top or bottom of a contour's turn is left out, unless it overshoots the
            // centre line by half a dot or more.
            if (At(left, NEXT) == right && At(left, HEIGHT) <= 0 &&
                !((At(left, FLAGS) & OVERSHOOT_TOP) != 0 && x2 - x1 >= precisionHalf_)) {
                return;
            }
            if (At(right, NEXT) == left && At(left, START) == y &&
                !((At(left, FLAGS) & OVERSHOOT_BOTTOM) != 0 && x2 - x1 >= precisionHalf_)) {
                return;
            }
            pixel = e2;
            // A drop-out that would fall outside the bitmap takes the dot inside it.
            if (pixel < 0) {
                pixel = e1;
            } else if (Trunc(pixel) >= extent) {
                pixel = e2;
            }
            // Nothing to do when the other dot is set already.
            e1 = Trunc(pixel == e1 ? e2 : e1);
            if (e1 >= 0 && e1 < extent && (sweep_ == Sweep::Vertical ? DotSet(e1, y) : DotSet(y, e1))) {
                return;
            }
        }
        e1 = Trunc(pixel);
        if (e1 >= 0 && e1 < extent) {
            if (sweep_ == Sweep::Vertical) {
                SetDot(e1, y);
            } else {
                SetDot(y, e1);
            }
        }
    }

    // Across the columns, only edges that lie exactly on the centre of a dot: the sweep along the rows leaves out
    // horizontal edges through centres.
    void HorizontalSpan(Long y, Long x1, Long x2)
    {
        const Long e1 = Ceiling(x1);
        if (x1 == e1) {
            SetDot(y, Trunc(e1));
        }
        const Long e2 = Floor(x2);
        if (x2 == e2) {
            SetDot(y, Trunc(e2));
        }
    }

    bool DrawSweep()
    {
        Long waiting = NONE;
        Long drawLeft = NONE;
        Long drawRight = NONE;
        Long maxY = Trunc(minY_);
        Long minY = Trunc(maxY_);
        for (Long p = first_; p != NONE;) {
            const Long next = At(p, LINK);
            const Long bottom = At(p, START);
            const Long top = At(p, START) + At(p, HEIGHT) - 1;
            minY = std::min(minY, bottom);
            maxY = std::max(maxY, top);
            At(p, X) = 0;
            InsertSorted(waiting, p);
            p = next;
        }
        if (turns_ == 0) {
            return Fail();
        }
        for (Long p = waiting; p != NONE; p = At(p, LINK)) {
            At(p, COUNT) = At(p, START) - minY;
        }
        Long y = minY;
        Long yHeight = 0;
        if (turns_ > 0 && Turn(turns_) == minY) {
            --turns_;
        }
        while (turns_ > 0) {
            for (Long p = waiting; p != NONE;) {
                const Long next = At(p, LINK);
                At(p, COUNT) -= yHeight;
                if (At(p, COUNT) == 0) {
                    Remove(waiting, p);
                    InsertSorted((At(p, FLAGS) & FLOW_UP) != 0 ? drawLeft : drawRight, p);
                }
                p = next;
            }
            Sort(drawLeft);
            Sort(drawRight);
            const Long yChange = Turn(turns_--);
            yHeight = yChange - y;
            while (y < yChange) {
                int dropOuts = 0;
                for (Long left = drawLeft, right = drawRight; left != NONE && right != NONE;
                     left = At(left, LINK), right = At(right, LINK)) {
                    Long x1 = At(left, X);
                    Long x2 = At(right, X);
                    if (x1 > x2) {
                        std::swap(x1, x2);
                    }
                    const Long e1 = Floor(x1);
                    const Long e2 = Ceiling(x2);
                    if (x2 - x1 <= precision_ && e1 != x1 && e2 != x2 && (e1 > e2 || e2 == e1 + precision_)) {
                        // A drop-out, drawn after the spans of this scan line.
                        At(left, X) = x1;
                        At(right, X) = x2;
                        At(left, COUNT) = 1;
                        ++dropOuts;
                        continue;
                    }
                    if (sweep_ == Sweep::Vertical) {
                        VerticalSpan(y, x1, x2, left);
                    } else {
                        HorizontalSpan(y, x1, x2);
                    }
                }
                if (dropOuts > 0) {
                    for (Long left = drawLeft, right = drawRight; left != NONE && right != NONE;
                         left = At(left, LINK), right = At(right, LINK)) {
                        if (At(left, COUNT) != 0) {
                            At(left, COUNT) = 0;
                            DropOut(y, At(left, X), At(right, X), left, right);
                        }
                    }
                }
                ++y;
                if (y < yChange) {
                    Sort(drawLeft);
                    Sort(drawRight);
                }
            }
            for (Long *list : {&drawLeft, &drawRight}) {
                for (Long p = *list; p != NONE;) {
                    const Long next = At(p, LINK);
                    if (At(p, HEIGHT) == 0) {
                        Remove(*list, p);
                    }
                    p = next;
                }
            }
        }
        return true;
    }

    // One sweep over the scan lines yMin to yMax, halved into bands as long as the profiles overflow the pool.
    bool RenderPass(bool flipped, Long yMin, Long yMax)
    {
        std::array<Long, 32> bands{};
        int bandTop = 0;
        for (;;) {
            minY_ = yMin * precision_;
            maxY_ = yMax * precision_;
            top_ = 0;
            error_ = Error::None;
            if (!ConvertGlyph(flipped)) {
                // A pool left too full after the last contour stops the pass silently, as in FreeType.
                if (error_ != Error::Overflow) {
                    return error_ == Error::None;
                }
                if (yMin == yMax || bandTop == static_cast<int>(bands.size())) {
                    return false;
                }
                const Long yMid = (yMin + yMax) >> 1;
                bands[static_cast<std::size_t>(bandTop++)] = yMin;
                yMin = yMid + 1;
            } else {
                if (first_ != NONE && !DrawSweep()) {
                    return false;
                }
                if (--bandTop < 0) {
                    return true;
                }
                yMax = yMin - 1;
                yMin = bands[static_cast<std::size_t>(bandTop)];
            }
        }
    }

    bool Overflow()
    {
        error_ = Error::Overflow;
        return false;
    }

    bool Fail()
    {
        error_ = Error::Invalid;
        return false;
    }

    static std::size_t Index(int arc) { return static_cast<std::size_t>(arc); }

    const std::vector<FixedStep> &outline_;
    MonoBitmap &target_;
    int precisionBits_;
    Long precision_;
    Long precisionHalf_;
    Long precisionScale_;
    Long precisionStep_;
    Long precisionJitter_;
    Sweep sweep_ = Sweep::Vertical;

    // Left uninitialised, as FreeType's pool is: every cell is written before it is read, and clearing 16 KiB for
    // each character cost more than drawing it.
    std::array<Long, POOL_CELLS> pool_;
    Long spare_ = 0;
    Long top_ = 0;
    Long maxBuff_ = 0;
    int turns_ = 0;
    int profiles_ = 0;
    Error error_ = Error::None;
    std::array<Arc, STACK_POINTS> arcs_;
    Long minY_ = 0;
    Long maxY_ = 0;
    Long lastX_ = 0;
    Long lastY_ = 0;
    bool fresh_ = false;
    bool joint_ = false;
    Long current_ = NONE;
    Long first_ = NONE;
    Long contourFirst_ = NONE;
    State state_ = State::Unknown;
};

// The box of every point and control point, in 26.6.
struct ControlBox
{
    Long xMin = 0;
    Long yMin = 0;
    Long xMax = 0;
    Long yMax = 0;
};

ControlBox BoxOf(const std::vector<FixedStep> &outline)
{
    ControlBox box;
    bool first = true;
    const auto take = [&](FixedPoint p) {
        if (first) {
            box = {p.x, p.y, p.x, p.y};
            first = false;
        }
        box = {std::min(box.xMin, p.x), std::min(box.yMin, p.y), std::max(box.xMax, p.x), std::max(box.yMax, p.y)};
    };
    for (const FixedStep &step : outline) {
        if (step.op == PathStep::Op::Curve) {
            take(step.control1);
            take(step.control2);
        }
        if (step.op != PathStep::Op::Close) {
            take(step.to);
        }
    }
    return box;
}

// One axis of the box in whole dots, rounded so that the centre of a dot at the edge is always inside; a box
// that rounds to nothing keeps one dot, on the side most of it lies.
void GridFit(Long min, Long max, Long &dotMin, Long &dotMax)
{
    dotMin = (min >> 6) + (((min & 63) + 31) >> 6);
    dotMax = (max >> 6) + (((max & 63) + 32) >> 6);
    if (dotMin == dotMax) {
        if ((((min & 63) + 31) & 63) - 31 + (((max & 63) + 32) & 63) - 32 < 0) {
            dotMin -= 1;
        } else {
            dotMax += 1;
        }
    }
}

} // namespace

MonoBitmap RenderMono(const std::vector<FixedStep> &outline, bool highPrecision)
{
    const ControlBox box = BoxOf(outline);
    Long xMin;
    Long xMax;
    Long yMin;
    Long yMax;
    GridFit(box.xMin, box.xMax, xMin, xMax);
    GridFit(box.yMin, box.yMax, yMin, yMax);
    MonoBitmap bitmap;
    bitmap.left = static_cast<int>(xMin);
    bitmap.top = static_cast<int>(yMax);
    bitmap.width = static_cast<int>(xMax - xMin);
    bitmap.rows = static_cast<int>(yMax - yMin);
    bitmap.pitch = ((bitmap.width + 15) >> 4) << 1;
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.rows) * static_cast<std::size_t>(bitmap.pitch), 0);
    const bool hasContour = std::any_of(outline.begin(), outline.end(),
                                        [](const FixedStep &step) { return step.op == PathStep::Op::Move; });
    if (!hasContour || bitmap.width <= 0 || bitmap.rows <= 0) {
        return bitmap;
    }
    // The outline moved so that the bitmap's bottom left corner is at (0, 0).
    const Long xShift = -xMin * 64;
    const Long yShift = -yMin * 64;
    std::vector<FixedStep> placed = outline;
    for (FixedStep &step : placed) {
        for (FixedPoint *p : {&step.to, &step.control1, &step.control2}) {
            p->x += xShift;
            p->y += yShift;
        }
    }
    if (!ScanConverter(placed, highPrecision, bitmap).Render()) {
        std::fill(bitmap.bits.begin(), bitmap.bits.end(), 0);
    }
    return bitmap;
}

} // namespace barcode::print
