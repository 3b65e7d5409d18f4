// CPoint: a POINT with arithmetic. Header-only value type.
#pragma once
#include "AfxDefs.h"
#include "CSize.h"

class CPoint : public POINT {
public:
    CPoint() noexcept { x = 0; y = 0; }
    CPoint(int initX, int initY) noexcept { x = initX; y = initY; }
    CPoint(POINT pt) noexcept { x = pt.x; y = pt.y; }
    explicit CPoint(SIZE s) noexcept { x = s.cx; y = s.cy; }
    // Packed coordinates as mouse messages carry them (signed 16-bit halves).
    explicit CPoint(LPARAM dwPoint) noexcept {
        x = static_cast<short>(LOWORD(dwPoint));
        y = static_cast<short>(HIWORD(dwPoint));
    }

    void Offset(int xOffset, int yOffset) noexcept { x += xOffset; y += yOffset; }
    void Offset(POINT pt) noexcept { Offset(pt.x, pt.y); }
    void Offset(SIZE s) noexcept { Offset(s.cx, s.cy); }
    void SetPoint(int X, int Y) noexcept { x = X; y = Y; }
    BOOL operator==(POINT pt) const noexcept { return x == pt.x && y == pt.y; }
    BOOL operator!=(POINT pt) const noexcept { return !(*this == pt); }
    void operator+=(SIZE s) noexcept { Offset(s); }
    void operator-=(SIZE s) noexcept { Offset(-s.cx, -s.cy); }
    void operator+=(POINT pt) noexcept { Offset(pt); }
    void operator-=(POINT pt) noexcept { Offset(-pt.x, -pt.y); }
    CPoint operator+(SIZE s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    CPoint operator+(POINT pt) const noexcept { return CPoint(x + pt.x, y + pt.y); }
    CSize operator-(POINT pt) const noexcept { return CSize(x - pt.x, y - pt.y); }
};
