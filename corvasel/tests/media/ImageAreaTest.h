// Resource ids of the image-area test (the list's id is the main dialog's strip).
#pragma once

#define IDD_IMAGE_AREA_TEST 310
#define IDC_IMAGE_AREA_TEST 1098
