// Resource ids of the capture application: dialogs, controls, bitmaps, the icon and strings.
#pragma once

// Dialogs
#define IDD_ABOUTBOX 100
#define IDD_CORVASEL_DIALOG 102
#define IDD_IMAGE_DIRECTORY 133

// Strings
#define IDS_ABOUTBOX 101
#define IDS_THUMBNAIL 102

// Icon
#define IDR_MAINFRAME 128

// Bitmaps: logo, film-strip badge and preview placeholders
#define IDB_LOGO 147
#define IDB_VIDEO_BADGE 150
#define IDB_PREVIEW_LARGE 186
#define IDB_PREVIEW_SMALL 206

// Bitmaps: the 40 x 30 picture buttons
#define IDB_SNAP 153
#define IDB_RECORD 154
#define IDB_DELETE 155
#define IDB_PROPERTIES 156
#define IDB_SNAP_HOVER 157
#define IDB_RECORDING 158
#define IDB_RECORD_HOVER 159
#define IDB_DELETE_HOVER 160
#define IDB_PROPERTIES_HOVER 161
#define IDB_RECORD_DISABLED 182

// Bitmaps: the 90 x 30 resolution labels (normal, hover, pressed)
#define IDB_RES_640X480 166
#define IDB_RES_640X480_HOVER 163
#define IDB_RES_640X480_PRESSED 191
#define IDB_RES_320X240 164
#define IDB_RES_320X240_HOVER 165
#define IDB_RES_320X240_PRESSED 190
#define IDB_RES_1280X800 184
#define IDB_RES_1280X800_HOVER 185
#define IDB_RES_1280X1024 179
#define IDB_RES_1280X1024_HOVER 181
#define IDB_RES_160X120 197
#define IDB_RES_160X120_HOVER 198
#define IDB_RES_160X120_PRESSED 199
#define IDB_RES_176X144 200
#define IDB_RES_176X144_HOVER 201
#define IDB_RES_176X144_PRESSED 202
#define IDB_RES_1280X720 193
#define IDB_RES_1280X720_HOVER 195
#define IDB_RES_1280X720_PRESSED 196

// Controls of the main dialog
#define IDC_SNAP 1002
#define IDC_PREVIEW 1003
#define IDC_THUMBNAIL_LIST 1014
#define IDC_RECORD 1023
#define IDC_DELIMG 1024
#define IDC_PROPERTIES 1025
#define IDC_RESOLUTION_SEL 1027
#define IDC_RESOLUTION 1028
#define IDC_AUDIO_DEVICE 1030
#define IDC_AUDIO_INPUT 1031

// Controls of the image directory dialog
#define IDC_FOLDER_TREE 1017
#define IDC_FOLDER_PATH 1018
