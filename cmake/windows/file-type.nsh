; The .cvmidi file type, for the installer and the uninstaller that CPack
; makes (cmake/Windows.cmake): Explorer opens a map with tonvik.exe and shows
; Tonvik's icon for it.
;
; Under SHCTX's Software\Classes, which is HKLM's for the all-users install
; that the installer makes when run as an administrator (and HKCU's when
; not), as is the rest of what it registers. The Tonvik.Map class is Tonvik's
; alone; .cvmidi may also be another program's, so Tonvik only adds itself
; to it: it becomes the default program for .cvmidi only where no other one
; is, and is listed under OpenWithProgids ("Open with") in any case. The
; uninstaller takes away exactly that.

; Included in both sections, defined once.
!ifndef TONVIK_FILE_TYPE_NSH
!define TONVIK_FILE_TYPE_NSH

!include LogicLib.nsh

!define TONVIK_PROGID "Tonvik.Map"
!define TONVIK_PROGID_KEY "Software\Classes\Tonvik.Map"
!define TONVIK_EXTENSION_KEY "Software\Classes\.cvmidi"

; Explorer reads the associations again.
!macro TonvikAssociationsChanged
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

!macro TonvikAddFileType
  WriteRegStr SHCTX "${TONVIK_PROGID_KEY}" "" "Tonvik MIDI map"
  WriteRegStr SHCTX "${TONVIK_PROGID_KEY}\DefaultIcon" "" "$INSTDIR\tonvik.exe,0"
  WriteRegStr SHCTX "${TONVIK_PROGID_KEY}\shell\open\command" "" '"$INSTDIR\tonvik.exe" "%1"'
  WriteRegStr SHCTX "${TONVIK_EXTENSION_KEY}\OpenWithProgids" "${TONVIK_PROGID}" ""
  ReadRegStr $0 SHCTX "${TONVIK_EXTENSION_KEY}" ""
  ${If} $0 == ""
    WriteRegStr SHCTX "${TONVIK_EXTENSION_KEY}" "" "${TONVIK_PROGID}"
  ${EndIf}
  !insertmacro TonvikAssociationsChanged
!macroend

; Deletes the key when nothing is left in it: no subkey, no value. NSIS's
; DeleteRegKey /ifempty looks at subkeys only.
!macro TonvikDeleteKeyIfEmpty KEY
  ClearErrors
  EnumRegValue $0 SHCTX "${KEY}" 0
  ReadRegStr $1 SHCTX "${KEY}" ""
  ${If} $0 == ""
  ${AndIf} $1 == ""
    DeleteRegKey /ifempty SHCTX "${KEY}"
  ${EndIf}
!macroend

!macro TonvikRemoveFileType
  DeleteRegKey SHCTX "${TONVIK_PROGID_KEY}"
  DeleteRegValue SHCTX "${TONVIK_EXTENSION_KEY}\OpenWithProgids" "${TONVIK_PROGID}"
  ReadRegStr $0 SHCTX "${TONVIK_EXTENSION_KEY}" ""
  ${If} $0 == "${TONVIK_PROGID}"
    DeleteRegValue SHCTX "${TONVIK_EXTENSION_KEY}" ""
  ${EndIf}
  !insertmacro TonvikDeleteKeyIfEmpty "${TONVIK_EXTENSION_KEY}\OpenWithProgids"
  !insertmacro TonvikDeleteKeyIfEmpty "${TONVIK_EXTENSION_KEY}"
  !insertmacro TonvikAssociationsChanged
!macroend

!endif
