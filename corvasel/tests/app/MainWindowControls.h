// The main window's control ids, as the application's resource header defines them (IDC_SNAP,
// IDC_PREVIEW, IDC_THUMBNAIL_LIST, IDC_RECORD, IDC_DELIMG, IDC_PROPERTIES, IDC_RESOLUTION_SEL,
// IDC_RESOLUTION): the tests and the demo name a control only by these, so they follow the
// application's own ids.
#pragma once

#include "resource.h"
