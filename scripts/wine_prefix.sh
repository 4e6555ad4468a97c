#!/usr/bin/env bash
# Makes the wine prefix the Windows build's tests run in, build/windows-wine, once: a new prefix
# (`wineboot -i`), with wine's crash debugger replaced by a no-op, so that a test program that
# crashes just ends with its exception code instead of opening a dialog or writing a dump.
# Does nothing when the prefix is already made.
set -euo pipefail
cd "$(dirname "$0")/.."

export WINEPREFIX=$PWD/build/windows-wine
export WINEDEBUG=-all
marker=$WINEPREFIX/.prefix-ready
[ -f "$marker" ] && exit 0
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# No desktop integration (menus, file associations) for a prefix that only runs tests.
WINEDLLOVERRIDES="winemenubuilder.exe=d" wineboot -i >/dev/null 2>&1
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
wine reg add "$key" /v Debugger /t REG_SZ /d "" /f >/dev/null 2>&1
wine reg add "$key" /v Auto /t REG_SZ /d 1 /f >/dev/null 2>&1
wineserver -w
touch "$marker"
