// MyListBox: row records and index rules, row heights, rows drawn into memory and checked by
// pixels (colours, system colours, the dimmed row, the focus frame), the highlight and the
// mouse-move bands, and the redraw after a system colour change.
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "MyListBox.h"

using namespace testing_support;

namespace {

class CountingListBox : public MyListBox {
public:
    int draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        ++draws;
        MyListBox::DrawItem(lpDrawItemStruct);
    }
};

const COLORREF kBase = MyListBox::kBaseColor;
const COLORREF kHighlight = MyListBox::kHighlightColor;

class ListBoxTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.Open());
        list.SetWindowPos(nullptr, 0, 0, 90, 84, SWP_NOMOVE | SWP_NOZORDER);
    }
    void TearDown() override { dlg.DestroyWindow(); }
    void AddRows(int n) {
        const wchar_t* texts[] = {L"160x120", L"176x144", L"320x240", L"640x480", L"1280x720", L"1280x800", L"1280x1024"};
        for (int i = 0; i < n; ++i) ASSERT_EQ(i, list.AddItem(texts[i % 7], kBase, 0, DT_CENTER, DT_VCENTER, TRUE, 0));
    }
    // Draws one row into a canvas of the row's size.
    void DrawRow(PixelCanvas& canvas, int row, UINT action = ODA_DRAWENTIRE, UINT state = 0) {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = IDC_RESOLUTION_SEL;
        dis.itemID = static_cast<UINT>(row);
        dis.itemAction = action;
        dis.itemState = state;
        dis.hwndItem = list.m_hWnd;
        dis.hDC = canvas.Dc();
        dis.rcItem = {0, 0, canvas.Width(), canvas.Height()};
        list.DrawItem(&dis);
    }
    void MoveTo(int y) { list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, y)); }
    // Index of the highlighted row, -1 when none, -2 when several.
    int Highlighted() {
        int found = -1;
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.GetItemBackColor(i) == kHighlight) found = found == -1 ? i : -2;
        }
        return found;
    }

    CountingListBox list;
    ControlDialog dlg{[this](CDataExchange* pDX) { DDX_Control(pDX, IDC_RESOLUTION_SEL, list); }};
};

TEST_F(ListBoxTest, AnEmptyListResolvesNothing) {
    for (int index : {-1, 0, 1}) {
        EXPECT_EQ(-1, list.ResolveIndex(index));
        EXPECT_EQ(nullptr, list.GetItemRecord(index));
        EXPECT_FALSE(list.SetItemBackColor(1, index));
        EXPECT_FALSE(list.SetItemTextColor(1, index));
        EXPECT_FALSE(list.SetItemEnabled(FALSE, index));
        EXPECT_FALSE(list.RemoveItem(index));
        EXPECT_EQ(0u, list.GetItemBackColor(index));
    }
    EXPECT_EQ(0, list.RemoveAllItems());
}

TEST_F(ListBoxTest, RecordsFollowTheirRows) {
    AddRows(2);
    EXPECT_EQ(2, list.InsertItem(L"end", 2, 1, 2, 3, 4, TRUE, 77));   // at the count: appended
    EXPECT_EQ(-1, list.InsertItem(L"beyond", 4, 1, 2, 3, 4, TRUE, 0));
    EXPECT_EQ(-1, list.InsertItem(L"negative", -1, 1, 2, 3, 4, TRUE, 0));
    EXPECT_EQ(1, list.InsertItem(L"middle", 1, 5, 6, 7, 8, FALSE, 9));   // not sorted, whatever the style
    CString text;
    list.GetText(1, text);
    EXPECT_STREQ(L"middle", text.GetString());
    const MyListBoxItem* r = list.GetItemRecord(1);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(5u, r->crBack);
    EXPECT_EQ(9, r->nUserValue);
    EXPECT_EQ(77, list.GetItemRecord(3)->nUserValue);

    EXPECT_EQ(-1, list.ResolveIndex(-1));   // no selection
    list.SetCurSel(3);
    EXPECT_EQ(3, list.ResolveIndex(-1));
    EXPECT_TRUE(list.SetItemUserValue(42, -1));
    EXPECT_EQ(42, list.GetItemRecord(3)->nUserValue);
    EXPECT_EQ(-1, list.ResolveIndex(4));

    EXPECT_TRUE(list.RemoveItem(1));
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ(42, list.GetItemRecord(2)->nUserValue);   // the rows after it moved up
    EXPECT_EQ(0, list.RemoveAllItems());
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(ListBoxTest, RowHeightComesFromTheSettingOrTheTextM) {
    list.m_nItemHeight = 20;
    AddRows(2);
    EXPECT_EQ(26, list.GetItemHeight(0));
    EXPECT_EQ(26, list.GetItemHeight(1));

    list.m_nItemHeight = 0;
    list.AddItem(L"measured", kBase, 0, 0, 0, TRUE, 0);
    HDC dc = ::GetDC(list.m_hWnd);   // the same default font a paint DC starts with
    RECT rc = {0, 0, 0, 0};
    ::DrawTextW(dc, L"M", 1, &rc, DT_CALCRECT);
    ::ReleaseDC(list.m_hWnd, dc);
    EXPECT_EQ(rc.bottom - rc.top + 6, list.GetItemHeight(2));
}

TEST_F(ListBoxTest, RowColoursAndTheDimmedRow) {
    list.AddItem(L"", RGB(200, 100, 0), 0, DT_CENTER, DT_VCENTER, TRUE, 0);
    list.AddItem(L"", RGB(200, 100, 0), 0, DT_CENTER, DT_VCENTER, FALSE, 0);
    list.AddItem(L"", LISTBOX_SYSCOLOR, LISTBOX_SYSCOLOR, 0, 0, TRUE, 0);

    PixelCanvas enabled(90, 26), dimmed(90, 26), system(90, 26);
    DrawRow(enabled, 0);
    DrawRow(dimmed, 1);
    DrawRow(system, 2);
    EXPECT_EQ(RGB(200, 100, 0), enabled.Pixel(45, 13));
    EXPECT_EQ(RGB(160, 80, 0), dimmed.Pixel(45, 13));    // (205 x 200) >> 8, (205 x 100) >> 8
    EXPECT_EQ(RGB(160, 80, 0), dimmed.Pixel(1, 1));
    EXPECT_EQ(RGB(200, 100, 0), dimmed.Pixel(0, 0));     // the outer pixel ring is not dimmed
    EXPECT_EQ(RGB(200, 100, 0), dimmed.Pixel(89, 25));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), system.Pixel(45, 13));
}

TEST_F(ListBoxTest, TextInTheRowsColourAndTheFocusFrame) {
    list.AddItem(L"1280x1024", RGB(255, 255, 255), RGB(0, 0, 255), DT_CENTER, DT_VCENTER, TRUE, 0);
    PixelCanvas canvas(90, 26);
    DrawRow(canvas, 0);
    const RECT inner = {1, 1, 89, 25};
    EXPECT_GT(canvas.CountColour(inner, RGB(0, 0, 255)), 20);
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(45, 0));

    PixelCanvas focused(90, 26);
    DrawRow(focused, 0, ODA_FOCUS, ODS_FOCUS);
    const RECT top = {0, 0, 90, 1};
    EXPECT_LT(focused.CountColour(top, RGB(255, 255, 255)), 90);   // the dotted frame changed the edge

    PixelCanvas selected(90, 26);
    DrawRow(selected, 0, ODA_SELECT, ODS_SELECTED);   // the selection is not shown
    EXPECT_EQ(RGB(255, 255, 255), selected.Pixel(2, 2));

    PixelCanvas none(90, 26, RGB(9, 9, 9));
    DrawRow(none, -1);   // no row: nothing drawn
    EXPECT_EQ(RGB(9, 9, 9), none.Pixel(45, 13));
}

struct BandCase {
    const char* name;
    bool vga;
    bool qhvga;
    bool qsvga;
    int rows;
    int top;
    int y;
    int expected;   // highlighted row, -1 none
};

const BandCase kBandCases[] = {
    {"vgaY30", true, false, false, 2, 0, 30, 0},
    {"vgaY31", true, false, false, 2, 0, 31, 1},
    {"vgaY200", true, false, false, 2, 0, 200, 1},
    {"vgaOneOptionalY60", true, true, false, 3, 0, 60, 1},
    {"vgaOneOptionalY61", true, false, true, 3, 0, 61, 2},
    {"vgaBothOptionalY90", true, true, true, 4, 0, 90, 2},
    {"vgaBothOptionalY91", true, true, true, 4, 0, 91, -1},
    {"genericY0", false, false, false, 4, 0, 0, 0},
    {"genericY61", false, false, false, 4, 0, 61, 2},
    {"genericY91", false, false, false, 4, 0, 91, -1},
    {"genericScrolledY10", false, false, false, 4, 1, 10, 1},
    {"genericScrolledY70", false, false, false, 4, 1, 70, 3},
};

class BandTest : public ListBoxTest, public testing::WithParamInterface<BandCase> {};

TEST_P(BandTest, PointerRowIsHighlighted) {
    const BandCase& c = GetParam();
    list.m_nItemHeight = 20;
    AddRows(c.rows);
    list.m_bVGAList = c.vga;
    list.m_bHasQHVGARow = c.qhvga;
    list.m_bHasQSVGARow = c.qsvga;
    list.SetTopIndex(c.top);
    ASSERT_EQ(c.top, list.GetTopIndex());
    MoveTo(c.y);
    EXPECT_EQ(c.expected, Highlighted());
    for (int i = 0; i < c.rows; ++i) {
        if (i != c.expected) {
            EXPECT_EQ(kBase, list.GetItemBackColor(i)) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BandTest, testing::ValuesIn(kBandCases),
                         [](const testing::TestParamInfo<BandCase>& i) { return std::string(i.param.name); });

TEST_F(ListBoxTest, MovingWithinTheHighlightedRowDoesNotRedraw) {
    list.m_nItemHeight = 20;
    AddRows(4);
    list.m_bVGAList = false;
    MoveTo(5);
    EXPECT_EQ(0, Highlighted());
    const int draws = list.draws;
    EXPECT_GT(draws, 0);   // the highlight redrew the list at once
    MoveTo(20);
    EXPECT_EQ(draws, list.draws);
    MoveTo(40);
    EXPECT_EQ(1, Highlighted());
    EXPECT_GT(list.draws, draws);
}

TEST_F(ListBoxTest, HighlightRowCountsRowsFromTheFlags) {
    list.m_nItemHeight = 20;
    AddRows(5);
    for (int i = 0; i < 5; ++i) list.SetItemBackColor(RGB(1, 2, 3), i);
    list.HighlightRow(1);   // VGA flags: two rows
    EXPECT_EQ(kBase, list.GetItemBackColor(0));
    EXPECT_EQ(kHighlight, list.GetItemBackColor(1));
    EXPECT_EQ(RGB(1, 2, 3), list.GetItemBackColor(2));   // beyond the flags' count: untouched

    list.m_bVGAList = false;
    list.m_bHasHD720Row = true;   // five rows
    list.HighlightRow(7);         // no such row: all in the base colour
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kBase, list.GetItemBackColor(i)) << i;
}

TEST_F(ListBoxTest, SystemColourChangeRedrawsEveryRow) {
    list.m_nItemHeight = 20;
    list.AddItem(L"a", LISTBOX_SYSCOLOR, LISTBOX_SYSCOLOR, 0, 0, TRUE, 0);
    list.AddItem(L"b", kBase, 0, 0, 0, TRUE, 0);
    list.UpdateWindow();
    const int draws = list.draws;
    list.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_GE(list.draws, draws + 2);
}

struct SetterCase {
    const char* name;
    BOOL (*set)(MyListBox& list, int row);
    bool (*took)(const MyListBoxItem& item);
    bool redraws;
};

const SetterCase kSetterCases[] = {
    {"BackColor", [](MyListBox& l, int row) { return l.SetItemBackColor(RGB(1, 1, 1), row); },
     [](const MyListBoxItem& i) { return i.crBack == RGB(1, 1, 1); }, false},
    {"TextColor", [](MyListBox& l, int row) { return l.SetItemTextColor(RGB(2, 2, 2), row); },
     [](const MyListBoxItem& i) { return i.crText == RGB(2, 2, 2); }, true},
    {"Format1", [](MyListBox& l, int row) { return l.SetItemFormat1(DT_LEFT | DT_BOTTOM, row); },
     [](const MyListBoxItem& i) { return i.uFormat1 == (DT_LEFT | DT_BOTTOM); }, true},
    {"Format2", [](MyListBox& l, int row) { return l.SetItemFormat2(DT_RIGHT, row); },
     [](const MyListBoxItem& i) { return i.uFormat2 == DT_RIGHT; }, true},
    {"Enabled", [](MyListBox& l, int row) { return l.SetItemEnabled(FALSE, row); },
     [](const MyListBoxItem& i) { return !i.bEnabled; }, true},
    {"UserValue", [](MyListBox& l, int row) { return l.SetItemUserValue(4711, row); },
     [](const MyListBoxItem& i) { return i.nUserValue == 4711; }, true},
};

class SetterTest : public ListBoxTest, public testing::WithParamInterface<SetterCase> {};

TEST_P(SetterTest, SetsTheRowsFieldAndRedrawsAsItShould) {
    const SetterCase& c = GetParam();
    list.m_nItemHeight = 20;
    AddRows(2);
    list.UpdateWindow();
    const int draws = list.draws;
    EXPECT_TRUE(c.set(list, 1));
    EXPECT_TRUE(c.took(*list.GetItemRecord(1)));
    EXPECT_FALSE(c.took(*list.GetItemRecord(0)));
    if (c.redraws) {
        EXPECT_GT(list.draws, draws);
    } else {
        EXPECT_EQ(draws, list.draws);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SetterTest, testing::ValuesIn(kSetterCases),
                         [](const testing::TestParamInfo<SetterCase>& i) { return std::string(i.param.name); });

}  // namespace
