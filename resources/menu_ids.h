/*
 * Defines the menu resources and their command IDs as plain macros, usable by both the resource
 * compiler and C++. The machine items form one consecutive block between IDM_MACHINE_FIRST and
 * IDM_MACHINE_LAST. Each function window's popup menu has its window code as its resource ID.
 * Under it are one command for every other window plus options, never one for the window itself.
 * Within a block the values follow no fixed order, so each command is named by its macro. The
 * edit-field context menus follow, with a paired variant for AMDWS, SLN and FLA.
 */
#pragma once
// Menu resources of the program and their command IDs (shared by the .rc
// files and C++). A function window's popup menu has the window code as its
// resource ID; IDM_<window>_<target> opens <target> from <window>.

// Machine selection: item 45670 + i selects machine i (0..9).
#define IDM_MACHINE_FIRST 45670
// A command c in IDM_MACHINE_FIRST..IDM_MACHINE_LAST gives machine index c - IDM_MACHINE_FIRST;
// for example 45673 - 45670 = 3. The ten values must stay consecutive for this subtraction to
// hold.
#define IDM_MACHINE_0 45670
#define IDM_MACHINE_1 45671
#define IDM_MACHINE_2 45672
#define IDM_MACHINE_3 45673
#define IDM_MACHINE_4 45674
#define IDM_MACHINE_5 45675
#define IDM_MACHINE_6 45676
#define IDM_MACHINE_7 45677
#define IDM_MACHINE_8 45678
#define IDM_MACHINE_9 45679
// Equal to IDM_MACHINE_9; a machine added to the block must move this bound with it.
#define IDM_MACHINE_LAST 45679

// Window 120 (SDR).
#define IDR_MENU_SDR 120
// The SDR menu has no SDR item; every window block below leaves out its own window the same way.
#define IDM_SDR_KSM 153
#define IDM_SDR_TA 155
#define IDM_SDR_RS232 154
#define IDM_SDR_TDW 167
#define IDM_SDR_SLN 160
#define IDM_SDR_AMDWS 162
#define IDM_SDR_PSH 163
#define IDM_SDR_GAL 168
#define IDM_SDR_STFT 158
#define IDM_SDR_FLA 169
#define IDM_SDR_BTB 161
#define IDM_SDR_MIC 165
#define IDM_SDR_OPTIONS 156

// Window 121 (RS232).
#define IDR_MENU_RS232 121
// The blocks of different windows use disjoint value ranges (here 170 to 185, SDR's 153 to 168). A
// command value therefore tells both the menu it came from and the window it opens.
#define IDM_RS232_SDR 170
#define IDM_RS232_KSM 171
#define IDM_RS232_TA 172
#define IDM_RS232_TDW 184
#define IDM_RS232_SLN 177
#define IDM_RS232_AMDWS 179
#define IDM_RS232_PSH 180
#define IDM_RS232_GAL 185
#define IDM_RS232_STFT 175
#define IDM_RS232_FLA 176
#define IDM_RS232_BTB 178
#define IDM_RS232_MIC 182
#define IDM_RS232_OPTIONS 173

// Window 122 (KSM).
#define IDR_MENU_KSM 122
#define IDM_KSM_SDR 190
#define IDM_KSM_TA 192
#define IDM_KSM_RS232 191
#define IDM_KSM_TDW 204
#define IDM_KSM_SLN 197
#define IDM_KSM_AMDWS 199
#define IDM_KSM_PSH 200
#define IDM_KSM_GAL 205
#define IDM_KSM_STFT 195
#define IDM_KSM_FLA 196
#define IDM_KSM_BTB 198
#define IDM_KSM_MIC 202
#define IDM_KSM_OPTIONS 193

// Window 123 (TA).
#define IDR_MENU_TA 123
#define IDM_TA_SDR 210
#define IDM_TA_KSM 211
#define IDM_TA_RS232 212
#define IDM_TA_TDW 225
#define IDM_TA_SLN 218
#define IDM_TA_AMDWS 220
#define IDM_TA_PSH 221
#define IDM_TA_GAL 226
#define IDM_TA_STFT 216
#define IDM_TA_FLA 217
#define IDM_TA_BTB 219
#define IDM_TA_MIC 223
#define IDM_TA_OPTIONS 214

// Window 126 (FLA).
#define IDR_MENU_FLA 126
// Here FLA is the missing target, while the TA command value 263 is one above the RS232 command
// value 262.
#define IDM_FLA_SDR 260
#define IDM_FLA_KSM 261
#define IDM_FLA_TA 263
#define IDM_FLA_RS232 262
#define IDM_FLA_TDW 274
#define IDM_FLA_SLN 268
#define IDM_FLA_AMDWS 270
#define IDM_FLA_PSH 271
#define IDM_FLA_GAL 275
#define IDM_FLA_STFT 266
#define IDM_FLA_BTB 269
#define IDM_FLA_MIC 273
#define IDM_FLA_OPTIONS 264

// Window 127 (STFT).
#define IDR_MENU_STFT 127
#define IDM_STFT_SDR 240
#define IDM_STFT_KSM 241
#define IDM_STFT_TA 243
#define IDM_STFT_RS232 242
#define IDM_STFT_TDW 254
#define IDM_STFT_SLN 248
#define IDM_STFT_AMDWS 250
#define IDM_STFT_PSH 251
#define IDM_STFT_GAL 255
#define IDM_STFT_FLA 247
#define IDM_STFT_BTB 249
#define IDM_STFT_MIC 253
#define IDM_STFT_OPTIONS 244

// Window 128 (SLN).
#define IDR_MENU_SLN 128
#define IDM_SLN_SDR 300
#define IDM_SLN_KSM 301
#define IDM_SLN_TA 303
#define IDM_SLN_RS232 302
#define IDM_SLN_TDW 314
#define IDM_SLN_AMDWS 310
#define IDM_SLN_PSH 311
#define IDM_SLN_GAL 315
#define IDM_SLN_STFT 306
#define IDM_SLN_FLA 307
#define IDM_SLN_BTB 309
#define IDM_SLN_MIC 313
#define IDM_SLN_OPTIONS 304

// Window 129 (BTB).
#define IDR_MENU_BTB 129
#define IDM_BTB_SDR 320
#define IDM_BTB_KSM 321
#define IDM_BTB_TA 323
#define IDM_BTB_RS232 322
#define IDM_BTB_TDW 334
#define IDM_BTB_SLN 328
#define IDM_BTB_AMDWS 330
#define IDM_BTB_PSH 331
#define IDM_BTB_GAL 335
#define IDM_BTB_STFT 326
#define IDM_BTB_FLA 327
#define IDM_BTB_MIC 333
#define IDM_BTB_OPTIONS 324

// Window 130 (AMDWS).
#define IDR_MENU_AMDWS 130
#define IDM_AMDWS_SDR 340
#define IDM_AMDWS_KSM 341
#define IDM_AMDWS_TA 343
#define IDM_AMDWS_RS232 342
#define IDM_AMDWS_TDW 353
#define IDM_AMDWS_SLN 348
#define IDM_AMDWS_PSH 350
#define IDM_AMDWS_GAL 354
#define IDM_AMDWS_STFT 346
#define IDM_AMDWS_FLA 347
#define IDM_AMDWS_BTB 349
#define IDM_AMDWS_MIC 352
#define IDM_AMDWS_OPTIONS 344

// Window 131 (PSH).
#define IDR_MENU_PSH 131
#define IDM_PSH_SDR 360
#define IDM_PSH_KSM 361
#define IDM_PSH_TA 363
#define IDM_PSH_RS232 362
#define IDM_PSH_TDW 374
#define IDM_PSH_SLN 368
#define IDM_PSH_AMDWS 370
#define IDM_PSH_GAL 375
#define IDM_PSH_STFT 366
#define IDM_PSH_FLA 367
#define IDM_PSH_BTB 369
#define IDM_PSH_MIC 372
#define IDM_PSH_OPTIONS 364

// Window 134 (TDW).
#define IDR_MENU_TDW 134
// TDW's commands (436 to 451) lie between the edit-menu IDs 416 to 429 and 453 to 489. A command
// added here must avoid those values as well.
#define IDM_TDW_SDR 436
#define IDM_TDW_KSM 437
#define IDM_TDW_TA 439
#define IDM_TDW_RS232 438
#define IDM_TDW_SLN 444
#define IDM_TDW_AMDWS 446
#define IDM_TDW_PSH 450
#define IDM_TDW_GAL 451
#define IDM_TDW_STFT 442
#define IDM_TDW_FLA 443
#define IDM_TDW_BTB 445
#define IDM_TDW_MIC 448
#define IDM_TDW_OPTIONS 440

// Window 140 (GAL).
#define IDR_MENU_GAL 140
// GAL's block, 586 to 601, lies apart from every other command value above.
#define IDM_GAL_SDR 586
#define IDM_GAL_KSM 587
#define IDM_GAL_TA 589
#define IDM_GAL_RS232 588
#define IDM_GAL_TDW 601
#define IDM_GAL_SLN 594
#define IDM_GAL_AMDWS 596
#define IDM_GAL_PSH 600
#define IDM_GAL_STFT 592
#define IDM_GAL_FLA 593
#define IDM_GAL_BTB 595
#define IDM_GAL_MIC 598
#define IDM_GAL_OPTIONS 590

// Context menus of the edit fields. A window with paired fields has a second
// menu for them that adds "clear the corresponding fields".
#define IDR_EDIT_MENU_STANDARD 425 // SDR, KSM, TA, PSH, BTB, STFT
// The standard menu defines no clear-pair command; only the AMDWS, SLN and FLA menus have one,
// each with a second menu resource.
#define IDM_EDIT_STANDARD_CALCULATE 428
#define IDM_EDIT_STANDARD_COPY 426
#define IDM_EDIT_STANDARD_PASTE 427
#define IDM_EDIT_STANDARD_CLEAR 429

#define IDR_EDIT_MENU_AMDWS 453
#define IDR_EDIT_MENU_AMDWS_PAIRED 454
#define IDM_EDIT_AMDWS_CALCULATE 458
#define IDM_EDIT_AMDWS_COPY 455
#define IDM_EDIT_AMDWS_PASTE 456
#define IDM_EDIT_AMDWS_CLEAR 459
// Defined only for the AMDWS paired menu; the plain AMDWS menu's four commands have their own
// values beside it.
#define IDM_EDIT_AMDWS_CLEAR_PAIR 457

#define IDR_EDIT_MENU_SLN 460
#define IDR_EDIT_MENU_SLN_PAIRED 461
#define IDM_EDIT_SLN_CALCULATE 465
#define IDM_EDIT_SLN_COPY 462
#define IDM_EDIT_SLN_PASTE 463
#define IDM_EDIT_SLN_CLEAR 466
#define IDM_EDIT_SLN_CLEAR_PAIR 464

#define IDR_EDIT_MENU_FLA 416
#define IDR_EDIT_MENU_FLA_PAIRED 417
#define IDM_EDIT_FLA_CALCULATE 421
#define IDM_EDIT_FLA_COPY 418
#define IDM_EDIT_FLA_PASTE 419
#define IDM_EDIT_FLA_CLEAR 422
#define IDM_EDIT_FLA_CLEAR_PAIR 420

// GAL has a single edit menu with no paired variant and no clear-pair command.
#define IDR_EDIT_MENU_GAL 470
#define IDM_EDIT_GAL_CALCULATE 475
#define IDM_EDIT_GAL_COPY 472
#define IDM_EDIT_GAL_PASTE 473
#define IDM_EDIT_GAL_CLEAR 476

#define IDR_EDIT_MENU_TDW 480
// TDW's edit menu defines copy only, with no paste, clear or calculate.
#define IDM_EDIT_TDW_COPY 482

#define IDR_EDIT_MENU_TOOL_DATA 485 // the tool data dialog
// Copy, paste and clear only, without a calculate command.
#define IDM_EDIT_TOOL_DATA_COPY 487
#define IDM_EDIT_TOOL_DATA_PASTE 488
#define IDM_EDIT_TOOL_DATA_CLEAR 489
