// The video processing amplifier: which properties exist with which ranges, refusals, and
// values that are hardware state.
#include <gtest/gtest.h>

#include <dshow.h>

#include "MemoryHardwareState.h"
#include "VideoProcAmpModel.h"

using namespace testbed;

TEST(VideoProcAmpModelTest, PropertiesAndRanges) {
    MemoryHardwareState state;
    VideoProcAmpModel model(state, true);
    for (long property = 0; property <= 14; ++property) {
        SCOPED_TRACE(property);
        LONG min = 0, max = 0, step = 0, def = 0, caps = 0, value = 0, flags = 0;
        const bool exists = property <= 9 || property == 13;
        HRESULT hr = model.GetRange(property, &min, &max, &step, &def, &caps);
        if (!exists) {
            EXPECT_EQ(E_PROP_ID_UNSUPPORTED, hr);
            EXPECT_EQ(E_PROP_ID_UNSUPPORTED, model.Get(property, &value, &flags));
            EXPECT_EQ(E_PROP_ID_UNSUPPORTED, model.Set(property, 0, VideoProcAmp_Flags_Manual));
            continue;
        }
        ASSERT_EQ(S_OK, hr);
        EXPECT_LE(min, def);
        EXPECT_LE(def, max);
        EXPECT_GT(step, 0);
        EXPECT_TRUE(caps & VideoProcAmp_Flags_Manual);
        ASSERT_EQ(S_OK, model.Get(property, &value, &flags));
        EXPECT_EQ(def, value) << "power-on value is the default";
    }
    LONG min, max, step, def, caps;
    ASSERT_EQ(S_OK, model.GetRange(VideoProcAmpModel::kPowerlineFrequency, &min, &max, &step, &def, &caps));
    EXPECT_LE(min, 1);
    EXPECT_GE(max, 2) << "1 = 50 Hz and 2 = 60 Hz are both settable";
    EXPECT_EQ(E_POINTER, model.GetRange(0, nullptr, &max, &step, &def, &caps));
}

TEST(VideoProcAmpModelTest, SetChecksValueAndFlags) {
    MemoryHardwareState state;
    VideoProcAmpModel model(state, true);
    LONG value = 0, flags = 0;
    EXPECT_EQ(S_OK, model.Set(VideoProcAmp_Brightness, -64, VideoProcAmp_Flags_Manual));
    EXPECT_EQ(E_INVALIDARG, model.Set(VideoProcAmp_Brightness, 65, VideoProcAmp_Flags_Manual));
    EXPECT_EQ(E_INVALIDARG, model.Set(VideoProcAmp_Brightness, 0, VideoProcAmp_Flags_Auto))
        << "no automatic brightness";
    EXPECT_EQ(E_INVALIDARG, model.Set(VideoProcAmp_Brightness, 0, 0));
    EXPECT_EQ(E_INVALIDARG, model.Set(VideoProcAmpModel::kPowerlineFrequency, -1, VideoProcAmp_Flags_Manual))
        << "an undetermined power-line frequency is refused";
    ASSERT_EQ(S_OK, model.Get(VideoProcAmp_Brightness, &value, &flags));
    EXPECT_EQ(-64, value) << "refused sets change nothing";
    EXPECT_EQ(VideoProcAmp_Flags_Manual, flags);

    // White balance can run automatically; the value is then the camera's own.
    ASSERT_EQ(S_OK, model.Set(VideoProcAmp_WhiteBalance, 5000, VideoProcAmp_Flags_Manual));
    ASSERT_EQ(S_OK, model.Set(VideoProcAmp_WhiteBalance, 99999, VideoProcAmp_Flags_Auto));
    ASSERT_EQ(S_OK, model.Get(VideoProcAmp_WhiteBalance, &value, &flags));
    EXPECT_EQ(5000, value);
    EXPECT_EQ(VideoProcAmp_Flags_Auto, flags);
}

TEST(VideoProcAmpModelTest, ValuesAreHardwareState) {
    MemoryHardwareState state;
    ASSERT_EQ(S_OK, VideoProcAmpModel(state, true).Set(VideoProcAmpModel::kPowerlineFrequency, 1,
                                                        VideoProcAmp_Flags_Manual));
    LONG value = 0, flags = 0;
    ASSERT_EQ(S_OK, VideoProcAmpModel(state, true).Get(VideoProcAmpModel::kPowerlineFrequency, &value, &flags));
    EXPECT_EQ(1, value);

    // A stored value this camera could not hold reads as the default.
    const LONG bad[2] = {1000, VideoProcAmp_Flags_Manual};
    ASSERT_TRUE(state.Store(VideoProcAmpModel::ValueName(VideoProcAmp_Contrast), bad, sizeof(bad)));
    ASSERT_EQ(S_OK, VideoProcAmpModel(state, true).Get(VideoProcAmp_Contrast, &value, &flags));
    EXPECT_EQ(32, value);

    state.FailStores(true);
    EXPECT_EQ(E_FAIL, VideoProcAmpModel(state, true).Set(VideoProcAmp_Contrast, 1, VideoProcAmp_Flags_Manual));
}

TEST(VideoProcAmpModelTest, ACameraWithoutGain) {
    MemoryHardwareState state;
    VideoProcAmpModel model(state, false);
    LONG min, max, step, def, caps;
    EXPECT_EQ(E_PROP_ID_UNSUPPORTED, model.GetRange(VideoProcAmp_Gain, &min, &max, &step, &def, &caps));
    EXPECT_EQ(E_PROP_ID_UNSUPPORTED, model.Set(VideoProcAmp_Gain, 0, VideoProcAmp_Flags_Manual));
    EXPECT_EQ(S_OK, model.GetRange(VideoProcAmp_BacklightCompensation, &min, &max, &step, &def, &caps));
}

TEST(VideoProcAmpModelTest, RefusingCameraChangesNothing) {
    MemoryHardwareState state;
    VideoProcAmpModel model(state, true, true);
    for (long property : {0L, 1L, 9L, VideoProcAmpModel::kPowerlineFrequency}) {
        SCOPED_TRACE(property);
        LONG min, max, step, def, caps, value = 0, flags = 0;
        ASSERT_EQ(S_OK, model.GetRange(property, &min, &max, &step, &def, &caps)) << "the properties still exist";
        EXPECT_EQ(E_FAIL, model.Set(property, def == max ? min : max, VideoProcAmp_Flags_Manual));
        ASSERT_EQ(S_OK, model.Get(property, &value, &flags));
        EXPECT_EQ(def, value);
    }
    EXPECT_EQ(E_PROP_ID_UNSUPPORTED, model.Set(11, 0, VideoProcAmp_Flags_Manual)) << "a missing property stays missing";
}
