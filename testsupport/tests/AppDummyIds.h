// Ids, texts and colours of the test program appdummy.exe, shared with the driver's tests.
#pragma once

#define IDD_DUMMY 100
#define IDC_DUMMY_SNAP 1002          // owner-drawn button: error box owned by the dialog
#define IDC_DUMMY_PREVIEW 1003       // owner-drawn static filled with kDummyPreviewColour
#define IDC_DUMMY_THUMBNAILS 1014    // list view with three items
#define IDC_DUMMY_DELETE 1024        // push button: OK/Cancel question without an owner
#define IDC_DUMMY_PROPERTIES 1025    // disabled push button
#define IDC_DUMMY_RESOLUTION_SEL 1027  // hidden list box

#define DUMMY_CAPTION "Driver dummy"
#define DUMMY_PREVIEW_COLOUR RGB(40, 180, 90)

// Private window messages the dummy answers.
#define WM_DUMMY_DOUBLE (WM_APP + 1)   // answers wParam * 2
#define WM_DUMMY_HANG (WM_APP + 2)     // never returns (for kill tests)
#define WM_DUMMY_BUSY (WM_APP + 3)     // works wParam milliseconds, then traces "busy done"
