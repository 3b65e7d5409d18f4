// CSize: a SIZE with arithmetic. Header-only value type.
#pragma once
#include "AfxDefs.h"

class CSize : public SIZE {
public:
    CSize() noexcept { cx = 0; cy = 0; }
    CSize(int initCX, int initCY) noexcept { cx = initCX; cy = initCY; }
    CSize(SIZE s) noexcept { cx = s.cx; cy = s.cy; }
    explicit CSize(POINT pt) noexcept { cx = pt.x; cy = pt.y; }
    explicit CSize(DWORD dwSize) noexcept {
        cx = static_cast<short>(LOWORD(dwSize));
        cy = static_cast<short>(HIWORD(dwSize));
    }

    BOOL operator==(SIZE s) const noexcept { return cx == s.cx && cy == s.cy; }
    BOOL operator!=(SIZE s) const noexcept { return !(*this == s); }
    void operator+=(SIZE s) noexcept { cx += s.cx; cy += s.cy; }
    void operator-=(SIZE s) noexcept { cx -= s.cx; cy -= s.cy; }
    void SetSize(int x, int y) noexcept { cx = x; cy = y; }
    CSize operator+(SIZE s) const noexcept { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const noexcept { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
};
