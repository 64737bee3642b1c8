#pragma once
// Resource IDs of the program (shared by .rc files and C++).
#define IDS_APP_TITLE 102
#define IDS_APP_CLASS 117
#define IDA_MAIN 117
#define IDI_APP 118
