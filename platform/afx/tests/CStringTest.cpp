// CString: Microsoft format rules, searching, replacing and sub-strings as the application
// uses them.
#include <gtest/gtest.h>

#include <afx/Afx.h>

#include "res/AfxTestResource.h"

namespace {

struct FormatCase {
    const char* name;
    CString (*format)();
    const wchar_t* expected;
};

CString Fmt(const wchar_t* f, ...) {
    va_list args;
    va_start(args, f);
    CString s;
    s.FormatV(f, args);
    va_end(args);
    return s;
}

const FormatCase kFormatCases[] = {
    {"wideS_narrowCapitalS", [] { return Fmt(L"%s|%S", L"wide", "narrow"); }, L"wide|narrow"},
    {"lowerHexFourDigits", [] { return Fmt(L"%04x", 0x40C); }, L"040c"},
    {"pictureName", [] { return Fmt(L"%sIMG%4.4ld.jpg", L"C:\\Pics\\", 7L); }, L"C:\\Pics\\IMG0007.jpg"},
    {"clipNameFiveDigits", [] { return Fmt(L"AVI%04d.avi", 12345); }, L"AVI12345.avi"},
    {"percentAndChar", [] { return Fmt(L"%d%% %c", 50, L'x'); }, L"50% x"},
    {"int64", [] { return Fmt(L"%I64d", 5000000000LL); }, L"5000000000"},
    {"empty", [] { return Fmt(L""); }, L""},
};

class FormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FollowsMicrosoftRules) {
    EXPECT_STREQ(GetParam().expected, GetParam().format().GetString());
}

INSTANTIATE_TEST_SUITE_P(Table, FormatTest, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

TEST(CStringFormat, LongOutputIsWhole) {
    std::wstring big(5000, L'q');
    CString s;
    s.Format(L"<%s>", big.c_str());
    ASSERT_EQ(5002, s.GetLength());
    EXPECT_EQ(L'<', s[0]);
    EXPECT_EQ(L'>', s[5001]);
}

TEST(CStringFormat, MayUseItsOwnTextAsArgument) {
    CString s(L"abc");
    s.Format(L"%s-%s", s.GetString(), s.GetString());
    EXPECT_STREQ(L"abc-abc", s.GetString());
    s.AppendFormat(L"+%s", s.GetString());
    EXPECT_STREQ(L"abc-abc+abc-abc", s.GetString());
}

TEST(CStringSearch, FindAndReverseFind) {
    CString s(L"C:\\Videos\\AVI0001.avi");
    EXPECT_EQ(17, s.Find(L".avi"));
    EXPECT_EQ(-1, s.Find(L".AVI"));       // exact case
    EXPECT_EQ(3, s.Find(L'V'));
    EXPECT_EQ(10, s.Find(L'A', 4));
    EXPECT_EQ(-1, s.Find(L'A', 100));      // start beyond the end
    EXPECT_EQ(-1, s.Find(L'A', -1));
    EXPECT_EQ(9, s.ReverseFind(L'\\'));
    EXPECT_EQ(-1, s.ReverseFind(L'#'));
}

TEST(CStringReplace, ReplacesEveryOccurrenceWithCase) {
    CString path(L"D:\\AVI Clips\\AVI0003.avi");
    EXPECT_EQ(2, path.Replace(L"AVI", L"_AVI"));
    EXPECT_STREQ(L"D:\\_AVI Clips\\_AVI0003.avi", path.GetString());

    CString none(L"img0001.jpg");
    EXPECT_EQ(0, none.Replace(L"IMG", L"_IMG"));
    EXPECT_STREQ(L"img0001.jpg", none.GetString());
    EXPECT_EQ(0, none.Replace(L"", L"x"));
    EXPECT_EQ(3, none.Replace(L'0', L'o'));
    EXPECT_STREQ(L"imgooo1.jpg", none.GetString());
}

TEST(CStringParts, MidLeftRightClampToTheString) {
    CString s(L"IMG0042.jpg");
    EXPECT_STREQ(L"0042", s.Mid(3, 4).GetString());
    EXPECT_STREQ(L".jpg", s.Mid(7).GetString());
    EXPECT_STREQ(L"IMG", s.Mid(-2, 3).GetString());
    EXPECT_STREQ(L"", s.Mid(20, 3).GetString());
    EXPECT_STREQ(L"jpg", s.Mid(8, 100).GetString());
    EXPECT_STREQ(L"IMG", s.Left(3).GetString());
    EXPECT_STREQ(L"IMG0042.jpg", s.Left(100).GetString());
    EXPECT_STREQ(L"", s.Left(-1).GetString());
    EXPECT_STREQ(L"jpg", s.Right(3).GetString());
}

TEST(CStringCase, MakeUpperAndCompare) {
    CString s(L"c:\\Mixed Case");
    s.MakeUpper();
    EXPECT_STREQ(L"C:\\MIXED CASE", s.GetString());
    EXPECT_EQ(0, s.CompareNoCase(L"c:\\mixed case"));
    EXPECT_NE(0, s.Compare(L"c:\\mixed case"));
    EXPECT_TRUE(s == L"C:\\MIXED CASE");
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
}

TEST(CStringConversion, NarrowTextAndBuffers) {
    CString s("narrow text");
    EXPECT_STREQ(L"narrow text", s.GetString());

    CString b;
    wchar_t* p = b.GetBuffer(10);
    wcscpy(p, L"abc");
    b.ReleaseBuffer();
    EXPECT_EQ(3, b.GetLength());
    EXPECT_STREQ(L"abcde", (b + L"d" + CString(L"e")).GetString());
}

TEST(CStringResources, LoadsStringsAndReportsMissingOnes) {
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_GREETING));
    EXPECT_STREQ(L"Hello from the string table", s.GetString());
    EXPECT_FALSE(s.LoadString(4242));
    EXPECT_TRUE(s.IsEmpty());
    CString fromId(MAKEINTRESOURCEW(IDS_GREETING));
    EXPECT_STREQ(L"Hello from the string table", fromId.GetString());
}

}  // namespace
