// Run-time class information: names, base chains and IsKindOf over the framework's classes.
#include <gtest/gtest.h>

#include <afx/Afx.h>

namespace {

class CTestShape : public CObject {
    DECLARE_DYNAMIC(CTestShape)
};
IMPLEMENT_DYNAMIC(CTestShape, CObject)

class CTestButton : public CBitmapButton {
    DECLARE_DYNAMIC(CTestButton)
};
IMPLEMENT_DYNAMIC(CTestButton, CBitmapButton)

TEST(RuntimeClass, NamesAndChains) {
    CTestButton button;
    EXPECT_STREQ("CTestButton", button.GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CBitmapButton)));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(button.IsKindOf(RUNTIME_CLASS(CStatic)));
    EXPECT_FALSE(button.IsKindOf(RUNTIME_CLASS(CTestShape)));

    CTestShape shape;
    CObject* p = &shape;
    EXPECT_EQ(&shape, DYNAMIC_DOWNCAST(CTestShape, p));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CWnd, p));
    EXPECT_STREQ("CWinApp", RUNTIME_CLASS(CWinApp)->m_lpszClassName);
    EXPECT_TRUE(RUNTIME_CLASS(CSharedFile)->IsDerivedFrom(RUNTIME_CLASS(CFile)));
    EXPECT_TRUE(RUNTIME_CLASS(CFileException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
}

}  // namespace
