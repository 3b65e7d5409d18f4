// Resource ids of the control tests (the control ids are the main dialog's).
#pragma once

#define IDD_CONTROL_TEST 300
#define IDC_UNKNOWN_BUTTON 1099
