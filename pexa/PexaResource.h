// Resource ids of the plug-in: the property page's dialog and controls, and its strings.
#pragma once

#define IDD_DOWNSCALER_PAGE 101

#define IDC_MEDIA_TYPE_LIST 1001
#define IDC_MEDIA_TYPES_GROUP 1002
#define IDC_CROP_IMAGE 1003
#define IDC_CAPTURE_STILL 1004
#define IDC_DROP_FRAMES 1005

#define IDS_FORMAT 301
#define IDS_MAJOR_TYPE 302
#define IDS_SUB_TYPE 303
#define IDS_NONE 304
#define IDS_ANY_MEDIA_TYPE 305
#define IDS_PAGE_TITLE 306
