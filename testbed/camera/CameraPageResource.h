// Resource ids of the camera's property page.
#pragma once

#define IDD_CAMERA_PAGE 101
#define IDC_BRIGHTNESS 1001
#define IDC_CONTRAST 1002
#define IDC_BRIGHTNESS_RANGE 1003
#define IDC_CONTRAST_RANGE 1004
