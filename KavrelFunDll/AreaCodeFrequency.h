// The mains frequency that suits a system locale, for a camera's power-line frequency setting.
// No state; any thread.
#pragma once

#include <windows.h>

namespace kavrel {

enum PowerLineFrequency : int {
    PowerLine50Hz = 1,
    PowerLine60Hz = 2,
};

// The locales whose mains run at 60 Hz, in the order they are compared.
inline constexpr size_t kSixtyHertzLcidCount = 17;
extern const LCID SixtyHertzLcids[kSixtyHertzLcidCount];

// PowerLine60Hz for a locale of SixtyHertzLcids, else PowerLine50Hz.
int FrequencyForLocale(LCID lcid);

}  // namespace kavrel
