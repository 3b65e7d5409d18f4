#include "AreaCodeFrequency.h"

namespace kavrel {

const LCID SixtyHertzLcids[kSixtyHertzLcidCount] = {
    0x0404,  // zh-TW
    0x1009,  // en-CA
    0x0409,  // en-US
    0x240A,  // es-CO
    0x140A,  // es-CR
    0x1C0A,  // es-DO
    0x300A,  // es-EC
    0x440A,  // es-SV
    0x100A,  // es-GT
    0x480A,  // es-HN
    0x080A,  // es-MX
    0x4C0A,  // es-NI
    0x180A,  // es-PA
    0x200A,  // es-VE
    0x0C0C,  // fr-CA
    0x3409,  // en-PH
    0x0412,  // ko-KR
};

int FrequencyForLocale(LCID lcid) {
    for (LCID sixtyHertz : SixtyHertzLcids) {
        if (sixtyHertz == lcid) return PowerLine60Hz;
    }
    return PowerLine50Hz;
}

}  // namespace kavrel
