; Added at the top of the installer's script that CPack writes (CPACK_NSIS_DEFINES in
; cmake/nsis.cmake): what CPack's own script leaves out.
!include LogicLib.nsh
!include WinVer.nsh

; The program needs Windows 10 or later: Qt's Windows parts call functions that Windows 8.1 and
; older lack, so there it could not even start. The installer says so and ends before it copies
; anything, with the system's code for "requires a newer version of Windows".
Function RefuseOlderThanWindows10
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "${TIDYGLOW_NAME} needs Windows 10 or later. This computer runs an older version of Windows, so ${TIDYGLOW_NAME} was not installed." /SD IDOK
    SetErrorLevel 1150 ; ERROR_OLD_WIN_VERSION
    Quit
  ${EndIf}
FunctionEnd

; At the start, before the first page...
!define MUI_CUSTOMFUNCTION_GUIINIT RefuseOlderThanWindows10
; ...and, for a silent install (which shows no pages), as the first step of the installation.
Section "-Windows 10 or later"
  Call RefuseOlderThanWindows10
SectionEnd

; The uninstaller removes the program's key under the maker's key; the maker's key goes too
; once nothing else is under it.
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX "Software\${TIDYGLOW_VENDOR}"
FunctionEnd
