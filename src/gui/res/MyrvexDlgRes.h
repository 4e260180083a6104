/*
 * Gives the window code fixed integer keys for finding its controls and telling its menu commands
 * apart. No two constants share a value, so a number names one item even where controls and
 * commands meet in the same lookup. Being constexpr, they can stand as case labels, where a
 * duplicate in one switch would not compile.
 */
#pragma once

// Resource numbers of the main window: dialog 103, its controls, the options menu 152 and the
// About box. Controls carry them as their ids; the menu actions as their data.

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_MYRVEX_DIALOG = 103;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDD_PLACEMENT = 138;
inline constexpr int IDR_MENU_OPTIONS = 152;
// Not interchangeable with IDD_ABOUTBOX, which is 100.
inline constexpr int IDM_ABOUTBOX = 16;

// The control ids lie between 1000 and 1078 with gaps, such as 1003 and 1012. A new control needs
// a number that is not yet taken here.
inline constexpr int IDC_SLIDER_ALPHA = 1000;
inline constexpr int IDC_SLIDER_BETA = 1001;
inline constexpr int IDC_SLIDER_EVAP = 1002;
inline constexpr int IDC_SLIDER_CITIES_NUM = 1004;
inline constexpr int IDC_SLIDER_MAX_TESTS = 1005;
inline constexpr int IDC_ST_CITIES = 1006;
inline constexpr int IDC_CHART_CONTAINER = 1007;
inline constexpr int IDC_COMBO_CITIES_GEN = 1011;
inline constexpr int IDC_COMBO_ALG = 1013;
inline constexpr int IDC_BTN_EDIT_OPTIONS = 1014;
inline constexpr int IDC_BTN_APPLY = 1015;
inline constexpr int IDC_BTN_RUN = 1016;
inline constexpr int IDC_BTN_STEP = 1017;
inline constexpr int IDC_SLIDER_EXTENT = 1018;
inline constexpr int IDC_ST_RECORD = 1019;
inline constexpr int IDC_COMBO_RECORD = 1020;
inline constexpr int IDC_MENU_BTN_OPTIONS = 1021;
inline constexpr int IDC_ST_ALG_STATUS = 1022;
inline constexpr int IDC_PROGRESS = 1028;
inline constexpr int IDC_CHECK_STOP = 1036;
inline constexpr int IDC_BTN_CANCEL_RUN = 1037;
inline constexpr int IDC_CITIES_CHART = 1078;

// The command numbers lie above 32767 and do not fit a signed 16-bit integer, so keep them in an
// int.
inline constexpr int ID_OPTIONS_SAVECITIES = 32806;
inline constexpr int ID_OPTIONS_MUTATIONS = 32807;
inline constexpr int ID_OPTIONS_RESET = 32808;
inline constexpr int ID_OPTIONS_SETSTATISTICS = 32809;
inline constexpr int ID_OPTIONS_VIEWCHARTS = 32828;
inline constexpr int ID_OPTIONS_SAVEGRAPH = 32830;
inline constexpr int ID_OPTIONS_SAVECOLANTS = 32832;
inline constexpr int ID_OPTIONS_SAVECHARTS = 32833;
inline constexpr int ID_OPTIONS_SYMMETRICAL = 32836;
inline constexpr int ID_OPTIONS_SNAPSHOTSETTINGS = 32841;
inline constexpr int ID_OPTIONS_VIEWSNAPSHOT = 32842;
inline constexpr int ID_OPTIONS_SAVECONFIG = 32843;
inline constexpr int ID_OPTIONS_PRINTREPORT = 32845;
inline constexpr int ID_OPTIONS_IMPORTTSPLIB = 32850;
inline constexpr int ID_OPTIONS_EXPORTTOUR = 32851;
// Commands beyond the classic menu.
inline constexpr int ID_OPTIONS_RANDOMSEED = 32900;
// This block runs from 32900 to 32904 without gaps, and 32852 to 32899 are unused between it and
// the block above.
inline constexpr int ID_OPTIONS_COPYCMDLINE = 32901;
inline constexpr int ID_OPTIONS_SAVEMAPIMAGE = 32902;
inline constexpr int ID_OPTIONS_RUNSPEED = 32903;
inline constexpr int ID_OPTIONS_RESEARCH = 32904;
