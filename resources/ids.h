#pragma once
// Resource numbers of the dialogs, their controls and the main window's menu commands.
// Handlers address controls only through these names.

namespace vl::ids {

// Dialog templates.
inline constexpr int kMainDialog = 1227;
inline constexpr int kMainMenu = 156;
inline constexpr int kLockDialog = 1230;
inline constexpr int kGovernorDialog = 1231;
inline constexpr int kSpeedDialog = 1239;
inline constexpr int kPortAssignDialog = 1250;
inline constexpr int kKeptSetsDialog = 1270;
inline constexpr int kLanguageDialog = 1280;

// Commands every dialog knows: Enter and Escape / the close box.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;  // also the main window's "Ende" button

// Main form (dialog 1227).
inline constexpr int kVersionField = 1145;
inline constexpr int kUndervoltageIgnore = 1168;
inline constexpr int kUndervoltageReduce = 1171;
inline constexpr int kUndervoltageSwitchOff = 1170;
inline constexpr int kCells08V = 1243;
inline constexpr int kCells2Lipo = 1244;
inline constexpr int kCells3Lipo = 1245;
inline constexpr int kToleranceSmall = 1180;
inline constexpr int kToleranceMedium = 1181;
inline constexpr int kToleranceHigh = 1182;
inline constexpr int kOvertempCheck = 1191;
inline constexpr int kBlockedMotorCheck = 1190;
inline constexpr int kRpmLimitCheck = 1188;
inline constexpr int kFreewheelCheck = 1137;
inline constexpr int kForwardReverseCheck = 1169;
inline constexpr int kFullSpeedField = 1135;
inline constexpr int kNeutralField = 1166;
inline constexpr int kStopField = 1134;
inline constexpr int kControlSpeedField = 1142;
inline constexpr int kStartupPowerField = 1164;
inline constexpr int kBrakeList = 1146;
inline constexpr int kTimingList = 1140;
inline constexpr int kRpmControlCheck = 1175;
inline constexpr int kMaxFrequencyField = 1212;
inline constexpr int kGovernorSettingsButton = 1210;
inline constexpr int kLogTransmitterField = 1177;
inline constexpr int kLogOvertempField = 1178;
inline constexpr int kLogUndervoltageField = 1179;
inline constexpr int kLogBlockedMotorField = 1192;
inline constexpr int kLogResetButton = 1183;
inline constexpr int kSwitching78Radio = 1138;
inline constexpr int kSwitching156Radio = 1139;
inline constexpr int kReadButton = 1149;
inline constexpr int kWriteButton = 1150;
inline constexpr int kStatusField = 1044;

// Menu 156 of the main window.
inline constexpr int kMenuUpdate = 1147;
inline constexpr int kMenuCom1 = 1155;  // COM1 .. COM8 are 1155 .. 1162
inline constexpr int kMenuCom8 = 1162;
inline constexpr int kMenuAssignPorts = 1246;
inline constexpr int kMenuSaveParamSet = 1262;
inline constexpr int kMenuLoadParamSet = 1263;
inline constexpr int kMenuKeptSets = 1264;
inline constexpr int kMenuLockFunctions = 1202;
inline constexpr int kMenuProcessorInfo = 1225;
inline constexpr int kMenuLanguage = 1265;
inline constexpr int kMenuSpeedMeasurement = 1238;
inline constexpr int kMenuHelpFile = 1104;
inline constexpr int kMenuServicePage = 1197;
inline constexpr int kMenuAbout = 1151;

// Lock dialog (1230).
inline constexpr int kLockRead = 1204;
inline constexpr int kLockWrite = 1205;
inline constexpr int kLockRcSetup = 1206;
inline constexpr int kLockTestProgram = 1207;

// Governor dialog (1231) and speed measurement dialog (1239); 1212 as in the main form.
inline constexpr int kElectricalSpeedField = 1215;
inline constexpr int kMotorSpeedField = 1219;
inline constexpr int kRotorSpeedField = 1218;
inline constexpr int kCalculateButton = 1216;
inline constexpr int kPoleCountField = 1176;
inline constexpr int kGearRatioField = 1220;
inline constexpr int kSaveMotorValuesButton = 1221;
inline constexpr int kGovernorRead = 1213;
inline constexpr int kGovernorWrite = 1214;
inline constexpr int kGovernorPField = 1241;
inline constexpr int kGovernorIField = 1242;
inline constexpr int kGovernorHidden1 = 1222;
inline constexpr int kGovernorHidden2 = 1223;
inline constexpr int kGovernorHidden3 = 1224;
inline constexpr int kSpeedRotorLabel = 1237;
inline constexpr int kReleaseMotorButton = 1235;
// The speeds of the run over time, and the button that saves them as a file.
inline constexpr int kSpeedPlot = 1246;
inline constexpr int kSaveSpeedLogButton = 1247;

// Port assignment dialog (1250): the device of each COM name, and a detected adapter to give one.
inline constexpr int kPortDeviceCom1 = 1251;  // COM1 .. COM8 are 1251 .. 1258
inline constexpr int kPortDeviceCom8 = 1258;
inline constexpr int kAdapterList = 1259;
inline constexpr int kPortNameList = 1260;
inline constexpr int kAssignButton = 1261;

// Kept sets dialog (1270): the sets every Read kept, newest first, compared with the form.
inline constexpr int kKeptSetList = 1271;
inline constexpr int kKeptSetDifferences = 1272;
inline constexpr int kKeptCompareButton = 1273;
inline constexpr int kKeptLoadButton = 1274;
inline constexpr int kKeptFolderButton = 1275;

// Language dialog (1280): the language of the windows from the next start on.
inline constexpr int kLanguageGerman = 1281;
inline constexpr int kLanguageEnglish = 1282;

}  // namespace vl::ids
