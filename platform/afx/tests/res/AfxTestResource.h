// Resource ids of the framework tests.
#pragma once

#define IDD_TEST 100
#define IDC_BUTTON 1001
#define IDC_OWNERDRAW 1002
#define IDC_LIST 1003
#define IDC_STATIC_NOTIFY 1004
#define IDC_LISTVIEW 1005

#define IDB_UP 201
#define IDB_SEL 202
#define IDB_FOCUS 203
#define IDB_DISABLED 204
#define IDB_MISSING 299

#define IDS_GREETING 300
