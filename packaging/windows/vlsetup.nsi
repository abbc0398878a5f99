; The Windows installer of Varlo-Tork4 Setup: the three programs for the user alone, without
; administrator rights, under %LOCALAPPDATA%\Programs\vlsetup; a Start-menu entry that starts
; vlsetup.exe in a folder of the user's own under %APPDATA%, where it keeps its settings file;
; an uninstaller that removes what was installed and leaves the user's settings and sets.
; Its pages speak German on a German system and English on any other, as the program itself
; can (there the language is the user's choice).
;
; makensis -DVERSION=0.20 -DPROGRAMS=<folder of the three .exe> -DLICENSE_FILE=<LICENSE>
;          -DICON_FILE=<vlsetup.ico> -DOUTFILE=<setup.exe> vlsetup.nsi

Unicode true
; Debian's Wine runs 64-bit programs only, and the programs are 64-bit.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define PRODUCT "Varlo-Tork4 Setup"
!define FOLDER "vlsetup"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${FOLDER}"
; The start directory of the Start-menu entry: the settings file lives there.
!define WORK_DIR "$APPDATA\${FOLDER}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${FOLDER}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUCT} Installation"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "2026 Varlo-Tork4 Setup developers, GPL 3"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Installer"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "2026 Varlo-Tork4 Setup developers, GPL 3"

!include "MUI2.nsh"
!define MUI_ICON "${ICON_FILE}"
!define MUI_UNICON "${ICON_FILE}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vlsetup.exe"
!define MUI_FINISHPAGE_RUN_FUNCTION StartFromWorkDir

!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"

; NSIS takes the first language for a system whose language it has no pages for; here that is
; English, German only where the user's language is one of the German ones.
!include "LogicLib.nsh"
!define LANG_PRIMARY_GERMAN 7
!macro CHOOSE_LANGUAGE
  System::Call 'kernel32::GetUserDefaultUILanguage() i.r0'
  IntOp $0 $0 & 0x3FF
  ${If} $0 != ${LANG_PRIMARY_GERMAN}
    StrCpy $LANGUAGE 1033
  ${EndIf}
!macroend
Function .onInit
  !insertmacro CHOOSE_LANGUAGE
FunctionEnd
Function un.onInit
  !insertmacro CHOOSE_LANGUAGE
FunctionEnd

; The program from the finish page starts where the Start-menu entry starts it.
Function StartFromWorkDir
  SetOutPath "${WORK_DIR}"
  Exec '"$INSTDIR\vlsetup.exe"'
FunctionEnd

Section "Programme"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\vlsetup.exe"
  File "${PROGRAMS}\vlsetup-cli.exe"
  File "${PROGRAMS}\vlupd.exe"
  File "/oname=LICENSE.txt" "${LICENSE_FILE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut takes the output folder as its working directory.
  CreateDirectory "${WORK_DIR}"
  SetOutPath "${WORK_DIR}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\vlsetup.exe" "" "$INSTDIR\vlsetup.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vlsetup.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: the settings file and anything else the user keeps in
; the working directory, and the kept parameter sets, stay.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\vlsetup.exe"
  Delete "$INSTDIR\vlsetup-cli.exe"
  Delete "$INSTDIR\vlupd.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
