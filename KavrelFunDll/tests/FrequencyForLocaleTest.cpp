// The locale lookup behind GetAreaCodeFrequency, for every 60 Hz locale and a sample of 50 Hz
// ones (neighbours of the 60 Hz ids among them). The export itself under a real system locale
// is AreaCodeFrequencyTest's.
#include <gtest/gtest.h>

#include "AreaCodeFrequency.h"

using namespace kavrel;

namespace {

struct LocaleCase {
    LCID lcid;
    const char* locale;
    int frequency;
};

const LocaleCase kLocaleCases[] = {
    // Every locale whose mains run at 60 Hz.
    {0x0404, "zh-TW", PowerLine60Hz}, {0x1009, "en-CA", PowerLine60Hz}, {0x0409, "en-US", PowerLine60Hz},
    {0x240A, "es-CO", PowerLine60Hz}, {0x140A, "es-CR", PowerLine60Hz}, {0x1C0A, "es-DO", PowerLine60Hz},
    {0x300A, "es-EC", PowerLine60Hz}, {0x440A, "es-SV", PowerLine60Hz}, {0x100A, "es-GT", PowerLine60Hz},
    {0x480A, "es-HN", PowerLine60Hz}, {0x080A, "es-MX", PowerLine60Hz}, {0x4C0A, "es-NI", PowerLine60Hz},
    {0x180A, "es-PA", PowerLine60Hz}, {0x200A, "es-VE", PowerLine60Hz}, {0x0C0C, "fr-CA", PowerLine60Hz},
    {0x3409, "en-PH", PowerLine60Hz}, {0x0412, "ko-KR", PowerLine60Hz},
    // 50 Hz: other countries of the same languages, the neutral languages, whole-id matches only.
    {0x0809, "en-GB", PowerLine50Hz}, {0x0C09, "en-AU", PowerLine50Hz}, {0x0009, "en", PowerLine50Hz},
    {0x0C0A, "es-ES", PowerLine50Hz}, {0x2C0A, "es-AR", PowerLine50Hz}, {0x340A, "es-CL", PowerLine50Hz},
    {0x040C, "fr-FR", PowerLine50Hz}, {0x0804, "zh-CN", PowerLine50Hz}, {0x0C04, "zh-HK", PowerLine50Hz},
    {0x0407, "de-DE", PowerLine50Hz}, {0x0411, "ja-JP", PowerLine50Hz}, {0x0416, "pt-BR", PowerLine50Hz},
    {0x00030404, "zh-TW, another sort order", PowerLine50Hz}, {0x0000, "none", PowerLine50Hz},
    {0xFFFFFFFF, "all bits", PowerLine50Hz},
};

TEST(FrequencyForLocaleTest, SixtyHertzForExactlyTheListedLocales) {
    for (const LocaleCase& c : kLocaleCases) {
        EXPECT_EQ(c.frequency, FrequencyForLocale(c.lcid)) << c.locale;
    }
    // And no other locale: each of the table's entries is one of the 17 above.
    for (LCID lcid : SixtyHertzLcids) {
        int listed = 0;
        for (const LocaleCase& c : kLocaleCases) listed += c.lcid == lcid && c.frequency == PowerLine60Hz;
        EXPECT_EQ(1, listed) << std::hex << lcid;
    }
}

}  // namespace
