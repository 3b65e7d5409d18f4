// A capture pin's category as graph builders ask for it.
#include <gtest/gtest.h>

#include <sdk/vidcap.h>

#include "PinCategory.h"

using namespace testbed;

TEST(PinCategoryTest, AnswersTheCategoryOnly) {
    GUID category = GUID_NULL;
    DWORD returned = 0;
    ASSERT_EQ(S_OK, PinCategory::Get(PIN_CATEGORY_CAPTURE, AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, &category,
                                     sizeof(category), &returned));
    EXPECT_EQ(PIN_CATEGORY_CAPTURE, category);
    EXPECT_EQ(sizeof(GUID), returned);

    returned = 0;
    EXPECT_EQ(S_OK, PinCategory::Get(PIN_CATEGORY_CAPTURE, AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0,
                                     &returned));
    EXPECT_EQ(sizeof(GUID), returned) << "size query";
    EXPECT_EQ(E_UNEXPECTED, PinCategory::Get(PIN_CATEGORY_CAPTURE, AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY,
                                             &category, sizeof(category) - 1, &returned));
    EXPECT_EQ(E_PROP_SET_UNSUPPORTED, PinCategory::Get(PIN_CATEGORY_CAPTURE, GUID_NULL, AMPROPERTY_PIN_CATEGORY,
                                                       &category, sizeof(category), &returned));
    EXPECT_EQ(E_PROP_ID_UNSUPPORTED, PinCategory::Get(PIN_CATEGORY_CAPTURE, AMPROPSETID_Pin, 1, &category,
                                                      sizeof(category), &returned));
    DWORD support = 0;
    ASSERT_EQ(S_OK, PinCategory::QuerySupported(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, &support));
    EXPECT_EQ(static_cast<DWORD>(KSPROPERTY_SUPPORT_GET), support);
}
